#pragma once
// Datasets: the samples of one collar recording, their identity and texts, the charts that draw them,
// and the title-sorted list of the datasets of one workspace. The ADF reader fills them (ADFReader.h).

#include "data/ADFFormat.h"
#include "data/ByteStream.h"
#include "data/SampleAllocator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TActivityChart;
struct TTextImportSettings;

constexpr int ChannelCount = 3; // channel 1, channel 2, temperature
constexpr int ActivityModeCount = 11;
constexpr int ChannelNameCount = ActivityModeCount * ChannelCount;

// Indexed by the effective activity mode 0 to 10.
extern const std::array<const char*, ActivityModeCount> ActivityModeNames;
// Sampling interval in seconds of modes 0 to 3.
extern const std::array<int, 4> ModeIntervals;
// Indexed by mode × 3 + channel.
extern const std::array<const char*, ChannelNameCount> ChannelShortNames;
extern const std::array<const char*, ChannelNameCount> ChannelLongNames;

// Without default values, so that sample arrays can be sized without writing them first.
struct TActivitySample {
    std::int32_t Time; // seconds since 2000-01-01 00:00; UTC in a dataset, local after extraction
    std::int16_t Channel1;
    std::int16_t Channel2;
    std::int16_t Temperature;

    // Channel 0, 1 or 2 (temperature).
    std::int16_t Value(int channel) const {
        return channel == 0 ? Channel1 : channel == 1 ? Channel2 : Temperature;
    }
};

using TActivitySampleArray = std::vector<TActivitySample, TSampleAllocator<TActivitySample>>;

struct TSampleSegment {
    std::int32_t First = 0; // inclusive
    std::int32_t Last = 0;  // inclusive
};

constexpr int HistogramBinCount = 256;

struct TActivityStats {
    std::array<std::int16_t, ChannelCount> Min{};
    std::array<std::int16_t, ChannelCount> Max{};
    std::array<std::array<std::int32_t, HistogramBinCount>, ChannelCount> Histogram{};
    // The value bin 0 stands for.
    std::array<std::int16_t, ChannelCount> ValueOffset{0, 0, -ADFTemperatureBias};
    // Values per bin: 1 for the bytes of ADF data, more where a channel's range is wider than the bins.
    std::array<int, ChannelCount> BinWidth{1, 1, 1};

    // -1 for a value outside the bins.
    int BinOf(int channel, int value) const {
        const auto c = static_cast<std::size_t>(channel);
        const int offset = value - ValueOffset[c];
        return offset < 0 || offset / BinWidth[c] >= HistogramBinCount ? -1 : offset / BinWidth[c];
    }
    // The first value of a bin.
    int ValueOfBin(int channel, int bin) const {
        const auto c = static_cast<std::size_t>(channel);
        return ValueOffset[c] + bin * BinWidth[c];
    }
    // The last value the bins hold.
    int LastValue(int channel) const {
        return std::min<int>(ValueOfBin(channel, HistogramBinCount) - 1,
                             std::numeric_limits<std::int16_t>::max());
    }
};

// The lowest and highest value of a channel.
struct TChannelRange {
    int Low = 0;
    int High = 255;
};

enum class TDatasetState { New = 0, Loading = 1, Loaded = 2, Failed = 3 };

struct TModeAndInterval {
    int Mode = 0;
    int Interval = 0; // seconds
};

// The effective activity mode and sampling interval of header bytes 27 (code) and 28 (parameter).
TModeAndInterval ResolveMode(std::uint8_t code, std::uint8_t parameter);

// Range ends as seconds since 2000-01-01: 0 before 2000, rounded to the nearest second (ties to even),
// and no later than the last second a sample time can hold (2^31 − 1).
std::uint32_t SecondsSince2000(double dateTime);

// The date-time value of a sample time.
double SampleDateTime(std::int32_t seconds);

// From this many records on, a file's two halves are decoded at the same time.
constexpr std::size_t ParallelDecodingRecords = 1'000'000;

// Orders samples by time with a Shell sort whose gap sequence (n/2, then gap × 5 div 11, with 1 after 2, 3
// and 4) fixes the final order of equal times, as in every other reader of these files.
void ShellSortByTime(TActivitySampleArray& samples);

// Splits samples into segments where the time steps back or moves on by the gap or more. Fed piece by
// piece as samples arrive, it gives the same segments as one pass over all of them.
class TSegmentSplitter {
public:
    TSegmentSplitter(std::vector<TSampleSegment>& segments, std::int64_t gapSeconds)
        : Segments(segments), GapSeconds(gapSeconds) {}

    // Looks at the samples from `from` to before `to`; those before were fed already. False when the
    // time steps back somewhere among them.
    bool Feed(const TActivitySampleArray& samples, std::size_t from, std::size_t to) {
        bool ordered = true;
        for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
            const std::int64_t step = std::int64_t{samples[i].Time} - samples[i - 1].Time;
            if (step < 0 || step >= GapSeconds) {
                ordered &= step >= 0;
                Segments.push_back({Start, static_cast<std::int32_t>(i - 1)});
                Start = static_cast<std::int32_t>(i);
            }
        }
        return ordered;
    }
    void Finish(std::size_t count) {
        if (count > 0) {
            Segments.push_back({Start, static_cast<std::int32_t>(count - 1)});
        }
    }

private:
    std::vector<TSampleSegment>& Segments;
    std::int64_t GapSeconds;
    std::int32_t Start = 0;
};

class TActivityData {
public:
    TActivityData();
    TActivityData(const TActivityData&) = delete;
    TActivityData& operator=(const TActivityData&) = delete;

    // Decodes the ADF image of `size` bytes at the stream's position. On failure the user is told why
    // (caption "Load Activity Data File") and the dataset stays as it was. The position is left as it
    // was on entry either way.
    bool LoadFromStream(TByteStream& stream, std::size_t size);
    // Reads the whole file and decodes it; on success the title becomes the file name.
    bool LoadFromFile(const std::string& path);

    int SampleCount() const { return static_cast<int>(Samples.size()); }
    TActivitySample GetSample(int index) const { return Samples.at(static_cast<std::size_t>(index)); }

    const std::string& ID() const { return Strings[0]; }
    const std::string& Title() const { return Strings[1]; }
    const std::string& DateText() const { return Strings[2]; }
    const std::string& ModeText() const { return Strings[3]; }
    void SetID(const std::string& text) { Strings[0] = text; }
    void SetTitle(const std::string& text) { Strings[1] = text; }
    void SetDateText(const std::string& text) { Strings[2] = text; }
    void SetModeText(const std::string& text) { Strings[3] = text; }

    void LinkChart(TActivityChart* chart);
    // Throws std::runtime_error("Dataset link does not exist.") for a chart that is not linked.
    void UnlinkChart(TActivityChart* chart);
    int LinkedChartCount() const { return static_cast<int>(Charts.size()); }

    // Orders the samples by time with a fixed Shell sort, so that equal times end in the same order
    // as in every other reader of these files.
    void SortSamples();
    // Splits the samples into runs without a gap of `gapMinutes` or more and without a step back.
    void BuildSegments(int gapMinutes);
    int SegmentCount() const { return static_cast<int>(Segments.size()); }
    // Start of the segment's first sample interval and time of its last sample; for a k out of range
    // FirstTime and LastTime.
    double SegmentStart(int k) const;
    double SegmentEnd(int k) const;
    void SegmentStats(TActivityStats& stats, int k) const;

    // Minimum, maximum and histograms of the samples from `from` to `to` (date-time values); `stats`
    // stays untouched when the dataset has no sample in that range.
    void RangeStats(TActivityStats& stats, double from, double to) const;
    // Empty statistics whose bins span the channels' ranges.
    TActivityStats EmptyStats() const;
    // The range a channel's thresholds and histogram span: the bytes of the ADF record (0 to 255, the
    // temperature from its bias on) for ADF data, the lowest to the highest value present for data from
    // text files, whose values are 16 bits wide.
    TChannelRange ChannelRange(int channel) const;
    // Finds the lowest and highest value of each channel; a channel holding one value gets a range one
    // wider, so that thresholds can lie apart.
    void MeasureChannelRanges();

    // The name of a channel: the one the recording gave it, or the activity mode's ("Activity X", "X").
    std::string ChannelLongName(int channel) const;
    std::string ChannelShortName(int channel) const;
    // Whether the recording holds the channel: a text recording the columns it was read with, an ADF
    // file what its mode records.
    bool HasChannel(int channel) const;
    // The samples whose interval lies in the local period from..to, their times shifted by the UTC
    // offset, with gaps of at most maxGap missing samples filled from a neighbour.
    void ExtractSamples(TActivitySampleArray& out, int maxGap, double from, double to,
                        double offsetHours) const;

    TActivitySampleArray Samples;
    double FirstTime = 0;
    double LastTime = 0;
    std::vector<TActivityChart*> Charts;
    // Origin of the dataset as JSON text; at most 65535 characters.
    std::string Link;
    std::array<std::uint8_t, ADFHeaderSize> Header{};
    TDatasetState State = TDatasetState::New;
    int Mode = 0;
    std::vector<TSampleSegment> Segments;
    std::unique_ptr<TActivityStats> Stats;
    int Interval = 0;
    int ViewOffset = 0;
    double LastUTCOffset = std::numeric_limits<double>::quiet_NaN();
    float LastLongitude = std::numeric_limits<float>::quiet_NaN();
    float LastLatitude = std::numeric_limits<float>::quiet_NaN();
    // ID, title, date text, mode text.
    std::array<std::string, 4> Strings;
    // The channels' names where the recording gives them (the columns of a text file); empty ones take
    // the activity mode's names.
    std::array<std::string, ChannelCount> ChannelNames;
    // How the text file the dataset came from was read; null for ADF data.
    std::shared_ptr<const TTextImportSettings> TextImport;
    // Of data from text files (see ChannelRange).
    std::array<TChannelRange, ChannelCount> ValueRanges;
    // The workspace record of a dataset whose image the reader rejected: saved back unchanged, so that the
    // charts referring to it keep their dataset in the file.
    std::vector<std::uint8_t> WorkspaceRecord;
};

// Each dataset added gets an identity: the positive integer that stands for it in chart settings
// ("Data.Dataset") while the program runs, never reused within the list's life.
class TActivityDataList {
public:
    TActivityDataList();
    TActivityDataList(const TActivityDataList&) = delete;
    TActivityDataList& operator=(const TActivityDataList&) = delete;

    int Count() const { return static_cast<int>(Items.size()); }
    TActivityData& operator[](int index) const { return *Items.at(static_cast<std::size_t>(index)).Dataset; }

    // 0 for a dataset that is not in the list.
    int IdentityOf(const TActivityData* dataset) const;
    // Null when no dataset of the list has that identity.
    TActivityData* DatasetOfIdentity(int identity) const;
    bool Holds(const TActivityData* dataset) const { return IdentityOf(dataset) != 0; }

    // Sets the dataset's link and inserts it in title order; returns its index.
    int Add(std::unique_ptr<TActivityData> dataset, const std::string& link);
    // Decodes an ADF image into a new dataset and adds it; -1 when the image was rejected. `name` is the
    // file's name, which gives the title and nothing else, whatever characters it holds: the dataset keeps
    // its fresh ID. An empty link becomes the ADF form naming the file.
    int LoadStream(TByteStream& stream, const std::string& name, const std::string& link, std::size_t size);
    int LoadFile(const std::string& path, const std::string& link);
    // Frees the dataset at `index`.
    void Delete(int index);
    // Frees every dataset; identities handed out stay used.
    void Clear();

    int IndexOfID(const std::string& id) const;
    // The first dataset whose link names the file, in the ADF form or in the unescaped form of links
    // written before paths were escaped.
    int IndexOfFile(const std::string& path) const;
    // Gives the dataset at `index` a new title, numbered "Title (n)" when asked, and moves it to its place.
    void Retitle(int index, const std::string& title, bool numbered);

    // The link text of a dataset loaded from the ADF file at `path`: JSON, its strings quoted as the settings
    // text form quotes them.
    std::string ADFLink(const std::string& path) const;
    // Whether `link` is this list's link of that file, as ADFLink writes it or as workspaces written before
    // paths were escaped hold it.
    bool IsADFLinkOf(const std::string& link, const std::string& path) const;
    // The link text of a dataset read from the text file at `path`; IndexOfFile finds it as an ADF link.
    std::string TextLink(const std::string& path) const;

    std::string ListID;
    // How often each numbered title was handed out.
    std::map<std::string, int> TitleCounters;

private:
    // Where a dataset with this title and state belongs.
    int InsertionIndex(const std::string& title, TDatasetState state) const;

    struct TEntry {
        std::unique_ptr<TActivityData> Dataset;
        int Identity = 0;
    };
    std::vector<TEntry> Items;
    int LastIdentity = 0;
};
