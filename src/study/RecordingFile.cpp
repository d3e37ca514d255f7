/*
 * Loads one recording file into datasets, using either the ADF decoder or the text recording
 * reader. The file is always read whole by ReadADFFile first. Its magic bytes or an .adf extension
 * send it to DecodeADFImage, which yields one dataset titled after the file. Anything else is read
 * again by ReadTextRecordingFile, with one dataset per text dataset. HasChannel comes from the
 * mode's channel names for ADF, and from the columns found for text.
 */
#include "study/RecordingFile.h"

#include "data/ADFReader.h"
#include "data/TextRecording.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

bool HasADFMagic(const TADFFileImage& image) {
    // Bytes 4 to 7 must all equal 0x5A. A file shorter than 8 bytes is never taken for ADF by its
    // content.
    return image.Size >= 8 && std::all_of(image.Bytes.get() + 4, image.Bytes.get() + 8,
                                          [](std::uint8_t byte) { return byte == 0x5A; });
}

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The cast to unsigned char keeps bytes above 127 within what std::tolower accepts.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool IsRecordingFileName(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".adf" || extension == ".csv" || extension == ".tsv" || extension == ".txt";
}

std::string LoadRecordingFile(const std::string& path, std::vector<TRecordingDataset>& datasets) {
    // Cleared first, so no dataset from an earlier call survives any of the early returns.
    datasets.clear();
    TADFFileImage image;
    // A file that cannot be read at all fails here, whatever its kind.
    if (std::string message = ReadADFFile(path, image); !message.empty()) {
        return message;
    }
    // A damaged ADF file is told so by the ADF reader, not by the text reader.
    if (HasADFMagic(image) || LowerExtension(path) == ".adf") {
        TRecordingDataset dataset{std::make_unique<TActivityData>(), {}};
        if (std::string message = DecodeADFImage(image.View(), *dataset.Data); !message.empty()) {
            return message;
        }
        dataset.Data->SetTitle(std::filesystem::path(path).filename().string());
        // Mode 0 and the test modes record no channel the program can name.
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // ChannelShortNames holds ChannelCount entries per mode, one mode after another. A "?"
            // entry marks a channel that the mode does not record.
            dataset.HasChannel[channel] =
                std::string(ChannelShortNames[dataset.Data->Mode * ChannelCount + channel]) != "?";
        }
        datasets.push_back(std::move(dataset));
        return "";
    }
    TTextRecording recording;
    TTextImportError error;
    if (!ReadTextRecordingFile(path, TTextImportSettings(), recording, error)) {
        return error.Message;
    }
    for (TTextDataset& text : recording.Datasets) {
        TRecordingDataset dataset{std::move(text.Data), {}};
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // A channel counts as present when the reader found a column name for it.
            dataset.HasChannel[channel] = !text.ChannelNames[channel].empty();
        }
        datasets.push_back(std::move(dataset));
    }
    return "";
}
