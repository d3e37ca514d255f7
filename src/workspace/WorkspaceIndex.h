#pragma once
// "index.dat", the one entry of a workspace file: magic "LMRF", 0x1A, the version, a checksum, an index
// of (kind, offset) entries, then the dataset records and the chart records. Texts of the records are
// Windows-1252 on disk (UTF-8 here), the links with \u escapes for what Windows-1252 cannot hold; chart
// settings are JSON in UTF-8.
//
// Datasets read from text files have records of their own (kind 2): their values are 16 bits wide,
// beyond what an ADF image holds. Such a file is version 3, which earlier versions of the program refuse
// as incompatible rather than misread; files without them stay version 2, byte for byte.

#include "data/ActivityData.h"
#include "data/TextRecording.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

constexpr std::size_t WorkspaceIndexHeaderSize = 14;
// Every text of a record is stored after a 16-bit length.
constexpr std::size_t WorkspaceMaxTextLength = 65535;

// A text whose stored form would not fit its 16-bit length; what() names it for the user.
class TWorkspaceTextTooLong : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a text dataset's record holds beyond the link and the texts.
struct TWorkspaceTextDataset {
    std::array<std::string, ChannelCount> ChannelNames;
    TTextImportSettings Settings;
    int Interval = 0;
    // Per sample the time (32 bits), channel 1, channel 2 and the temperature (16 bits each),
    // little-endian; inside the parsed bytes.
    std::span<const std::uint8_t> Samples;
};

// Bytes per sample of a text dataset's record.
constexpr std::size_t WorkspaceTextSampleSize = 10;

struct TWorkspaceDatasetRecord {
    int Version = 2;
    std::string Link;
    // ID, title, date text and mode text, each ended by CR LF.
    std::string Strings;
    // The ADF image and the whole record (its length field included), inside the parsed bytes.
    std::span<const std::uint8_t> Image;
    std::span<const std::uint8_t> Record;
    // Set for the record of a dataset read from a text file, which has no ADF image.
    std::optional<TWorkspaceTextDataset> Text;
};

struct TWorkspaceChartRecord {
    int Kind = 0;
    std::string Title;
    std::string Description;
    std::string Settings;
};

struct TWorkspaceIndex {
    std::vector<std::uint8_t> Bytes;
    int Version = 2;
    std::vector<TWorkspaceDatasetRecord> Datasets;
    std::vector<TWorkspaceChartRecord> Charts;
};

// Checks and splits "index.dat". Returns "" or the message for the user: "Error: File is corrupted."
// (bad magic, or any length or offset outside the bytes), "Error: Incompatible file format version.",
// "Error: File is corrupted. (Checksum mismatch)". Record contents (kinds, images, settings) are the
// caller's to check.
std::string ParseWorkspaceIndex(std::vector<std::uint8_t> bytes, TWorkspaceIndex& index);

// Builds "index.dat": version 2, or 3 when it holds a text dataset. The Add functions throw
// TWorkspaceTextTooLong before anything of the record is written.
class TWorkspaceIndexWriter {
public:
    void AddDataset(const TActivityData& dataset);
    // A dataset read from a text file (its TextImport set).
    void AddTextDataset(const TActivityData& dataset);
    // A record kept as it was read, such as one whose image the reader rejected.
    void AddDatasetRecord(std::span<const std::uint8_t> record);
    void AddChart(int kind, const std::string& title, const std::string& description,
                  const std::string& settings);
    std::vector<std::uint8_t> Finish() const;

private:
    std::vector<std::uint8_t> Body;
    // Kind (0 dataset, 1 chart) and offset in Body of each record.
    std::vector<std::pair<std::uint8_t, std::size_t>> Entries;
    bool HoldsTextDataset = false;
};
