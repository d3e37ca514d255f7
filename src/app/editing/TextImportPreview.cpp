#include "app/editing/TextImportPreview.h"

#include "data/DelimitedText.h"

#include <filesystem>
#include <fstream>

TTextPreview ReadTextPreview(const std::string& path, const TTextImportSettings& settings, int lineCount) {
    TTextPreview preview;
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    if (!file.is_open() || std::filesystem::is_directory(path, error)) {
        return preview;
    }
    TLineReader lines(file);
    TTextDecoder decoder(settings.Encoding);
    std::string_view line;
    while (static_cast<int>(preview.Rows.size()) < lineCount) {
        if (lines.Next(line) != TLineReader::TResult::Line || line.find('\0') != std::string_view::npos) {
            break;
        }
        if (preview.Rows.empty()) {
            preview.Separator = settings.Separator != 0 ? settings.Separator : GuessSeparator(line);
        }
        TFieldSplitter fields(preview.Separator);
        std::vector<std::string>& row = preview.Rows.emplace_back();
        if (!fields.Split(line)) {
            row.push_back(decoder.Decode(line));
            continue;
        }
        for (std::size_t k = 0; k < fields.Count(); ++k) {
            row.push_back(decoder.Decode(fields[k]));
        }
    }
    return preview;
}

std::string TextImportSummary(const TTextRecording& recording) {
    const std::size_t count = recording.Datasets.size();
    std::string text = std::to_string(count) + (count == 1 ? " dataset" : " datasets");
    std::string names;
    for (const TTextDataset& dataset : recording.Datasets) {
        if (!dataset.Individual.empty()) {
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
    if (recording.Settings.Interval > 0) {
        text += ", interval " + std::to_string(recording.Settings.Interval) + " s";
    }
    return text;
}

std::string SeparatorName(char separator) {
    switch (separator) {
    case ',':
        return "Comma";
    case ';':
        return "Semicolon";
    case '\t':
        return "Tab";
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
        break;
    }
    return "Detect";
}
