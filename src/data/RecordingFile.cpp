/*
 * Chooses a reader by a file's content, not its name: IsTextRecordingFile looks for the ADF magic
 * bytes, and LoadRecordingFile then runs either the text reader or the ADF reader and decoder. The
 * text reader gives one dataset per individual, each moved out of its recording, while ADF gives a
 * single dataset titled by the file name. AddRecordingDatasets then passes the datasets over to a
 * list and leaves the TRecordingFile empty.
 */
#include "data/RecordingFile.h"

#include "data/ADFReader.h"
#include "data/Tools.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

std::string LowerExtension(const std::string& path) {
    return LowerCase(std::filesystem::path(path).extension().string());
}

bool IsRecordingFileName(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".adf" || extension == ".csv" || extension == ".tsv" || extension == ".txt";
}

bool IsTextRecordingFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return false;
    }
    // Zero-filled so a short read leaves no stray bytes; a single read takes everything up to and
    // including the four magic bytes.
    char start[ADFMagicOffset + 4] = {};
    file.read(start, sizeof start);
    // A file too short to hold the magic cannot be ADF, so it goes to the text reader, empty files
    // included.
    if (file.gcount() < static_cast<std::streamsize>(sizeof start)) {
        return true;
    }
    // One of the four bytes differing from ADFMagicByte is enough to make the file text; only four
    // matching bytes mean ADF.
    for (std::size_t k = ADFMagicOffset; k < sizeof start; ++k) {
        if (static_cast<std::uint8_t>(start[k]) != ADFMagicByte) {
            return true;
        }
    }
    return false;
}

TRecordingFile LoadRecordingFile(const std::string& path, const TTextImportSettings& textSettings) {
    TRecordingFile result;
    if (IsTextRecordingFile(path)) {
        result.IsText = true;
        TTextRecording recording;
        TTextImportError error;
        if (!ReadTextRecordingFile(path, textSettings, recording, error)) {
            result.Message = error.Message;
            return result;
        }
        // Only the Data of each dataset is moved out; the recording's header and counts are
        // dropped on return.
        for (TTextDataset& dataset : recording.Datasets) {
            result.Datasets.push_back(std::move(dataset.Data));
        }
        return result;
    }
    TADFFileImage image;
    result.Message = ReadADFFile(path, image);
    // A non-empty message from reading or decoding returns before any dataset is added, so
    // Datasets is empty after every failure.
    if (!result.Message.empty()) {
        return result;
    }
    auto dataset = std::make_unique<TActivityData>();
    result.Message = DecodeADFImage(image.View(), *dataset);
    if (result.Message.empty()) {
        dataset->SetTitle(std::filesystem::path(path).filename().string());
        result.Datasets.push_back(std::move(dataset));
    }
    return result;
}

std::vector<TActivityData*> AddRecordingDatasets(TActivityDataList& list, TRecordingFile& file,
                                                 const std::string& path) {
    std::error_code error;
    // The error_code overload keeps absolute from throwing, and lexically_normal removes "." and
    // ".." so that one file always gives the same link text.
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    std::vector<TActivityData*> added;
    for (std::unique_ptr<TActivityData>& dataset : file.Datasets) {
        TActivityData* item = dataset.get();
        // TextImport is set on every dataset the text reader builds, so those datasets get a text
        // link and the others get the ADF link.
        const std::string link = item->TextImport ? list.TextLink(absolute) : list.ADFLink(absolute);
        list.Add(std::move(dataset), link);
        // The raw pointer stays valid after the move, because the list now owns the same object.
        added.push_back(item);
    }
    // Only null unique_ptrs remain after the moves; clearing them empties the file's dataset list.
    file.Datasets.clear();
    return added;
}
