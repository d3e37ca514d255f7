/*
 * Turns the start of a text file into the table the import dialog shows, and builds the dialog's
 * summary and setting names. ReadTextPreview reads up to lineCount lines through TLineReader and,
 * when the settings leave the separator at 0, lets GuessSeparator vote on it line by line. It then
 * splits every kept line with TFieldSplitter and decodes each field from the chosen encoding;
 * HeaderRow works on the finished Rows. TextImportSummary only reads a recording that was already
 * imported.
 */
#include "app/editing/TextImportPreview.h"

#include "data/DelimitedText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

TTextPreview ReadTextPreview(const std::string& path, const TTextImportSettings& settings, int lineCount) {
    TTextPreview preview;
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    // A file that cannot be opened, or a directory, yields an empty preview whose Separator stays
    // at its default ','. The error_code overload keeps is_directory from throwing.
    if (!file.is_open() || std::filesystem::is_directory(path, error)) {
        return preview;
    }
    TLineReader lines(file);
    std::vector<std::string> texts;
    std::string_view line;
    // Reading stops at lineCount, at any result other than Line, or at a line holding a zero byte;
    // that line is not kept.
    while (static_cast<int>(texts.size()) < lineCount && lines.Next(line) == TLineReader::TResult::Line &&
           line.find('\0') == std::string_view::npos) {
        texts.emplace_back(line);
    }
    // Without a separator given, the one most lines use: notes before the header row use none.
    preview.Separator = settings.Separator;
    if (preview.Separator == 0) {
        // The separator named on most lines wins, e.g. guesses ',', ';', ';' give ';'. max_element
        // keeps the first maximum, and the map is ordered by character code, so a tie goes to the
        // lowest code. With no lines at all, ',' is used.
        std::map<char, int> votes;
        for (const std::string& text : texts) {
            ++votes[GuessSeparator(text)];
        }
        preview.Separator =
            votes.empty() ? ',' : std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) {
                                      return a.second < b.second;
                                  })->first;
    }
    TTextDecoder decoder(settings.Encoding);
    TFieldSplitter fields(preview.Separator);
    for (const std::string& text : texts) {
        // Every kept line gets exactly one row, so row indices match line indices.
        std::vector<std::string>& row = preview.Rows.emplace_back();
        // A line the splitter refuses is kept whole as a single decoded field.
        if (!fields.Split(text)) {
            row.push_back(decoder.Decode(text));
            continue;
        }
        for (std::size_t k = 0; k < fields.Count(); ++k) {
            row.push_back(decoder.Decode(fields[k]));
        }
    }
    return preview;
}

// Strict > keeps the first of equally wide rows, e.g. row sizes 1, 4, 4, 3 give 1. An empty Rows
// also returns 0.
std::size_t TTextPreview::HeaderRow() const {
    std::size_t header = 0;
    for (std::size_t r = 1; r < Rows.size(); ++r) {
        if (Rows[r].size() > Rows[header].size()) {
            header = r;
        }
    }
    return header;
}

std::string TextImportSummary(const TTextRecording& recording) {
    const std::size_t count = recording.Datasets.size();
    // Singular only for exactly one dataset, e.g. "1 dataset" but "0 datasets".
    std::string text = std::to_string(count) + (count == 1 ? " dataset" : " datasets");
    std::string names;
    for (const TTextDataset& dataset : recording.Datasets) {
        if (!dataset.Individual.empty()) {
            // Datasets without an individual are left out; when none has one, the parentheses are
            // omitted as well.
            names += (names.empty() ? "" : ", ") + dataset.Individual;
        }
    }
    if (!names.empty()) {
        text += " (" + names + ")";
    }
    text += ": " + std::to_string(recording.RowCount) + " rows, " + std::to_string(recording.MissingCount) +
            " without a sample";
    if (recording.SnappedCount > 0) {
        text += ", " + std::to_string(recording.SnappedCount) + " moved onto the interval grid";
    }
    // The interval appears only when positive.
    if (recording.Settings.Interval > 0) {
        text += ", interval " + std::to_string(recording.Settings.Interval) + " s";
    }
    // The names carry the scales the values were read with.
    std::string channels;
    // Channel names come from the first dataset only, and empty names are skipped.
    if (!recording.Datasets.empty()) {
        for (const std::string& name : recording.Datasets.front().ChannelNames) {
            if (!name.empty()) {
                channels += (channels.empty() ? "" : ", ") + name;
            }
        }
    }
    return channels.empty() ? text : text + "; channels: " + channels;
}

std::string SeparatorName(char separator) {
    switch (separator) {
    case ',':
        return "Comma";
    case ';':
        return "Semicolon";
    case '\t':
        return "Tab";
    // Any other character, including the 0 that ReadTextPreview treats as "detect", is named
    // "Detect".
    default:
        return "Detect";
    }
}

std::string EncodingName(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8:
        return "UTF-8";
    case TTextEncoding::Windows1252:
        return "Windows-1252";
    case TTextEncoding::Detect:
        // Falling out of the switch keeps a return for values outside the listed enumerators.
        break;
    }
    return "Detect";
}
