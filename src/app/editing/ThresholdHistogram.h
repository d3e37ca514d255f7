#pragma once
// What the thresholds dialog decides without widgets: the extent of a channel's histogram, the values
// under its pixels and the shares of the samples below, inside and above a pair of thresholds.

#include "data/ActivityData.h"

#include <optional>
#include <string>

struct THistogramScan {
    // The first and last bin counted at all; -1 when no sample was.
    int FirstBin = -1;
    int LastBin = -1;
    // The largest count between them.
    int MaxCount = 0;
    double Total = 0;
};
THistogramScan ScanHistogram(const TActivityStats& stats, int channel);

// The value under pixel x of the histogram image (bin b is drawn at x = b + 1): the first of its bin.
int HistogramValueAt(int x, int valueOffset, int binWidth = 1);

// Percent of the samples below low, from low to high and above high; nothing without a sample.
struct TThresholdShares {
    double Below = 0;
    double Selected = 0;
    double Above = 0;
};
std::optional<TThresholdShares> ThresholdShares(const TActivityStats& stats, int channel, int low, int high);
// The share of one value's bin in percent; nothing without a sample.
std::optional<double> ValueShare(const TActivityStats& stats, int channel, int value);

// "25.0%" with one decimal in the user's decimal separator.
std::string FormatShare(double percent);
