#pragma once
// What the text import dialog shows without widgets: the first lines of the file as a table, and a line
// telling what the reader made of the whole file.

#include "data/TextRecording.h"

#include <string>
#include <vector>

struct TTextPreview {
    // The first lines split into fields, in UTF-8; notes before the header and blank lines included.
    std::vector<std::vector<std::string>> Rows;
    // The separator the fields were split at: the one asked for, or the one most lines use.
    char Separator = ',';
    // The row that looks like the header: the first with the most fields.
    std::size_t HeaderRow() const;
};

// Stops early, without a word, at what the reader refuses (an overlong line, a zero byte): the reader's
// message tells why.
TTextPreview ReadTextPreview(const std::string& path, const TTextImportSettings& settings, int lineCount);

// "2 datasets (Fox F1, Fox M2): 1728 rows, 19 without a sample, interval 300 s; channels: activity-x,
// enmo ×1000".
std::string TextImportSummary(const TTextRecording& recording);

// The separator as the dialog names it ("Comma", "Tab" …), and the encoding.
std::string SeparatorName(char separator);
std::string EncodingName(TTextEncoding encoding);
