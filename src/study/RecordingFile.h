#pragma once
// The datasets of one recording file as a study takes them: an ADF file, or a text recording (CSV, TSV)
// with its columns found by their header names. Any thread: nothing is shown, the message is returned.

#include "data/ActivityData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct TRecordingDataset {
    std::unique_ptr<TActivityData> Data;
    // Whether the file holds channel 1, channel 2 and the temperature.
    std::array<bool, ChannelCount> HasChannel{};
};

// Whether a folder's file is read as a recording: its extension is .adf, .csv, .tsv or .txt.
bool IsRecordingFileName(const std::string& path);
// Returns "" or the reader's message; `datasets` is left empty on failure.
std::string LoadRecordingFile(const std::string& path, std::vector<TRecordingDataset>& datasets);
