#pragma once
// What the "Data" section of a chart's settings dialog decides without widgets: the texts of the
// recording ranges, the period and statistics of a selection, the automatic thresholds and the section's
// fragment.

#include "data/ActivityData.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsKeys.h"

#include <string>
#include <vector>

// Bounds of the typed values; larger "days per line" walk every cell of far too many rows.
inline constexpr double MinDaysPerLine = Keys::Data::DaysPerLine.Minimum;
inline constexpr double MaxDaysPerLine = 100;
inline constexpr double MaxUTCDelta = 12;

// "03.05.2011 – 01.06.2011, 30 days" in the user's short date format.
std::string RangeEntryText(const TActivityData& dataset, int segment);

// The dataset's longest recording range, the first of equal length; -1 when it has none.
int LongestRange(const TActivityData& dataset);

// The run of consecutive entries that starts at the first marked one: {first, last}, {-1, -1} when none
// is marked.
std::pair<int, int> MarkedRun(const std::vector<bool>& marked);

// The chosen period of the section: either the marked recording ranges or the typed dates.
struct TDataSelection {
    const TActivityData* Dataset = nullptr;
    // What stands for Dataset in "Data.Dataset" in the chart's workspace.
    int DatasetIdentity = 0;
    bool Manual = false;
    // Manual: date-time values of the first and the last day.
    double From = 0;
    double To = 0;
    double UTCDelta = 0; // hours
    // Continuous: one flag per recording range.
    std::vector<bool> Marked;
};

// The statistics of the selection's samples; false (stats untouched) without dataset or samples.
bool SelectionStats(const TDataSelection& selection, TActivityStats& stats);

// Thresholds that keep at least 99 % of the channel's samples, moving inwards from its minimum and
// maximum while the rarer end can be dropped.
std::pair<int, int> AutoThresholds(const TActivityStats& stats, int channel);

// The section's members as the chart reads them.
struct TDataSectionValues {
    TDataSelection Selection;
    double DaysPerLine = 1;
    int LowerThreshold = 0;
    int UpperThreshold = 255;
    int Channel = -1;
    bool FillGaps = false;
    int GapLength = 0;
};
TSettingsFragment DataFragment(const TDataSectionValues& values);
