#include "app/editing/ThresholdHistogram.h"

#include "data/Tools.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

double CountOfBins(const std::array<std::int32_t, 256>& histogram, int first, int last) {
    double sum = 0;
    for (int bin = std::max(first, 0); bin <= std::min(last, 255); ++bin) {
        sum += histogram[static_cast<std::size_t>(bin)];
    }
    return sum;
}

} // namespace

THistogramScan ScanHistogram(const TActivityStats& stats, int channel) {
    const auto& histogram = stats.Histogram[static_cast<std::size_t>(channel)];
    THistogramScan scan;
    for (int bin = 0; bin < 256; ++bin) {
        const int count = histogram[static_cast<std::size_t>(bin)];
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

int HistogramValueAt(int x, int valueOffset) {
    return std::clamp(x - 1, 0, 255) + valueOffset;
}

std::optional<TThresholdShares> ThresholdShares(const TActivityStats& stats, int channel, int low, int high) {
    const auto& histogram = stats.Histogram[static_cast<std::size_t>(channel)];
    const double total = CountOfBins(histogram, 0, 255);
    if (total < 1) {
        return std::nullopt;
    }
    const int offset = stats.ValueOffset[static_cast<std::size_t>(channel)];
    TThresholdShares shares;
    shares.Below = CountOfBins(histogram, 0, low - offset - 1) * 100 / total;
    shares.Selected = CountOfBins(histogram, low - offset, high - offset) * 100 / total;
    shares.Above = CountOfBins(histogram, high - offset + 1, 255) * 100 / total;
    return shares;
}

std::optional<double> ValueShare(const TActivityStats& stats, int channel, int value) {
    const auto& histogram = stats.Histogram[static_cast<std::size_t>(channel)];
    const double total = CountOfBins(histogram, 0, 255);
    if (total < 1) {
        return std::nullopt;
    }
    const int bin = value - stats.ValueOffset[static_cast<std::size_t>(channel)];
    return CountOfBins(histogram, bin, bin) * 100 / total;
}

std::string FormatShare(double percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", percent);
    return ReplaceText(text, ".", std::string(1, FormatSettings().DecimalSeparator), false) + "%";
}
