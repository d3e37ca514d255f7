/*
 * Answers the thresholds dialog's questions from one channel's histogram in TActivityStats, where
 * bin b holds values from ValueOffset + b × BinWidth onwards. ScanHistogram finds the filled
 * extent of the bins. ThresholdShares and ValueShare turn values into bins with BinIndex and sum
 * counts with CountOfBins, which clips every range to the existing bins, so a value beyond either
 * end counts nothing or takes a whole end. FormatShare prints the resulting percentages.
 */
#include "app/editing/ThresholdHistogram.h"

#include "data/Tools.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

// The range is clipped to 0 … HistogramBinCount − 1; a range with first > last, or wholly outside,
// sums to 0.
double CountOfBins(const std::array<std::int32_t, HistogramBinCount>& histogram, int first, int last) {
    double sum = 0;
    for (int bin = std::max(first, 0); bin <= std::min(last, HistogramBinCount - 1); ++bin) {
        sum += histogram[static_cast<std::size_t>(bin)];
    }
    return sum;
}

// The bin of a value, also beyond the bins (below the first: negative).
int BinIndex(const TActivityStats& stats, int channel, int value) {
    const int offset = value - stats.ValueOffset[static_cast<std::size_t>(channel)];
    const int width = stats.BinWidth[static_cast<std::size_t>(channel)];
    // Negative offsets round toward minus infinity, e.g. with width 10: offset −1 and −10 give bin
    // −1, −11 gives −2, and 15 gives 1. Plain division would put −1 into bin 0.
    return offset >= 0 ? offset / width : -((-offset + width - 1) / width);
}

} // namespace

THistogramScan ScanHistogram(const TActivityStats& stats, int channel) {
    const auto& histogram = stats.Histogram[static_cast<std::size_t>(channel)];
    THistogramScan scan;
    for (int bin = 0; bin < HistogramBinCount; ++bin) {
        const int count = histogram[static_cast<std::size_t>(bin)];
        // Empty bins neither extend the range nor add to the total.
        if (count <= 0) {
            continue;
        }
        if (scan.FirstBin < 0) {
            scan.FirstBin = bin;
        }
        scan.LastBin = bin;
        scan.MaxCount = std::max(scan.MaxCount, count);
        scan.Total += count;
    }
    return scan;
}

int HistogramValueAt(int x, int valueOffset, int binWidth) {
    // x = 1 maps to bin 0, x = 0 is clamped to bin 0, and the result is capped at 32767. For
    // example, x = 11, offset 100 and width 5 give 10 × 5 + 100 = 150.
    return std::min(std::clamp(x - 1, 0, HistogramBinCount - 1) * binWidth + valueOffset, 32767);
}

std::optional<TThresholdShares> ThresholdShares(const TActivityStats& stats, int channel, int low, int high) {
    const auto& histogram = stats.Histogram[static_cast<std::size_t>(channel)];
    const double total = CountOfBins(histogram, 0, HistogramBinCount - 1);
    // A total below 1 means no sample at all, and avoids dividing by zero.
    if (total < 1) {
        return std::nullopt;
    }
    const int lowBin = BinIndex(stats, channel, low);
    const int highBin = BinIndex(stats, channel, high);
    TThresholdShares shares;
    // Whole bins are counted, so the bins of low and high fall wholly into Selected. For low ≤
    // high the three ranges cover every bin once, e.g. low in bin 3 and high in bin 7 give below
    // 0–2, selected 3–7 and above 8 to the end.
    shares.Below = CountOfBins(histogram, 0, lowBin - 1) * 100 / total;
    shares.Selected = CountOfBins(histogram, lowBin, highBin) * 100 / total;
    shares.Above = CountOfBins(histogram, highBin + 1, HistogramBinCount - 1) * 100 / total;
    return shares;
}

std::optional<double> ValueShare(const TActivityStats& stats, int channel, int value) {
    const auto& histogram = stats.Histogram[static_cast<std::size_t>(channel)];
    const double total = CountOfBins(histogram, 0, HistogramBinCount - 1);
    if (total < 1) {
        return std::nullopt;
    }
    const int bin = BinIndex(stats, channel, value);
    return CountOfBins(histogram, bin, bin) * 100 / total;
}

std::string FormatShare(double percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", percent);
    // %.1f rounds to one decimal, and the point it prints is swapped for the user's separator,
    // e.g. 25 becomes "25,0%" with a comma.
    return ReplaceText(text, ".", std::string(1, FormatSettings().DecimalSeparator), false) + "%";
}
