#pragma once
// What lumeroc-cli needs to read text recordings where it reads ADF files: telling the two apart by their
// content, and the options that name columns, the UTC offset of the times and the scale of the values.

#include "data/RecordingFile.h"

#include <CLI/CLI.hpp>

#include <string>

struct TTextRecordingOptions {
    std::string Columns;
    double UTCOffsetHours = 0;
    int Scale = 0;
};

// Adds --columns, --utc (also called --file-utc) and --scale to `command`; a command whose --utc means
// something else already (extract: the hours charts add to UTC) takes the offset as --file-utc only.
void AddTextRecordingOptions(CLI::App& command, TTextRecordingOptions& options, bool utcTaken = false);

// Settings from the options; false, with a message, when --columns does not read as
// "time=NAME,ch1=NAME[,ch2=NAME][,temp=NAME][,individual=NAME][,date=NAME]".
bool TextImportSettings(const TTextRecordingOptions& options, TTextImportSettings& settings,
                        std::string& error);
