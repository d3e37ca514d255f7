/*
 * Computes IS, IV, L5, M10 and RA for one period in local time. Analyze resets the result and then
 * runs four steps in a fixed order, each using the members filled by the step before.
 * SelectSamples copies the period's samples into Local, moving each stamp to local time. BinHours
 * sums Local into hourly Bins and marks any hour touched by a gap as missing. ComputeStability
 * counts days with data and derives IS and IV from the hours used. With two days or more,
 * ComputeExtremeWindows averages Local into a profile of the day and searches it as a circle for
 * the L5 and M10 windows.
 */
#include "analysis/RestActivity.h"

#include "analysis/Binning.h"
#include "data/Tools.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int HoursPerDay = 24;

// Rounds toward negative infinity: FloorDiv(-1, 3600) is -1, where plain division gives 0. Times
// before 2000 therefore still fall in the right hour and day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The defaults, NaN and -1, mean that no window was found.
struct TWindow {
    double Mean = NaN;
    int Start = -1;
};

// The consecutive `length` slots of the circular profile with the least (or most) sum; the first such
// window from slot 0 on ties. Sums are slid along the profile, so windows whose sums differ by rounding
// alone count as tied; the mean of the chosen one is summed afresh. Windows over an empty slot are skipped.
TWindow ExtremeWindow(const std::vector<double>& profile, int length, bool least, int interval) {
    const int slots = static_cast<int>(profile.size());
    // Indexes wrap modulo the slot count, so a window can run past the last slot of the day into
    // slot 0.
    const auto at = [&](int j) { return profile[static_cast<std::size_t>(j % slots)]; };
    double sum = 0;
    // Counts the NaN slots in the current window; a window is a candidate only while this is 0.
    int empty = 0;
    const auto add = [&](double value, int sign) {
        if (std::isnan(value)) {
            empty += sign;
        } else {
            sum += sign * value;
        }
    };
    for (int k = 0; k < length; ++k) {
        add(at(k), 1);
    }
    int best = -1;
    double bestSum = 0;
    for (int j = 0; j < slots; ++j) {
        if (empty == 0) {
            // A later window must beat the best by more than 1e-9 of their magnitudes. Drift from
            // sliding therefore cannot displace an earlier, truly tied window.
            const double tolerance = 1e-9 * (std::fabs(sum) + std::fabs(bestSum));
            if (best < 0 || (least ? sum < bestSum - tolerance : sum > bestSum + tolerance)) {
                best = j;
                bestSum = sum;
            }
        }
        // Drops slot j and adds slot j + length, so the next pass sees the window that starts at j
        // + 1. Because length is at most the slot count, the index stays below twice the slot
        // count, which the modulo covers.
        add(at(j), -1);
        add(at(j + length), 1);
    }
    if (best < 0) {
        return {};
    }
    // The best window is summed again from its slots so that no sliding drift reaches the mean.
    double exact = 0;
    for (int k = 0; k < length; ++k) {
        exact += at(best + k);
    }
    // The start becomes seconds after midnight: slot 24 of 300-s data starts at 7200 s.
    return {exact / length, best * interval};
}

} // namespace

void TRestActivityAnalyzer::Analyze(std::span<const TActivitySample> samples, int channel, int interval,
                                    std::int64_t shiftSeconds, std::int64_t from, std::int64_t to) {
    // Result and Local are cleared before any check, so nothing from an earlier call remains. On
    // bad input Bins is emptied too, which leaves HourlyBins empty.
    Result = {};
    Local.clear();
    if (interval <= 0 || interval >= 86400 || to <= from) {
        Bins.clear();
        return;
    }
    SelectSamples(samples, interval, shiftSeconds, from, to);
    BinHours(channel, interval, from, to);
    ComputeStability(from);
    if (Result.Days >= 2) {
        ComputeExtremeWindows(channel, interval);
    }
}

void TRestActivityAnalyzer::SelectSamples(std::span<const TActivitySample> samples, int interval,
                                          std::int64_t shiftSeconds, std::int64_t from, std::int64_t to) {
    // Stamps whose interval starts inside the period, in local time.
    const std::int64_t low = from - shiftSeconds + interval;
    const std::int64_t high = to - shiftSeconds + interval;
    // The binary search needs the samples sorted by Time.
    auto sample = std::lower_bound(samples.begin(), samples.end(), low,
                                   [](const TActivitySample& s, std::int64_t t) { return s.Time < t; });
    for (; sample != samples.end() && sample->Time < high; ++sample) {
        TActivitySample local = *sample;
        local.Time = static_cast<std::int32_t>(sample->Time + shiftSeconds);
        // Sorted input puts equal stamps next to each other, so the later one overwrites the
        // earlier.
        if (!Local.empty() && Local.back().Time == local.Time) {
            Local.back() = local;
        } else {
            Local.push_back(local);
        }
    }
}

void TRestActivityAnalyzer::BinHours(int channel, int interval, std::int64_t from, std::int64_t to) {
    // A trailing part of an hour is dropped.
    const std::size_t hours = static_cast<std::size_t>((to - from) / RestActivityBinSeconds);
    Bins.assign(hours, 0.0);
    Counts.assign(hours, 0);
    Missing.assign(hours, 0);
    // Marks the hours from the one holding time a to the one holding time b.
    const auto markMissing = [&](std::int64_t a, std::int64_t b) {
        const std::int64_t first = std::max<std::int64_t>(0, (a - from) / RestActivityBinSeconds);
        const std::int64_t last =
            std::min<std::int64_t>(static_cast<std::int64_t>(hours) - 1, (b - from) / RestActivityBinSeconds);
        for (std::int64_t h = first; h <= last; ++h) {
            Missing[static_cast<std::size_t>(h)] = 1;
        }
    };
    if (Local.empty()) {
        markMissing(from, to - 1);
    } else {
        // Interval starts: an expected one before the first, between two further apart than one and a half
        // intervals, or after the last is a missing sample.
        const std::int64_t first = std::int64_t{Local.front().Time} - interval;
        const std::int64_t last = std::int64_t{Local.back().Time} - interval;
        // If the first start comes one interval or more after `from`, the expected starts from
        // `from` up to first − interval are missing. For example, with from 0, interval 300 and
        // first 600, hour 0 is marked.
        if (first - from >= interval) {
            markMissing(from, first - interval);
        }
        // last + interval is the next expected start; if it lies before `to`, the rest of the
        // period is missing.
        if (last + interval < to) {
            markMissing(last + interval, to - 1);
        }
        std::int64_t previous = first;
        for (const TActivitySample& sample : Local) {
            const std::int64_t start = std::int64_t{sample.Time} - interval;
            // Doubling both sides keeps the 1.5-interval test in integers. With 60-s data and
            // starts 0 and 100, 200 > 180, so the hour of start 60 is marked. The max keeps the
            // range from running backwards when start − interval < previous + interval.
            if (2 * (start - previous) > 3 * std::int64_t{interval}) {
                markMissing(previous + interval, std::max(previous + interval, start - interval));
            }
            previous = start;
            // Selection guarantees start >= from; the guard drops samples in a trailing part of an
            // hour.
            const std::size_t hour = static_cast<std::size_t>((start - from) / RestActivityBinSeconds);
            if (hour < hours) {
                Bins[hour] += sample.Value(channel);
                ++Counts[hour];
            }
        }
    }
    // When the interval does not divide the hour, hours hold unequal numbers of samples, so means
    // replace sums: with 420-s data an hour holds 8 or 9.
    const bool means = RestActivityBinSeconds % interval != 0;
    for (std::size_t h = 0; h < hours; ++h) {
        if (Missing[h] || Counts[h] == 0) {
            Bins[h] = NaN;
        } else if (means) {
            Bins[h] /= Counts[h];
        }
    }
}

void TRestActivityAnalyzer::ComputeStability(std::int64_t from) {
    // The absolute hour index of `from` (a whole hour), from which day numbers and clock slots
    // follow.
    const std::int64_t firstHour = FloorDiv(from, RestActivityBinSeconds);
    int used = 0;
    double sum = 0;
    std::int64_t lastDay = 0;
    for (std::size_t h = 0; h < Bins.size(); ++h) {
        if (std::isnan(Bins[h])) {
            continue;
        }
        const std::int64_t day = FloorDiv(firstHour + static_cast<std::int64_t>(h), HoursPerDay);
        // Hours rise, so day numbers never fall, and each day with data is counted once.
        if (used == 0 || day != lastDay) {
            ++Result.Days;
            lastDay = day;
        }
        ++used;
        sum += Bins[h];
    }
    Result.BinsUsed = used;
    Result.BinsMissing = static_cast<int>(Bins.size()) - used;
    // With fewer than two days IS and IV stay NaN, and Analyze then skips L5 and M10.
    if (Result.Days < 2) {
        return;
    }
    const double mean = sum / used;
    std::array<double, HoursPerDay> slotSums{};
    std::array<int, HoursPerDay> slotCounts{};
    double squares = 0;
    double steps = 0;
    int pairs = 0;
    // If every hour used is equal, IS and IV stay NaN rather than being divided by the rounding
    // noise left in squares.
    bool equal = true;
    double firstValue = NaN;
    for (std::size_t h = 0; h < Bins.size(); ++h) {
        const double x = Bins[h];
        if (std::isnan(x)) {
            continue;
        }
        if (std::isnan(firstValue)) {
            firstValue = x;
        }
        equal = equal && x == firstValue;
        squares += (x - mean) * (x - mean);
        const std::int64_t hour = firstHour + static_cast<std::int64_t>(h);
        // The hour of the day, 0 to 23, also for negative hours.
        const std::size_t slot = static_cast<std::size_t>(hour - FloorDiv(hour, HoursPerDay) * HoursPerDay);
        slotSums[slot] += x;
        ++slotCounts[slot];
        // Only neighbouring hours that are both used form a step for IV; a missing hour breaks the
        // chain.
        if (h > 0 && !std::isnan(Bins[h - 1])) {
            steps += (x - Bins[h - 1]) * (x - Bins[h - 1]);
            ++pairs;
        }
    }
    if (equal || !(squares > 0)) {
        return;
    }
    double between = 0;
    int slots = 0;
    for (int slot = 0; slot < HoursPerDay; ++slot) {
        if (slotCounts[slot] > 0) {
            const double slotMean = slotSums[slot] / slotCounts[slot];
            between += (slotMean - mean) * (slotMean - mean);
            ++slots;
        }
    }
    // n · Σ(slot mean − mean)² / (slots · Σ(x − mean)²), where slots counts only the clock hours
    // that have data.
    Result.IS = used * between / (slots * squares);
    if (pairs > 0) {
        // n · Σ(successive step)² / (pairs · Σ(x − mean)²).
        Result.IV = used * steps / (pairs * squares);
    }
}

void TRestActivityAnalyzer::ComputeExtremeWindows(int channel, int interval) {
    // Slot j of the day holds the samples whose interval starts j intervals after midnight: TimeOfDayBins
    // places stamps, which lie one interval later.
    std::vector<std::vector<double>> slots = TimeOfDayBins(Local, channel, interval, interval);
    Profile.resize(slots.size());
    for (std::size_t j = 0; j < slots.size(); ++j) {
        const std::vector<double>& values = slots[j];
        double sum = 0;
        for (const double value : values) {
            sum += value;
        }
        // A slot without samples gets NaN, so ExtremeWindow skips every window over it.
        Profile[j] = values.empty() ? NaN : sum / static_cast<double>(values.size());
    }
    const int count = static_cast<int>(Profile.size());
    const auto length = [&](int hours) {
        // Hours to slots: 5 h of 300-s data is 60 slots. The clamp keeps a window within 1 and the
        // whole profile for coarse intervals.
        return std::clamp(CheckedInteger(std::lround(hours * 3600.0 / interval)), 1, count);
    };
    const TWindow least = ExtremeWindow(Profile, length(5), true, interval);
    const TWindow most = ExtremeWindow(Profile, length(10), false, interval);
    Result.L5 = least.Mean;
    Result.L5Start = least.Start;
    Result.M10 = most.Mean;
    Result.M10Start = most.Start;
    const double total = Result.M10 + Result.L5;
    // RA is NaN when M10 + L5 is 0. It is also NaN when either window is NaN, because the
    // arithmetic carries the NaN through.
    Result.RA = total != 0 ? (Result.M10 - Result.L5) / total : NaN;
}
