/*
 * Implements the datasets and the dataset list declared in ActivityData.h. Loading runs
 * LoadFromFile → ReadADFFile → LoadFromStream → DecodeADFImage, and every rejection is shown to
 * the user through Reject before false or -1 is returned. The queries on a loaded dataset
 * (RangeStats, ExtractSamples and the segment times) binary-search Samples and read its ends, so
 * they rely on the samples being ordered by time, which SortSamples brings about. SegmentStart and
 * SegmentEnd also need BuildSegments to have run on the current samples. The list owns its
 * datasets, keeps them ordered by title and state through InsertionIndex, and numbers each added
 * dataset with an identity from a counter that only grows.
 */
#include "data/ActivityData.h"

#include "data/ADFReader.h"
#include "data/DateTimeFormats.h"
#include "data/JSONText.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

// Indexed by the mode ResolveMode yields; modes 1 to 4 share one name here.
const std::array<const char*, ActivityModeCount> ActivityModeNames = {
    "No activity available",
    "Activity measurement",
    "Activity measurement",
    "Activity measurement",
    "Activity measurement",
    "Head angle / acceleration threshold",
    "Acceleration peak / threshold",
    "Avg. front-back / up-down raw data",
    "Test mode A",
    "Test mode B",
    "Test mode C",
};

// Used only for codes below 4; entry 0 serves mode 0, and mode 2, for example, samples every 152
// seconds.
const std::array<int, 4> ModeIntervals = {300, 300, 152, 64};

// clang-format off
const std::array<const char*, ChannelNameCount> ChannelShortNames = {
    "?",     "?",         "?",     // 0
    "X",     "Y",         "Temp.", // 1
    "X",     "Y",         "Temp.", // 2
    "X",     "Y",         "Temp.", // 3
    "X",     "Y",         "Temp.", // 4
    "Angle", "Threshold", "Temp.", // 5
    "Peak",  "Threshold", "Temp.", // 6
    "F/B",   "U/D",       "Temp",  // 7
    "?",     "?",         "?",     // 8
    "?",     "?",         "?",     // 9
    "?",     "?",         "?",     // 10
};

// Same layout as ChannelShortNames, entry mode × 3 + channel, so channel 1 of mode 5 is entry 16,
// "Acceleration Threshold".
const std::array<const char*, ChannelNameCount> ChannelLongNames = {
    "?",                          "?",                      "?",           // 0
    "Activity X",                 "Activity Y",             "Temperature", // 1
    "Activity X",                 "Activity Y",             "Temperature", // 2
    "Activity X",                 "Activity Y",             "Temperature", // 3
    "Activity X",                 "Activity Y",             "Temperature", // 4
    "Head Angle",                 "Acceleration Threshold", "Temperature", // 5
    "Acceleration Peak",          "Acceleration Threshold", "Temperature", // 6
    "Average front-to-back data", "Average up-down data",   "Temperature", // 7
    "?",                          "?",                      "?",           // 8
    "?",                          "?",                      "?",           // 9
    "?",                          "?",                      "?",           // 10
};
// clang-format on

namespace {

// The largest std::int32_t, the latest second a TActivitySample's Time can hold; SecondsSince2000
// clamps to it.
constexpr std::int32_t LastSampleSecond = 2147483647;

// Shows the message as an error dialog under the reader's caption and returns false, so that
// callers can write `return Reject(...)`.
bool Reject(const std::string& message) {
    UserDialogs().ShowMessage(message, ADFLoadCaption, TMessageKind::Error);
    return false;
}

// Uses strict less-than, so runs of equal times count as ordered and SortSamples leaves their
// order alone.
bool IsOrderedByTime(const TActivitySampleArray& samples) {
    return std::is_sorted(samples.begin(), samples.end(),
                          [](const TActivitySample& a, const TActivitySample& b) { return a.Time < b.Time; });
}

// The smallest index not below `from` whose time is at least `seconds`; samples.size() when none is.
std::size_t FirstAtOrAfter(const TActivitySampleArray& samples, std::size_t from, std::int64_t seconds) {
    // Binary search from `from`, valid only while the samples are ordered by time. For times 0, 60
    // and 120, seconds 61 gives 2 and seconds 121 gives 3.
    const auto found =
        std::lower_bound(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(), seconds,
                         [](const TActivitySample& s, std::int64_t t) { return s.Time < t; });
    return static_cast<std::size_t>(found - samples.begin());
}

// Only A to Z change; other bytes, including those of UTF-8 letters, are compared as they are.
std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The name the recording gave the channel, else the activity mode's name for it from modeNames.
std::string NameOfChannel(const TActivityData& data, int channel,
                          const std::array<const char*, ChannelNameCount>& modeNames) {
    if (channel < 0 || channel >= ChannelCount) {
        return "?";
    }
    if (!data.ChannelNames[static_cast<std::size_t>(channel)].empty()) {
        return data.ChannelNames[static_cast<std::size_t>(channel)];
    }
    // A mode outside 0 to 10, as ResolveMode gives for codes from 11 on, names every channel "?".
    return data.Mode < 0 || data.Mode >= ActivityModeCount ? "?"
                                                           : modeNames[data.Mode * ChannelCount + channel];
}

} // namespace

// Gapped insertion sort: each pass moves a sample back by `gap` while the sample `gap` places
// before it is later. The sort is not stable, so the gap sequence alone decides where equal times
// end up. For n = 100 the gaps are 50, 22, 10, 4 and 1.
void ShellSortByTime(TActivitySampleArray& samples) {
    const std::size_t n = samples.size();
    std::size_t gap = n / 2;
    while (gap > 0) {
        for (std::size_t p = gap; p < n; ++p) {
            const TActivitySample sample = samples[p];
            std::size_t q = p;
            while (q >= gap && samples[q - gap].Time > sample.Time) {
                samples[q] = samples[q - gap];
                q -= gap;
            }
            samples[q] = sample;
        }
        // Gaps 2 to 4 go to 1 because 2 × 5 / 11 is 0, which would end the sort before the final
        // gap-1 pass that puts every sample in order. After gap 1, 5 / 11 is 0 and the loop stops.
        gap = (gap >= 2 && gap <= 4) ? 1 : gap * 5 / 11;
    }
}

// For codes 0 to 3, a parameter from 1 to 3 can set the mode. Code 0 adopts the parameter, and the
// other codes take the smaller of the two, so code 3 with parameter 2 gives mode 2 and 152
// seconds. Codes 4 to 10 give an interval of the parameter times 8 seconds (parameter 10 gives 80
// s). Codes from 11 on keep the code as the mode, with 300 seconds.
TModeAndInterval ResolveMode(std::uint8_t code, std::uint8_t parameter) {
    TModeAndInterval result;
    if (code < 4) {
        if (parameter >= 1 && parameter <= 3) {
            result.Mode = code == 0 ? parameter : std::min(code, parameter);
        } else {
            result.Mode = code;
        }
        result.Interval = ModeIntervals[static_cast<std::size_t>(result.Mode)];
    } else {
        result.Mode = code;
        result.Interval = code < 11 ? parameter * 8 : 300;
    }
    return result;
}

// The negated test also sends NaN to 0. std::nearbyint rounds in the current rounding mode, and
// the min keeps a value that rounded up past the limit in range.
std::uint32_t SecondsSince2000(double dateTime) {
    constexpr double LastSampleDate = DateOf2000 + LastSampleSecond / SecondsPerDay;
    if (!(dateTime >= DateOf2000)) {
        return 0;
    }
    if (dateTime > LastSampleDate) {
        return LastSampleSecond;
    }
    const double seconds = std::nearbyint((dateTime - DateOf2000) * SecondsPerDay);
    return static_cast<std::uint32_t>(std::min(seconds, static_cast<double>(LastSampleSecond)));
}

// The inverse of SecondsSince2000, without rounding: the seconds become a day fraction added to
// DateOf2000.
double SampleDateTime(std::int32_t seconds) {
    return DateOf2000 + seconds / SecondsPerDay;
}

// Each dataset gets a fresh RandomID(8) as its ID, plus placeholder title, date and mode texts
// until a load replaces them.
TActivityData::TActivityData()
    : Stats(std::make_unique<TActivityStats>()), Strings{RandomID(8), "No title yet", "No dates yet",
                                                         "No mode selected yet"} {}

// Two checks come before decoding. Fewer than ADFHeaderSize bytes cannot hold a header, and a
// stream with less than `size` bytes left cannot hold the image. Only the first `size` bytes go to
// DecodeADFImage.
bool TActivityData::LoadFromStream(TByteStream& stream, std::size_t size) {
    // The stream is only read through Rest(), so its position is the caller's on every path.
    TBusyCursor busy;
    if (size < ADFHeaderSize) {
        return Reject("File size is too small for a valid Orbicol data file.");
    }
    const std::span<const std::uint8_t> available = stream.Rest();
    if (available.size() < size) {
        return Reject("File size does not match an Activity Data File.");
    }
    const std::string message = DecodeADFImage(available.first(size), *this);
    // True for an empty message; otherwise Reject shows the message and yields false.
    return message.empty() || Reject(message);
}

bool TActivityData::LoadFromFile(const std::string& path) {
    TADFFileImage file;
    if (const std::string message = ReadADFFile(path, file); !message.empty()) {
        return Reject(message);
    }
    // The stream views the bytes that `file` owns, so it must not outlive this function.
    TByteStream stream{{file.Bytes.get(), file.Size}};
    if (!LoadFromStream(stream, file.Size)) {
        return false;
    }
    // Runs only after a successful decode, so a rejected file leaves the title as it was.
    SetTitle(std::filesystem::path(path).filename().string());
    return true;
}

// There is no duplicate check: a chart linked twice counts twice in LinkedChartCount and must be
// unlinked twice.
void TActivityData::LinkChart(TActivityChart* chart) {
    Charts.push_back(chart);
}

// Removes only the first occurrence of the chart.
void TActivityData::UnlinkChart(TActivityChart* chart) {
    const auto found = std::find(Charts.begin(), Charts.end(), chart);
    if (found == Charts.end()) {
        throw std::runtime_error("Dataset link does not exist.");
    }
    Charts.erase(found);
}

void TActivityData::SortSamples() {
    if (!IsOrderedByTime(Samples)) {
        ShellSortByTime(Samples);
    }
}

// Rebuilt from scratch over all samples in one Feed; the minutes become seconds in 64 bits. Times
// 0, 60, 120 and 1000 with 5 minutes give segments 0–2 and 3–3, and no samples give no segments.
// Feed's ordered result is not used here.
void TActivityData::BuildSegments(int gapMinutes) {
    Segments.clear();
    TSegmentSplitter splitter(Segments, std::int64_t{gapMinutes} * 60);
    splitter.Feed(Samples, 0, Samples.size());
    splitter.Finish(Samples.size());
}

double TActivityData::SegmentStart(int k) const {
    if (k < 0 || k >= SegmentCount()) {
        return FirstTime;
    }
    // A sample's time ends its interval, so the segment starts one second after the interval
    // before its first sample: time 3600 with Interval 300 gives second 3301.
    return DateOf2000 + (Samples[Segments[k].First].Time - Interval + 1) / SecondsPerDay;
}

double TActivityData::SegmentEnd(int k) const {
    if (k < 0 || k >= SegmentCount()) {
        return LastTime;
    }
    return SampleDateTime(Samples[Segments[k].Last].Time);
}

// For a k out of range, `stats` is left untouched.
void TActivityData::SegmentStats(TActivityStats& stats, int k) const {
    if (k >= 0 && k < SegmentCount()) {
        RangeStats(stats, SegmentStart(k), SegmentEnd(k));
    }
}

void TActivityData::RangeStats(TActivityStats& stats, double from, double to) const {
    // The range runs from one second after `from` to Interval − 1 seconds past `to`. With Interval
    // 60 and a segment from 600 to 900, SegmentStart gives 541, so lo is 542 and hi is 959, and
    // every sample of the segment is counted.
    const std::int64_t lo = SecondsSince2000(from + 1 / SecondsPerDay);
    const std::int64_t hi = SecondsSince2000(to + (Interval - 1) / SecondsPerDay);
    if (Samples.empty() || Samples.front().Time > hi || Samples.back().Time < lo) {
        return;
    }
    // Samples from lo up to, not including, the first at hi; all to the end when none reaches hi.
    const std::size_t i0 = FirstAtOrAfter(Samples, 0, lo);
    const std::size_t i1 = FirstAtOrAfter(Samples, i0, hi);
    // Reset so that the bins follow this dataset's channel ranges and no earlier counts remain.
    stats = EmptyStats();
    for (int c = 0; c < ChannelCount; ++c) {
        // With no sample between lo and hi, the minimum stays 255 and the maximum 0, leaving the
        // minimum above the maximum.
        stats.Min[c] = i0 < i1 ? Samples[i0].Value(c) : 255;
        stats.Max[c] = i0 < i1 ? Samples[i0].Value(c) : 0;
    }
    for (std::size_t i = i0; i < i1; ++i) {
        for (int c = 0; c < ChannelCount; ++c) {
            const std::int16_t value = Samples[i].Value(c);
            // A value outside the bins is not counted but still moves the minimum and maximum.
            if (const int bin = stats.BinOf(c, value); bin >= 0) {
                ++stats.Histogram[c][bin];
            }
            stats.Min[c] = std::min(stats.Min[c], value);
            stats.Max[c] = std::max(stats.Max[c], value);
        }
    }
}

TActivityStats TActivityData::EmptyStats() const {
    TActivityStats stats;
    for (int c = 0; c < ChannelCount; ++c) {
        const TChannelRange range = ChannelRange(c);
        stats.ValueOffset[c] = static_cast<std::int16_t>(range.Low);
        // Bins of equal width covering the range, rounded up. A range of 0 to 255 gives width 1; a
        // text range of −1000 to 1000 (2001 values) gives width 8, so the 256 bins span 2048
        // values.
        stats.BinWidth[c] = (range.High - range.Low + HistogramBinCount) / HistogramBinCount;
    }
    return stats;
}

TChannelRange TActivityData::ChannelRange(int channel) const {
    if (channel < 0 || channel >= ChannelCount) {
        return {};
    }
    if (TextImport) {
        return ValueRanges[static_cast<std::size_t>(channel)];
    }
    // The TActivityStats defaults: 0 for the two channels and minus ADFTemperatureBias for
    // temperature, each spanning 256 byte values.
    const int offset = TActivityStats{}.ValueOffset[static_cast<std::size_t>(channel)];
    return {offset, offset + 255};
}

// With no samples, low and high stay 0 and every range becomes 0 to 1.
void TActivityData::MeasureChannelRanges() {
    std::array<std::int16_t, ChannelCount> low{};
    std::array<std::int16_t, ChannelCount> high{};
    if (!Samples.empty()) {
        low = high = {Samples.front().Channel1, Samples.front().Channel2, Samples.front().Temperature};
    }
    // One pass for all channels: the samples of ten years of minutes are read once.
    for (const TActivitySample& sample : Samples) {
        low = {std::min(low[0], sample.Channel1), std::min(low[1], sample.Channel2),
               std::min(low[2], sample.Temperature)};
        high = {std::max(high[0], sample.Channel1), std::max(high[1], sample.Channel2),
                std::max(high[2], sample.Temperature)};
    }
    for (std::size_t c = 0; c < ChannelCount; ++c) {
        TChannelRange& range = ValueRanges[c];
        range = {low[c], high[c]};
        // A channel with a single value widens upward, or downward at the int16 maximum, so
        // temperatures that are all 20 give 20 to 21.
        if (range.High == range.Low) {
            range.High < std::numeric_limits<std::int16_t>::max() ? ++range.High : --range.Low;
        }
    }
}

std::string TActivityData::ChannelLongName(int channel) const {
    return NameOfChannel(*this, channel, ChannelLongNames);
}

std::string TActivityData::ChannelShortName(int channel) const {
    return NameOfChannel(*this, channel, ChannelShortNames);
}

// For ADF data, the channel exists when its short name is not "?", which rules out the unnamed
// channels of modes 0 and 8 to 10.
bool TActivityData::HasChannel(int channel) const {
    if (TextImport) {
        return channel >= 0 && channel < ChannelCount &&
               !ChannelNames[static_cast<std::size_t>(channel)].empty();
    }
    return ChannelShortName(channel) != "?";
}

void TActivityData::ExtractSamples(TActivitySampleArray& out, int maxGap, double from, double to,
                                   double offsetHours) const {
    out.clear();
    if (Samples.empty()) {
        return;
    }
    // Sample times are UTC while from and to are local. Subtracting offsetHours converts the
    // period, and `shift` moves each written time into local time.
    const std::int64_t interval = Interval;
    const std::int64_t shift = CheckedInteger<std::int64_t>(std::nearbyint(offsetHours * 3600.0));
    // Widened as in RangeStats: one second after `from`, and Interval − 1 seconds past `to`.
    const std::int64_t lo = std::int64_t{SecondsSince2000(from - offsetHours / 24.0)} + 1;
    const std::int64_t hi = std::int64_t{SecondsSince2000(to - offsetHours / 24.0)} + interval - 1;
    if (Samples.front().Time > hi || Samples.back().Time < lo) {
        return;
    }
    const std::size_t last = Samples.size() - 1;
    // The overlap check guarantees a sample at or after lo, so i0 is a valid index. i1 is clamped
    // to the last sample, and the loop below never writes Samples[i1], leaving it to the tail
    // step.
    const std::size_t i0 = FirstAtOrAfter(Samples, 0, lo);
    const std::size_t i1 = std::min(FirstAtOrAfter(Samples, i0, hi), last);
    const std::int64_t fillLimit = std::int64_t{maxGap} + 1;

    out.reserve(i1 - i0 + 1);
    auto write = [&out, shift](const TActivitySample& values, std::int64_t utcTime) {
        TActivitySample sample = values;
        sample.Time = static_cast<std::int32_t>(utcTime + shift);
        out.push_back(sample);
    };

    const TActivitySample& first = Samples[i0];
    // Leading fill: when the first sample lies more than one interval after lo, copies of it fill
    // the n whole intervals before it, in time order. This happens only if the gap from the sample
    // before (or, at the dataset's start, n itself) is at most maxGap + 1 intervals. With interval
    // 60, lo 1000 and a first sample at 1200, n is 3 and copies go to 1020, 1080 and 1140.
    if (first.Time > lo + interval) {
        const std::int64_t n = (first.Time - lo) / interval;
        const bool fill = i0 > 0 ? (std::int64_t{first.Time} - Samples[i0 - 1].Time) / interval <= fillLimit
                                 : n <= fillLimit;
        if (fill) {
            for (std::int64_t k = n; k >= 1; --k) {
                write(first, first.Time - k * interval);
            }
        }
    }

    for (std::size_t i = i0; i < i1; ++i) {
        const TActivitySample& sample = Samples[i];
        const TActivitySample& next = Samples[i + 1];
        write(sample, sample.Time);
        // Two samples with one time stamp: the first takes the free interval before it.
        if (i > 0 && i + 1 < i1 && sample.Time == next.Time &&
            std::int64_t{Samples[i - 1].Time} + interval < sample.Time) {
            // Example with interval 60 and times 600, 780, 780: the first 780 is written at 720
            // and gets no gap fill, and the second is written at 780. Both samples of the pair
            // must lie before i1.
            out.back().Time = static_cast<std::int32_t>(std::int64_t{out.back().Time} - interval);
            continue;
        }
        const std::int64_t step = std::int64_t{next.Time} - sample.Time;
        // Gaps are filled only when maxGap is above 0 and at most maxGap samples are missing; the
        // copies take the next sample's values. With interval 60 and maxGap 2, samples at 0 and
        // 180 give copies at 60 and 120, while samples at 0 and 240 get no fill.
        if (maxGap > 0 && step > interval && step <= fillLimit * interval) {
            for (std::int64_t k = 1; k < step / interval; ++k) {
                write(next, sample.Time + k * interval);
            }
        }
    }

    // The sample at i1 is written only when it is the last sample and not past hi. It is followed
    // by copies for the intervals up to hi, rounded up, when there are at most maxGap of them: end
    // 900, hi 959 and interval 60 give one copy at 960.
    const TActivitySample& end = Samples[i1];
    if (i1 == last && end.Time <= hi) {
        const std::int64_t missing = (hi - end.Time + interval - 1) / interval;
        write(end, end.Time);
        if (missing <= maxGap) {
            for (std::int64_t k = 1; k <= missing; ++k) {
                write(end, end.Time + k * interval);
            }
        }
    }
}

TActivityDataList::TActivityDataList() : ListID(RandomID(8)) {}

// Returns the first position whose title, cut to the new title's length and lowered, sorts after
// the new one, or whose state is lower. Equal titles and titles that begin with the new one
// therefore stay before it, and a dataset goes ahead of any with a lower state.
int TActivityDataList::InsertionIndex(const std::string& title, TDatasetState state) const {
    const std::string lowered = ToLowerAscii(title);
    for (int i = 0; i < Count(); ++i) {
        const TActivityData& item = *Items[static_cast<std::size_t>(i)].Dataset;
        if (ToLowerAscii(item.Title().substr(0, title.size())) > lowered || item.State < state) {
            return i;
        }
    }
    return Count();
}

int TActivityDataList::Add(std::unique_ptr<TActivityData> dataset, const std::string& link) {
    dataset->Link = link;
    // Identities start at 1 and only grow, so 0 can mean "not in the list", and neither Delete nor
    // Clear lets an identity come back.
    const int index = InsertionIndex(dataset->Title(), dataset->State);
    Items.insert(Items.begin() + index, TEntry{std::move(dataset), ++LastIdentity});
    return index;
}

int TActivityDataList::IdentityOf(const TActivityData* dataset) const {
    for (const TEntry& entry : Items) {
        if (entry.Dataset.get() == dataset) {
            return entry.Identity;
        }
    }
    return 0;
}

TActivityData* TActivityDataList::DatasetOfIdentity(int identity) const {
    for (const TEntry& entry : Items) {
        if (entry.Identity == identity) {
            return entry.Dataset.get();
        }
    }
    return nullptr;
}

std::string TActivityDataList::ADFLink(const std::string& path) const {
    return "{\"ADF\":{\"ID\":" + QuoteJSON(ListID) + ",\"Filename\":" + QuoteJSON(path) + "}}";
}

// Also accepts the form without escaping; the two forms agree for paths that need no quoting.
bool TActivityDataList::IsADFLinkOf(const std::string& link, const std::string& path) const {
    return link == ADFLink(path) ||
           link == "{\"ADF\":{\"ID\":\"" + ListID + "\",\"Filename\":\"" + path + "\"}}";
}

std::string TActivityDataList::TextLink(const std::string& path) const {
    return "{\"Text\":{\"ID\":\"" + ListID + "\",\"Filename\":\"" + path + "\"}}";
}

// On rejection the new dataset is freed here and nothing is added.
int TActivityDataList::LoadStream(TByteStream& stream, const std::string& name, const std::string& link,
                                  std::size_t size) {
    auto dataset = std::make_unique<TActivityData>();
    if (!dataset->LoadFromStream(stream, size)) {
        return -1;
    }
    std::string fileName = name;
    std::error_code error;
    // A name that exists on disk becomes an absolute, normalized path for the title and the
    // default link. The error_code overloads report file system failures through `error` instead
    // of throwing.
    if (std::filesystem::exists(name, error)) {
        fileName = std::filesystem::absolute(name, error).lexically_normal().string();
    }
    dataset->SetTitle(std::filesystem::path(fileName).filename().string());
    return Add(std::move(dataset), link.empty() ? ADFLink(fileName) : link);
}

int TActivityDataList::LoadFile(const std::string& path, const std::string& link) {
    TADFFileImage file;
    if (const std::string message = ReadADFFile(path, file); !message.empty()) {
        // Only the read failure is shown here; a rejected image is reported to the user by
        // LoadStream itself.
        Reject(message);
        return -1;
    }
    TByteStream stream{{file.Bytes.get(), file.Size}};
    return LoadStream(stream, path, link, file.Size);
}

void TActivityDataList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("Dataset index out of range.");
    }
    Items.erase(Items.begin() + index);
}

void TActivityDataList::Clear() {
    // From the end, as Delete would, so that no dataset is moved while others go.
    while (!Items.empty()) {
        Items.pop_back();
    }
}

int TActivityDataList::IndexOfID(const std::string& id) const {
    for (int i = 0; i < Count(); ++i) {
        if (Items[static_cast<std::size_t>(i)].Dataset->ID() == id) {
            return i;
        }
    }
    return -1;
}

int TActivityDataList::IndexOfFile(const std::string& path) const {
    // Both endings are searched for anywhere in a link, so ADF and text links match alike, and the
    // first matching dataset wins.
    const std::string ending = "\"Filename\":" + QuoteJSON(path) + "}";
    const std::string unescapedEnding = "\"Filename\":\"" + path + "\"}";
    for (int i = 0; i < Count(); ++i) {
        const std::string& link = Items[static_cast<std::size_t>(i)].Dataset->Link;
        if (link.find(ending) != std::string::npos || link.find(unescapedEnding) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

void TActivityDataList::Retitle(int index, const std::string& title, bool numbered) {
    TActivityData& dataset = (*this)[index];
    std::string newTitle = title;
    if (numbered) {
        // Counters are kept per base title and start at 1, so the first numbered "Walk" becomes
        // "Walk (1)" and the next "Walk (2)".
        const int number = ++TitleCounters[title];
        newTitle += " (" + std::to_string(number) + ")";
    }
    dataset.SetTitle(newTitle);
    const int stop = InsertionIndex(newTitle, dataset.State);
    // InsertionIndex runs while the dataset still sits at `index` with its new title. A stop
    // beyond it drops by one once it is taken out, and a stop at the end means the last place. For
    // example, titles a, c and d with index 0 renamed e give stop 3 and target 2, and the rotate
    // yields c, d, e.
    const int target = stop == Count() ? Count() - 1 : index < stop ? stop - 1 : stop;
    const auto begin = Items.begin();
    if (target > index) {
        // Either rotate moves only this dataset and shifts the ones between by one, keeping their
        // order.
        std::rotate(begin + index, begin + index + 1, begin + target + 1);
    } else if (target < index) {
        std::rotate(begin + target, begin + index, begin + index + 1);
    }
}
