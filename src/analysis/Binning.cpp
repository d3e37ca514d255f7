/*
 * Builds the groupings the charts use and splits samples by them, with times as seconds since 2000
 * throughout. MakeGrouping parses a grouping: time-of-day bins of whole minutes, or date windows
 * counted in days, months or years from an anchor day. DateWindows steps that grouping over a
 * series with AdvanceGridTime and numbers each window. WindowFrom, WindowTo and RhythmSlots then
 * work on one window's bounds, while TimeOfDayBins and ClockBins bin a whole sample array by clock
 * time.
 */
#include "analysis/Binning.h"

#include "data/DateTimeFormats.h"
#include "data/Tools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Anchors are kept within a century either side of 2000, so that every window stays on the calendar.
constexpr int AnchorLimitDays = 36500;

// Rounds toward negative infinity, unlike the / operator: for FloorDiv(-1, 86400), -1 / 86400 is
// 0, the remainder is nonzero and the signs differ, so the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// std::stoi runs only on text that IsNumber has accepted; on refusal, value is left unchanged.
bool ParseWholeNumber(const std::string& text, int& value) {
    if (!IsNumber(text, true, -1e9, 1e9)) {
        return false;
    }
    value = std::stoi(text);
    return true;
}

} // namespace

std::string TGrouping::GroupingName() const {
    if (Kind == GroupingTime) {
        return "Time";
    }
    // An overlapping date grouping is reported as "Rhythm"; a time grouping is "Time" whatever its
    // Overlap.
    return Overlap ? "Rhythm" : "Date";
}

std::int64_t TGrouping::AdvanceGridTime(std::int64_t t, std::int64_t m) const {
    // Day steps are plain second arithmetic, and m may be negative to step back.
    if (Unit == 'd') {
        return t + m * 86400;
    }
    const std::int64_t days = FloorDiv(t, 86400);
    const TDateTimeParts parts = DecodeDateTime(DateOf2000 + static_cast<double>(days));
    const std::int64_t months = Unit == 'y' ? m * 12 : m;
    // Months are counted from year 0, so the step becomes one addition; FloorDiv keeps a negative
    // index on the right year.
    const std::int64_t monthIndex = std::int64_t{parts.Year} * 12 + (parts.Month - 1) + months;
    const int year = static_cast<int>(FloorDiv(monthIndex, 12));
    const int month = static_cast<int>(monthIndex - std::int64_t{year} * 12) + 1;
    // A day past the end of the target month is clamped, e.g. 2011-01-31 plus one month gives
    // 2011-02-28.
    const int day = std::min(parts.Day, DaysInMonth(year, month));
    // Whole days, as the grid never holds a time of day.
    return CheckedInteger<std::int64_t>(std::lround(EncodeDate(year, month, day) - DateOf2000)) * 86400;
}

TGrouping MakeGrouping(int kind, int start, const std::string& step, bool overlap) {
    TGrouping grouping;
    // An unknown kind returns the default-constructed grouping and throws nothing.
    if (kind != GroupingDate && kind != GroupingTime) {
        return grouping;
    }
    grouping.Kind = kind;
    grouping.Start = start;
    if (kind == GroupingTime) {
        int minutes = 0;
        // Only time steps throw; "60" gives StepSeconds 3600, while "0" or "1441" is refused.
        if (!ParseWholeNumber(step, minutes) || minutes < 1 || minutes > 1440) {
            throw TGroupingError("The time step \"" + step +
                                 "\" is not a whole number of minutes from 1 to 1440.");
        }
        grouping.StepSeconds = minutes * 60;
        return grouping;
    }
    if (start < -AnchorLimitDays || start > AnchorLimitDays) {
        throw TGroupingError("The grouping start " + std::to_string(start) + " lies too far from 2000.");
    }
    grouping.Overlap = overlap;
    // An empty step means months, with StepCount left at its default.
    if (step.empty()) {
        grouping.Unit = 'm';
        return grouping;
    }
    const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(step.back())));
    int count = 1;
    // The last character is the unit and the rest the count: "10d" gives 10 days. A count that
    // fails to parse or is below 1 becomes 1, so "0d" and "d" both step one day.
    if (!ParseWholeNumber(step.substr(0, step.size() - 1), count) || count < 1) {
        count = 1;
    }
    if (unit == 'd' || unit == 'm' || unit == 'y') {
        grouping.Unit = unit;
        grouping.StepCount = count;
    } else {
        grouping.Unit = 'm';
    }
    return grouping;
}

std::vector<TDateWindow> DateWindows(const TGrouping& grouping, std::int64_t seriesStart,
                                     std::int64_t seriesEnd) {
    std::vector<TDateWindow> windows;
    if (grouping.Kind != GroupingDate) {
        return windows;
    }
    const std::int64_t stride = grouping.Stride();
    // The series start is floored to its midnight and never taken before 2000.
    const std::int64_t s = std::max<std::int64_t>(FloorDiv(seriesStart, 86400), 0) * 86400;
    std::int64_t o = grouping.AnchorSeconds();
    std::int64_t k = 0;
    if (grouping.Unit == 'd') {
        // The same first grid time as stepping there, without the steps.
        const std::int64_t strideSeconds = stride * 86400;
        // For day units, k is the ceiling of the distance from the anchor in strides, so o becomes
        // the first grid time at or after s. For example, a 7-day stride with s 10 days past the
        // anchor gives k = floor(16 / 7) = 2 and o 14 days past the anchor.
        k = FloorDiv(s - o + strideSeconds - 1, strideSeconds);
        o += k * strideSeconds;
    } else {
        // Month and year grids are walked instead: first back until not after s, then forward
        // until not before it. This leaves o at the first grid time at or after s, with k counting
        // the signed steps from the anchor.
        while (o > s) {
            o = grouping.AdvanceGridTime(o, -stride);
            --k;
        }
        while (o < s) {
            o = grouping.AdvanceGridTime(o, stride);
            ++k;
        }
    }
    if (grouping.Overlap) {
        // Overlapping windows number their positions half a window later.
        k += grouping.StepCount / 2;
    }
    // Each window spans StepCount units from o while o moves by the stride, so the windows overlap
    // when the stride is shorter. The list stops before the first window that would end after
    // seriesEnd.
    for (std::int64_t v = grouping.AdvanceGridTime(o, grouping.StepCount); v <= seriesEnd;
         v = grouping.AdvanceGridTime(o, grouping.StepCount)) {
        windows.push_back({o, v, static_cast<double>(k + static_cast<std::int64_t>(windows.size()))});
        o = grouping.AdvanceGridTime(o, stride);
    }
    return windows;
}

double WindowFrom(const TDateWindow& window, int interval, bool rhythm) {
    // Apart from rhythm, the bounds move inward by half an interval: with 300-s samples, From is
    // Start + 150 s and To is End - 149 s.
    const std::int64_t seconds = rhythm ? window.Start : window.Start + interval / 2;
    return DateOf2000 + static_cast<double>(seconds) / SecondsPerDay;
}

double WindowTo(const TDateWindow& window, int interval, bool rhythm) {
    const std::int64_t seconds = rhythm ? window.End : window.End - interval / 2 + 1;
    return DateOf2000 + static_cast<double>(seconds) / SecondsPerDay;
}

void ChannelValues(const TActivitySampleArray& samples, int channel, std::vector<double>& values) {
    values.resize(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(),
                   [channel](const TActivitySample& sample) { return sample.Value(channel); });
}

// Needs samples ordered by time. Slot times are the multiples of interval after window.Start, and
// each slot takes the next unused sample timed at or before it, or NaN.
void RhythmSlots(const TActivitySampleArray& samples, int channel, int interval, const TDateWindow& window,
                 std::vector<double>& slots) {
    slots.clear();
    if (interval <= 0) {
        return;
    }
    const std::int64_t first = (FloorDiv(window.Start, interval) + 1) * interval;
    // With Start 0, End 3000 and interval 300, first is 300 and limit 3299, so there are 10 slots
    // from 300 to 3000. The reserve computes the same count as ceil(2999 / 300).
    const std::int64_t limit = window.End + interval - 1;
    if (first >= limit) {
        return;
    }
    slots.reserve(static_cast<std::size_t>((limit - first + interval - 1) / interval));
    std::size_t next = 0;
    for (std::int64_t t = first; t < limit; t += interval) {
        if (next < samples.size() && samples[next].Time <= t) {
            slots.push_back(samples[next].Value(channel));
            ++next;
        } else {
            slots.push_back(std::numeric_limits<double>::quiet_NaN());
        }
    }
}

std::vector<std::vector<double>> TimeOfDayBins(const TActivitySampleArray& samples, int channel, int start,
                                               int stepSeconds) {
    // The count is rounded up, so a 420-s step gives 206 bins with a shorter last one, and offset
    // / stepSeconds always stays below count.
    const int count = (86400 + stepSeconds - 1) / stepSeconds;
    std::vector<std::vector<double>> bins(static_cast<std::size_t>(count));
    // Each bin reserves 10% more than an even share of the samples.
    const std::size_t expected = static_cast<std::size_t>(std::lround(1.1 * samples.size() / count));
    for (std::vector<double>& bin : bins) {
        bin.reserve(expected);
    }
    // The day (from the bin start) of the previous sample: ordered samples rarely need a division to find
    // their time of day. A sample before the bin start of its day belongs to the last bins of the day before.
    std::int64_t dayStart = 0;
    for (const TActivitySample& sample : samples) {
        std::int64_t offset = std::int64_t{sample.Time} - start - dayStart;
        // The division is needed only when a sample leaves the cached day, which includes the
        // first sample, since dayStart starts at 0.
        if (offset < 0 || offset >= 86400) {
            dayStart = FloorDiv(std::int64_t{sample.Time} - start, 86400) * 86400;
            offset = std::int64_t{sample.Time} - start - dayStart;
        }
        bins[static_cast<std::size_t>(static_cast<int>(offset) / stepSeconds)].push_back(
            sample.Value(channel));
    }
    return bins;
}

TClockBins ClockBins(const TActivitySampleArray& samples, int channel, int interval, int binSeconds) {
    TClockBins bins;
    bins.Seconds = binSeconds;
    // Without samples, or with a bin length that is not a whole number of intervals, the result is
    // empty apart from Seconds.
    if (samples.empty() || interval <= 0 || binSeconds <= 0 || binSeconds % interval != 0) {
        return bins;
    }
    const auto binOf = [&](const TActivitySample& sample) {
        // A sample's time is taken as the end of its interval, so subtracting one interval places
        // it by its start.
        return FloorDiv(std::int64_t{sample.Time} - interval - bins.Origin, binSeconds);
    };
    // The origin is the midnight of the day that holds the start of the first sample.
    bins.Origin = FloorDiv(std::int64_t{samples.front().Time} - interval, 86400) * 86400;
    const std::int64_t count = binOf(samples.back()) + 1;
    if (count <= 0) {
        return bins;
    }
    bins.Sums.assign(static_cast<std::size_t>(count), 0);
    std::vector<int> filled(static_cast<std::size_t>(count), 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TActivitySample& sample = samples[i];
        // Of samples sharing a time, only the last one is counted.
        if (i + 1 < samples.size() && samples[i + 1].Time == sample.Time) {
            continue;
        }
        const std::int64_t bin = binOf(sample);
        if (bin >= 0 && bin < count) {
            bins.Sums[static_cast<std::size_t>(bin)] += sample.Value(channel);
            ++filled[static_cast<std::size_t>(bin)];
        }
    }
    const int samplesPerBin = binSeconds / interval;
    for (std::size_t bin = 0; bin < bins.Sums.size(); ++bin) {
        // A bin counts only when it is full: with 300-s samples in 3600-s bins, fewer than 12
        // gives NaN.
        if (filled[bin] < samplesPerBin) {
            bins.Sums[bin] = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return bins;
}
