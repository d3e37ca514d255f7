/*
 * Encodes and decodes "index.dat". It holds a header (magic, marker, version, a StreamHash
 * checksum of everything from byte 10 on, and an entry count), then a table of five-byte entries
 * (a kind byte and an absolute offset) pointing at length-prefixed dataset, text dataset and chart
 * records. TWorkspaceIndexWriter appends records to Body and records their offsets relative to it;
 * Finish lays out header, table and body and computes the checksum last. ParseWorkspaceIndex
 * checks the header and hands each entry to its record parser, whose TReader refuses reads outside
 * the bytes.
 */
#include "workspace/WorkspaceIndex.h"

#include "data/Windows1252.h"
#include "workspace/StreamHash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char Magic[4] = {'L', 'M', 'R', 'F'};
constexpr std::uint8_t Marker = 0x1A;
// Written unless a text dataset is present, which needs TextDatasetVersion; the reader accepts
// versions 1 to 3.
constexpr std::uint8_t WrittenVersion = 2;
constexpr std::uint8_t TextDatasetVersion = 3;
constexpr std::uint8_t DatasetEntry = 0;
constexpr std::uint8_t ChartEntry = 1;
constexpr std::uint8_t TextDatasetEntry = 2;
// The largest accepted interval in seconds: one day.
constexpr int MaxTextInterval = 86400;
const std::string Corrupted = "Error: File is corrupted.";

void PutUInt32(std::uint8_t* at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        at[k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

void AppendUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.resize(out.size() + 4);
    PutUInt32(out.data() + out.size() - 4, value);
}

void AppendUInt16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Stores only the low 16 bits of the length; every caller passes texts that went through Checked.
void AppendText(std::vector<std::uint8_t>& out, const std::string& stored) {
    out.push_back(static_cast<std::uint8_t>(stored.size()));
    out.push_back(static_cast<std::uint8_t>(stored.size() >> 8));
    out.insert(out.end(), stored.begin(), stored.end());
}

// Each Add method calls this for all of its texts before appending anything, so a
// TWorkspaceTextTooLong leaves the writer unchanged.
std::string Checked(std::string stored, const std::string& what) {
    if (stored.size() > WorkspaceMaxTextLength) {
        throw TWorkspaceTextTooLong(what);
    }
    return stored;
}

// Reads little-endian fields within a record, refusing to step outside the bytes.
class TReader {
public:
    TReader(std::span<const std::uint8_t> bytes, std::size_t position) : Bytes(bytes), Position(position) {}

    // Compares count with the remaining length instead of adding it to Position, so a huge count
    // cannot overflow. A start beyond the end, which an offset from the file can give, fails every
    // read.
    bool Has(std::size_t count) const { return Position <= Bytes.size() && count <= Bytes.size() - Position; }
    bool UInt8(std::uint8_t& value) {
        if (!Has(1)) {
            return false;
        }
        value = Bytes[Position++];
        return true;
    }
    bool UInt16(std::uint16_t& value) {
        if (!Has(2)) {
            return false;
        }
        value = static_cast<std::uint16_t>(Bytes[Position] | Bytes[Position + 1] << 8);
        Position += 2;
        return true;
    }
    bool UInt32(std::uint32_t& value) {
        if (!Has(4)) {
            return false;
        }
        value = 0;
        // Builds the value from the highest byte down, which gives little-endian order: bytes 01
        // 02 03 04 read as 0x04030201.
        for (int k = 3; k >= 0; --k) {
            value = value << 8 | Bytes[Position + k];
        }
        Position += 4;
        return true;
    }
    bool Span(std::size_t count, std::span<const std::uint8_t>& value) {
        if (!Has(count)) {
            return false;
        }
        value = Bytes.subspan(Position, count);
        Position += count;
        return true;
    }
    // A text is a 16-bit length followed by that many bytes, converted from Windows-1252 to UTF-8
    // by default.
    bool Text(std::string& value, std::string (*decode)(const std::string&) = Windows1252ToUtf8) {
        std::uint16_t length = 0;
        std::span<const std::uint8_t> bytes;
        if (!UInt16(length) || !Span(length, bytes)) {
            return false;
        }
        value = decode(std::string(bytes.begin(), bytes.end()));
        return true;
    }
    // A text stored as it is: those of text dataset records are UTF-8, which no earlier reader sees.
    bool Utf8Text(std::string& value) {
        std::uint16_t length = 0;
        std::span<const std::uint8_t> bytes;
        if (!UInt16(length) || !Span(length, bytes)) {
            return false;
        }
        value.assign(bytes.begin(), bytes.end());
        return true;
    }
    std::size_t At() const { return Position; }

private:
    std::span<const std::uint8_t> Bytes;
    std::size_t Position;
};

// Reads the length of the dataset record at `offset` and keeps its bytes; `end` is where it ends. False
// when it runs past the index.
bool OpenDatasetRecord(std::span<const std::uint8_t> bytes, std::size_t offset, int version, TReader& reader,
                       std::size_t& end, TWorkspaceDatasetRecord& record) {
    std::uint32_t length = 0;
    // Checked only against the whole index: the record may not run past the index, and its fields
    // are checked against `end` by the callers.
    if (!reader.UInt32(length) || !reader.Has(length)) {
        return false;
    }
    end = reader.At() + length;
    record.Version = version;
    // The span runs from the length field to `end`, so AddDatasetRecord can write it back
    // verbatim; it points into the index's own bytes.
    record.Record = bytes.subspan(offset, end - offset);
    return true;
}

bool ParseDataset(std::span<const std::uint8_t> bytes, std::size_t offset, int version,
                  TWorkspaceDatasetRecord& record) {
    TReader reader(bytes, offset);
    std::size_t end = 0;
    if (!OpenDatasetRecord(bytes, offset, version, reader, end, record)) {
        return false;
    }
    // Version-1 records have no link field; later ones store it in Windows-1252 with JSON
    // conversion.
    if (version >= 2 && !reader.Text(record.Link, Windows1252JSONToUtf8)) {
        return false;
    }
    // Texts that run past the record's declared end are refused; the image takes the bytes that
    // remain up to `end`.
    if (!reader.Text(record.Strings) || reader.At() > end) {
        return false;
    }
    return reader.Span(end - reader.At(), record.Image);
}

// Texts ended by CR LF, as many as `parts` holds; a missing one stays empty.
void SplitLines(const std::string& text, std::span<std::string> parts) {
    std::size_t begin = 0;
    for (std::string& part : parts) {
        // min turns a missing terminator (npos) into the end of the text; `begin` then passes the
        // size, and the remaining parts come out empty.
        const std::size_t end = std::min(text.find("\r\n", begin), text.size());
        part = begin < text.size() ? text.substr(begin, end - begin) : std::string();
        begin = end + 2;
    }
}

std::string JoinLines(std::span<const std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += part + "\r\n";
    }
    return text;
}

bool ValidImportSettings(const TTextImportSettings& settings) {
    const auto validScale = [](int scale) {
        return scale == 0 ||
               std::find(TextValueScales.begin(), TextValueScales.end(), scale) != TextValueScales.end();
    };
    return (settings.Separator == 0 || settings.Separator == ',' || settings.Separator == ';' ||
            settings.Separator == '\t') &&
           std::abs(settings.UTCOffsetHours) <= 24 && settings.Interval >= 0 &&
           settings.Interval <= MaxTextInterval &&
           std::all_of(settings.Scales.begin(), settings.Scales.end(), validScale);
}

bool ParseTextDataset(std::span<const std::uint8_t> bytes, std::size_t offset,
                      TWorkspaceDatasetRecord& record) {
    TReader reader(bytes, offset);
    std::size_t end = 0;
    if (!OpenDatasetRecord(bytes, offset, TextDatasetVersion, reader, end, record)) {
        return false;
    }
    TWorkspaceTextDataset text;
    std::string channelNames;
    std::uint8_t separator = 0;
    std::uint8_t encoding = 0;
    std::uint32_t utcOffsetSeconds = 0;
    std::array<std::uint16_t, ChannelCount> scales{};
    std::uint32_t importInterval = 0;
    std::uint32_t interval = 0;
    std::uint32_t count = 0;
    TTextColumns& columns = text.Settings.Columns;
    // Reads the fields in exactly the order AddTextDataset writes them. The bytes left up to `end`
    // must then be exactly `count` samples.
    if (!reader.Utf8Text(record.Link) || !reader.Utf8Text(record.Strings) || !reader.Utf8Text(channelNames) ||
        !reader.UInt8(separator) || !reader.UInt8(encoding) || !reader.Utf8Text(columns.Time) ||
        !reader.Utf8Text(columns.Date) || !reader.Utf8Text(columns.Values[0]) ||
        !reader.Utf8Text(columns.Values[1]) || !reader.Utf8Text(columns.Values[2]) ||
        !reader.Utf8Text(columns.Individual) || !reader.UInt32(utcOffsetSeconds) ||
        !reader.UInt16(scales[0]) || !reader.UInt16(scales[1]) || !reader.UInt16(scales[2]) ||
        !reader.UInt32(importInterval) || !reader.UInt32(interval) || !reader.UInt32(count) ||
        reader.At() > end || end - reader.At() != std::size_t{count} * WorkspaceTextSampleSize ||
        !reader.Span(end - reader.At(), text.Samples)) {
        return false;
    }
    SplitLines(channelNames, text.ChannelNames);
    text.Settings.Separator = static_cast<char>(separator);
    text.Settings.Encoding = static_cast<TTextEncoding>(encoding);
    // The field is a signed count of seconds: a stored -19800 reads as -5.5 hours.
    text.Settings.UTCOffsetHours = static_cast<std::int32_t>(utcOffsetSeconds) / 3600.0;
    for (int c = 0; c < ChannelCount; ++c) {
        text.Settings.Scales[c] = scales[c];
    }
    // Clamped to one past the limit before the cast, so a value above INT_MAX cannot turn
    // negative: 4000000000 becomes 86401 and is refused below.
    text.Settings.Interval = static_cast<int>(std::min<std::uint32_t>(importInterval, MaxTextInterval + 1));
    text.Interval = static_cast<int>(std::min<std::uint32_t>(interval, MaxTextInterval + 1));
    // record.Text is set only after every check passes.
    if (encoding > static_cast<std::uint8_t>(TTextEncoding::Windows1252) ||
        !ValidImportSettings(text.Settings) || text.Interval < 1 || text.Interval > MaxTextInterval ||
        count == 0) {
        return false;
    }
    record.Text = std::move(text);
    return true;
}

bool ParseChart(std::span<const std::uint8_t> bytes, std::size_t offset, TWorkspaceChartRecord& record) {
    TReader reader(bytes, offset);
    std::uint32_t length = 0;
    std::uint8_t kind = 0;
    std::uint16_t settingsLength = 0;
    std::span<const std::uint8_t> settings;
    // Title and description are converted from Windows-1252; the settings are kept byte for byte.
    if (!reader.UInt32(length) || !reader.UInt8(kind) || !reader.Text(record.Title) ||
        !reader.Text(record.Description) || !reader.UInt16(settingsLength) ||
        !reader.Span(settingsLength, settings)) {
        return false;
    }
    record.Kind = kind;
    record.Settings.assign(settings.begin(), settings.end());
    return true;
}

} // namespace

std::string ParseWorkspaceIndex(std::vector<std::uint8_t> bytes, TWorkspaceIndex& index) {
    index = TWorkspaceIndex();
    // The index owns the bytes, and the records' spans point into them, so those spans are valid
    // only while this index lives.
    index.Bytes = std::move(bytes);
    const std::span<const std::uint8_t> all(index.Bytes);
    if (all.size() < WorkspaceIndexHeaderSize || std::memcmp(all.data(), Magic, 4) != 0) {
        return Corrupted;
    }
    if (all[4] != Marker || all[5] < 1 || all[5] > TextDatasetVersion) {
        return "Error: Incompatible file format version.";
    }
    index.Version = all[5];
    TReader header(all, 6);
    std::uint32_t checksum = 0;
    std::uint32_t count = 0;
    header.UInt32(checksum);
    // The checksum covers everything after its own field, starting with the entry count, and is
    // checked before the count or any entry is used.
    if (StreamHash(all.subspan(10), 0) != checksum) {
        return "Error: File is corrupted. (Checksum mismatch)";
    }
    header.UInt32(count);
    // count is widened before the multiplication, so a count near 2^32 cannot wrap. This checks
    // only that the table fits; each record's offset is left to its parser.
    if (!header.Has(std::size_t{count} * 5)) {
        return Corrupted;
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint8_t kind = 0;
        std::uint32_t offset = 0;
        header.UInt8(kind);
        header.UInt32(offset);
        if (kind == DatasetEntry) {
            TWorkspaceDatasetRecord record;
            if (!ParseDataset(all, offset, index.Version, record)) {
                return Corrupted;
            }
            index.Datasets.push_back(std::move(record));
        } else if (kind == TextDatasetEntry && index.Version == TextDatasetVersion) {
            TWorkspaceDatasetRecord record;
            if (!ParseTextDataset(all, offset, record)) {
                return Corrupted;
            }
            index.Datasets.push_back(std::move(record));
        } else if (kind == ChartEntry) {
            TWorkspaceChartRecord record;
            if (!ParseChart(all, offset, record)) {
                return Corrupted;
            }
            index.Charts.push_back(std::move(record));
        } else {
            return Corrupted;
        }
    }
    return "";
}

void TWorkspaceIndexWriter::AddDataset(const TActivityData& dataset) {
    const std::string link =
        Checked(Utf8JSONToWindows1252(dataset.Link), "the link of dataset \"" + dataset.Title() + "\"");
    std::string strings;
    for (const std::string& text : dataset.Strings) {
        strings += text + "\r\n";
    }
    // Converted to Windows-1252 before the length check, so the limit applies to the stored bytes.
    strings = Checked(Utf8ToWindows1252(strings), "the texts of dataset \"" + dataset.Title() + "\"");

    // The image is the dataset's header followed by one fixed-size ADF record per sample. The
    // length field covers two length-prefixed texts plus that image.
    const std::size_t imageSize = ADFHeaderSize + ADFRecordSize * dataset.Samples.size();
    Entries.emplace_back(DatasetEntry, Body.size());
    AppendUInt32(Body, static_cast<std::uint32_t>(2 + link.size() + 2 + strings.size() + imageSize));
    AppendText(Body, link);
    AppendText(Body, strings);
    Body.insert(Body.end(), dataset.Header.begin(), dataset.Header.end());
    const std::size_t recordsAt = Body.size();
    Body.resize(recordsAt + ADFRecordSize * dataset.Samples.size());
    std::uint8_t* out = Body.data() + recordsAt;
    // An interval that is not positive counts as 1, so the division below never divides by zero.
    const std::int32_t interval = dataset.Interval > 0 ? dataset.Interval : 1;
    for (const TActivitySample& sample : dataset.Samples) {
        // Samples are stored by index, not time, as a big-endian 24-bit value: time 600 at
        // interval 60 gives 10, stored as 00 00 0A. The channels keep only their low byte, and the
        // temperature is stored with a bias.
        const auto sampleIndex = static_cast<std::uint32_t>(sample.Time / interval);
        out[0] = static_cast<std::uint8_t>(sampleIndex >> 16);
        out[1] = static_cast<std::uint8_t>(sampleIndex >> 8);
        out[2] = static_cast<std::uint8_t>(sampleIndex);
        out[3] = static_cast<std::uint8_t>(sample.Channel1);
        out[4] = static_cast<std::uint8_t>(sample.Channel2);
        out[5] = static_cast<std::uint8_t>(sample.Temperature + ADFTemperatureBias);
        out += ADFRecordSize;
    }
}

void TWorkspaceIndexWriter::AddTextDataset(const TActivityData& dataset) {
    const std::string what = "dataset \"" + dataset.Title() + "\"";
    // This record's texts stay UTF-8 and unconverted, unlike AddDataset's.
    const std::string link = Checked(dataset.Link, "the link of " + what);
    const std::string strings = Checked(JoinLines(dataset.Strings), "the texts of " + what);
    const std::string names = Checked(JoinLines(dataset.ChannelNames), "the channel names of " + what);
    const TTextImportSettings& settings = *dataset.TextImport;
    const TTextColumns& columns = settings.Columns;
    const std::array<std::string, 6> columnNames = {
        Checked(columns.Time, "the time column of " + what),
        Checked(columns.Date, "the date column of " + what),
        Checked(columns.Values[0], "the channel 1 column of " + what),
        Checked(columns.Values[1], "the channel 2 column of " + what),
        Checked(columns.Values[2], "the temperature column of " + what),
        Checked(columns.Individual, "the individual column of " + what)};

    Entries.emplace_back(TextDatasetEntry, Body.size());
    // Makes Finish write TextDatasetVersion, the only version whose parser accepts text dataset
    // entries.
    HoldsTextDataset = true;
    const std::size_t lengthAt = Body.size();
    // A placeholder for the length, patched at the end once the variable-length parts are in.
    AppendUInt32(Body, 0);
    AppendText(Body, link);
    AppendText(Body, strings);
    AppendText(Body, names);
    Body.push_back(static_cast<std::uint8_t>(settings.Separator));
    Body.push_back(static_cast<std::uint8_t>(settings.Encoding));
    for (const std::string& name : columnNames) {
        AppendText(Body, name);
    }
    AppendUInt32(Body, static_cast<std::uint32_t>(
                           static_cast<std::int32_t>(std::lround(settings.UTCOffsetHours * 3600.0))));
    for (const int scale : settings.Scales) {
        AppendUInt16(Body, static_cast<std::uint16_t>(scale));
    }
    AppendUInt32(Body, static_cast<std::uint32_t>(settings.Interval));
    AppendUInt32(Body, static_cast<std::uint32_t>(dataset.Interval));
    AppendUInt32(Body, static_cast<std::uint32_t>(dataset.Samples.size()));
    const std::size_t samplesAt = Body.size();
    Body.resize(samplesAt + WorkspaceTextSampleSize * dataset.Samples.size());
    std::uint8_t* out = Body.data() + samplesAt;
    for (const TActivitySample& sample : dataset.Samples) {
        PutUInt32(out, static_cast<std::uint32_t>(sample.Time));
        const std::array<std::int16_t, ChannelCount> values = {sample.Channel1, sample.Channel2,
                                                               sample.Temperature};
        for (std::size_t c = 0; c < values.size(); ++c) {
            const auto value = static_cast<std::uint16_t>(values[c]);
            // Each value is stored low byte first, so -1 becomes FF FF.
            out[4 + 2 * c] = static_cast<std::uint8_t>(value);
            out[5 + 2 * c] = static_cast<std::uint8_t>(value >> 8);
        }
        out += WorkspaceTextSampleSize;
    }
    // The length counts the bytes after its own 4-byte field, which is what OpenDatasetRecord
    // reads to find `end`.
    PutUInt32(Body.data() + lengthAt, static_cast<std::uint32_t>(Body.size() - lengthAt - 4));
}

void TWorkspaceIndexWriter::AddDatasetRecord(std::span<const std::uint8_t> record) {
    Entries.emplace_back(DatasetEntry, Body.size());
    // The kept record already starts with its own length field, so it is copied whole without
    // re-encoding.
    Body.insert(Body.end(), record.begin(), record.end());
}

void TWorkspaceIndexWriter::AddChart(int kind, const std::string& title, const std::string& description,
                                     const std::string& settings) {
    const std::string storedTitle = Checked(Utf8ToWindows1252(title), "the title \"" + title + "\"");
    const std::string storedDescription =
        Checked(Utf8ToWindows1252(description), "the description of chart \"" + title + "\"");
    const std::string storedSettings = Checked(settings, "the settings of chart \"" + title + "\"");
    Entries.emplace_back(ChartEntry, Body.size());
    // 7 is the kind byte plus the three 2-byte text lengths.
    AppendUInt32(Body, static_cast<std::uint32_t>(7 + storedTitle.size() + storedDescription.size() +
                                                  storedSettings.size()));
    Body.push_back(static_cast<std::uint8_t>(kind));
    AppendText(Body, storedTitle);
    AppendText(Body, storedDescription);
    AppendText(Body, storedSettings);
}

std::vector<std::uint8_t> TWorkspaceIndexWriter::Finish() const {
    // Entries hold offsets relative to Body. The table sits between the header and the body, so
    // with two entries every offset is shifted by the header size plus 10.
    const std::size_t bodyAt = WorkspaceIndexHeaderSize + 5 * Entries.size();
    std::vector<std::uint8_t> bytes(bodyAt + Body.size());
    std::memcpy(bytes.data(), Magic, 4);
    bytes[4] = Marker;
    bytes[5] = HoldsTextDataset ? TextDatasetVersion : WrittenVersion;
    // The vector starts zeroed, so the checksum field stays 0 until it is written last.
    PutUInt32(bytes.data() + 10, static_cast<std::uint32_t>(Entries.size()));
    std::uint8_t* entry = bytes.data() + WorkspaceIndexHeaderSize;
    for (const auto& [kind, offset] : Entries) {
        entry[0] = kind;
        PutUInt32(entry + 1, static_cast<std::uint32_t>(bodyAt + offset));
        entry += 5;
    }
    if (!Body.empty()) {
        std::memcpy(bytes.data() + bodyAt, Body.data(), Body.size());
    }
    // Computed last, over everything from the entry count on, matching the check in
    // ParseWorkspaceIndex.
    PutUInt32(bytes.data() + 6, StreamHash(std::span<const std::uint8_t>(bytes).subspan(10), 0));
    return bytes;
}
