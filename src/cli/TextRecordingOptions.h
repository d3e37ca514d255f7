#pragma once
// What lumeroc-cli needs to read text recordings where it reads ADF files: telling the two apart by their
// content, and the options that name columns, the UTC offset of the times and the scale of the values.

#include "data/TextRecording.h"

#include <CLI/CLI.hpp>

#include <string>

struct TTextRecordingOptions {
    std::string Columns;
    double UTCOffsetHours = 0;
    int Scale = 0;
};

// Adds --columns, --utc and --scale to `command`.
void AddTextRecordingOptions(CLI::App& command, TTextRecordingOptions& options);

// Settings from the options; false, with a message, when --columns does not read as
// "time=NAME,ch1=NAME[,ch2=NAME][,temp=NAME][,individual=NAME][,date=NAME]".
bool TextImportSettings(const TTextRecordingOptions& options, TTextImportSettings& settings,
                        std::string& error);

// An ADF file carries its magic bytes from offset 4; every other file that can be opened is taken as
// text. A file that cannot be opened counts as ADF, whose reader says why.
bool IsTextRecordingFile(const std::string& path);
