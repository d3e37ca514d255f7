#pragma once
// The ADF reader: checks the image of an Activity Data File and decodes its records into a dataset.
// It tells no one anything, so that it can run on any thread; its callers show the messages it returns.

#include "data/ActivityData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The caption of the reader's messages.
inline constexpr const char* ADFLoadCaption = "Load Activity Data File";

struct TADFFileImage {
    // Not zeroed before reading: a large file's bytes are written once.
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::size_t Size = 0;
    std::span<const std::uint8_t> View() const { return {Bytes.get(), Size}; }
};

// The whole file in memory. Returns "" or the message for the user.
std::string ReadADFFile(const std::string& path, TADFFileImage& image);

// Decodes the image into the dataset's samples, segments, header, mode, interval, period and date and mode
// texts, and marks it loaded. Returns "" or the message for the user ("Not a Orbicol data file." …); on
// failure the dataset stays as it was.
std::string DecodeADFImage(std::span<const std::uint8_t> image, TActivityData& dataset);
