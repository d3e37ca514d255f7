/*
 * Helpers for the chart dialog's Data section. A selection is either typed dates with a UTC shift
 * or marked recording ranges, of which only the first run of adjacent marks counts. SelectionStats
 * feeds AutoThresholds, and DataFragment turns the chosen values into settings.
 */
#include "app/editing/DataSelection.h"

#include "charts/ChrActivity.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"

#include <cmath>

std::string RangeEntryText(const TActivityData& dataset, int segment) {
    const double start = dataset.SegmentStart(segment);
    const double end = dataset.SegmentEnd(segment);
    // Counts calendar days inclusively: from 10.25 to 12.1 the floors 10 and 12 give 3 days.
    const long long days = CheckedInteger<long long>(std::floor(end) - std::floor(start)) + 1;
    return FormatShortDate(start) + " \u2013 " + FormatShortDate(end) + ", " + std::to_string(days) +
           (days == 1 ? " day" : " days");
}

int LongestRange(const TActivityData& dataset) {
    int longest = -1;
    double longestLength = -1;
    for (int k = 0; k < dataset.SegmentCount(); ++k) {
        const double length = dataset.SegmentEnd(k) - dataset.SegmentStart(k);
        // Strict comparison keeps the first of equal lengths: lengths 2, 5, 5 give 1.
        if (length > longestLength) {
            longest = k;
            longestLength = length;
        }
    }
    return longest;
}

std::pair<int, int> MarkedRun(const std::vector<bool>& marked) {
    const int count = static_cast<int>(marked.size());
    // Only the first run counts: {no, yes, yes, no, yes} gives {1, 2}.
    for (int first = 0; first < count; ++first) {
        if (marked[first]) {
            int last = first;
            while (last + 1 < count && marked[last + 1]) {
                ++last;
            }
            return {first, last};
        }
    }
    return {-1, -1};
}

bool SelectionStats(const TDataSelection& selection, TActivityStats& stats) {
    const TActivityData* dataset = selection.Dataset;
    if (!dataset || dataset->Samples.empty()) {
        return false;
    }
    double from = 0;
    double to = 0;
    if (selection.Manual) {
        // UTCDelta in hours becomes days, and the end is pushed one day on so the last day is
        // whole: From 100, To 98, delta 6 give 97.75 to 100.75.
        const double correction = selection.UTCDelta / 24;
        from = std::min(selection.From, selection.To) - correction;
        to = std::max(selection.From, selection.To) + 1 - correction;
    } else {
        const auto [first, last] = MarkedRun(selection.Marked);
        if (first < 0) {
            return false;
        }
        from = dataset->SegmentStart(first);
        to = dataset->SegmentEnd(last);
    }
    TActivityStats found;
    dataset->RangeStats(found, from, to);
    long long samples = 0;
    // Channel 0's histogram counts the samples; with none in the period the caller's stats stay
    // untouched.
    for (const std::int32_t count : found.Histogram[0]) {
        samples += count;
    }
    if (samples == 0) {
        return false;
    }
    stats = found;
    return true;
}

std::pair<int, int> AutoThresholds(const TActivityStats& stats, int channel) {
    // Whole bins are dropped; with the bins of ADF data, one per value, that is value by value.
    const auto& histogram = stats.Histogram[channel];
    // If either extreme has no bin, the raw minimum and maximum are returned.
    int lower = stats.BinOf(channel, stats.Min[channel]);
    int upper = stats.BinOf(channel, stats.Max[channel]);
    if (lower < 0 || upper < 0) {
        return {stats.Min[channel], stats.Max[channel]};
    }
    const auto count = [&](int bin) { return static_cast<double>(histogram[bin]); };
    double total = 0;
    for (int bin = lower; bin <= upper; ++bin) {
        total += count(bin);
    }
    double kept = total;
    // The rarer end goes, the upper one on a tie, while 99 % remain: counts 1, 50, 48, 1 drop only
    // the last bin.
    while (total > 0 && lower < upper && kept / total > 0.99) {
        const bool dropUpper = count(upper) <= count(lower);
        const double remaining = kept - count(dropUpper ? upper : lower);
        if (remaining / total < 0.99) {
            break;
        }
        kept = remaining;
        if (dropUpper) {
            --upper;
        } else {
            ++lower;
        }
    }
    const int width = stats.BinWidth[channel];
    // The upper bin's value is widened to the bin's end, and both results are clamped to the
    // channel's minimum and maximum.
    return {std::max<int>(stats.ValueOfBin(channel, lower), stats.Min[channel]),
            std::min<int>(stats.ValueOfBin(channel, upper) + width - 1, stats.Max[channel])};
}

TSettingsFragment DataFragment(const TDataSectionValues& values) {
    const TDataSelection& selection = values.Selection;
    TSettingsFragment fragment;
    fragment.Number(Keys::Data::DaysPerLine, values.DaysPerLine)
        .Number(Keys::Data::LowerThreshold, values.LowerThreshold)
        .Number(Keys::Data::UpperThreshold, values.UpperThreshold)
        .Number(Keys::Data::Channel, values.Channel)
        .Number(Keys::Data::Dataset, selection.Dataset ? selection.DatasetIdentity : 0)
        .Number(Keys::Data::UTCDelta, selection.UTCDelta);
    double start = 0;
    double end = 0;
    int rangeIndex = -1;
    // Without a dataset the typed dates are used even when not Manual; otherwise a single marked
    // range is stored as RangeIndex, several as -1.
    if (selection.Manual || !selection.Dataset) {
        start = std::min(selection.From, selection.To);
        end = std::max(selection.From, selection.To);
    } else {
        const auto [first, last] = MarkedRun(selection.Marked);
        rangeIndex = first == last ? first : -1;
        start = selection.Dataset->SegmentStart(first);
        end = selection.Dataset->SegmentEnd(last);
    }
    // Dates are stored as whole days from SettingsDayBase; FillGaps stores the gap length, or 0
    // when off.
    fragment.Number(Keys::Data::RangeIndex, rangeIndex)
        .Number(Keys::Data::StartDate, std::floor(start) - SettingsDayBase)
        .Number(Keys::Data::EndDate, std::floor(end) - SettingsDayBase)
        .Number(Keys::Data::FillGaps, values.FillGaps ? values.GapLength : 0);
    return fragment;
}
