#pragma once
// Activity recordings from delimited text (CSV, TSV): exports of tracking-data repositories, actimeters,
// beam-break monitors and spreadsheets. A file becomes one dataset, or one per individual when a column
// names the animal, with samples on a regular time grid as the ADF reader makes them.

#include "data/ActivityData.h"
#include "data/DelimitedText.h"

#include <array>
#include <istream>
#include <memory>
#include <string>
#include <vector>

// Columns by their header names (or their numbers from 1 in a file without a header row). When all are
// empty they are found by the usual names; otherwise exactly the named ones are read.
struct TTextColumns {
    // The time, or with Date set the time of day.
    std::string Time;
    std::string Date;
    // Channel 1, channel 2, temperature.
    std::array<std::string, ChannelCount> Values;
    std::string Individual;

    bool Empty() const;
};

constexpr std::array<int, 4> TextValueScales = {1, 10, 100, 1000};

struct TTextImportSettings {
    // ',', ';' or '\t'; 0 takes the one the header row uses.
    char Separator = 0;
    TTextEncoding Encoding = TTextEncoding::Detect;
    TTextColumns Columns;
    // Of the times that carry no offset of their own; datasets are stored in UTC.
    double UTCOffsetHours = 0;
    // Per channel, one of TextValueScales: the values are multiplied by it. 0 takes the smallest that
    // makes every value of the column whole.
    std::array<int, ChannelCount> Scales{};
    // Seconds from 1 to 86400; 0 takes the most common step between consecutive times.
    int Interval = 0;
};

struct TTextDataset {
    std::unique_ptr<TActivityData> Data;
    // The individual's text, empty without an individual column.
    std::string Individual;
    // The header name of each channel's column with its scale ("ENMO ×1000"); empty for a channel the
    // file does not have.
    std::array<std::string, ChannelCount> ChannelNames;
};

struct TTextRecording {
    // What was used: the separator, the encoding, the columns by name, the scales; the interval is set
    // when every dataset has the same.
    TTextImportSettings Settings;
    // Column names of the header row, or "1", "2", … without one.
    std::vector<std::string> Header;
    std::vector<TTextDataset> Datasets;
    std::uint64_t RowCount = 0;
    // Rows without a sample: an empty or "NA" value cell.
    std::uint64_t MissingCount = 0;
    // Rows whose time lay off the interval grid and was put on it.
    std::uint64_t SnappedCount = 0;
};

struct TTextImportError {
    // Names the file, and the line and column where there is one.
    std::string Message;
    // Of the first fault; 0 and empty when the fault is not in one place.
    std::uint64_t Line = 0;
    std::string Column;
    // Rows refused for bad cells (each fault of this kind is counted, the first few listed).
    std::uint64_t RefusedRows = 0;
};

// Sorts the samples and sets what follows from them and the interval (segments, period, texts, mode,
// channel ranges), as for a dataset just read; the dataset is then loaded.
void CompleteTextDataset(TActivityData& data, int interval);

// Reads a whole recording from `input`; `name` names it in messages and titles the dataset when there
// is no individual column. On failure `recording` is left as it was.
bool ReadTextRecording(std::istream& input, const std::string& name, const TTextImportSettings& settings,
                       TTextRecording& recording, TTextImportError& error);
bool ReadTextRecordingFile(const std::string& path, const TTextImportSettings& settings,
                           TTextRecording& recording, TTextImportError& error);
