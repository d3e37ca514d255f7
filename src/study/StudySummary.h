#pragma once
// The study's table of numbers: one row per recording and activity channel, the numbers a paper's table
// needs, computed as the charts compute them so that they equal the charts' logs for the same data and
// settings.

#include "data/ActivityData.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Where the clock times and bins of the summary are read: the UTC correction (hours, whole quarters) and
// the place of the sun-bounded day and night, when it is known.
struct TSummaryPlace {
    double UTCDelta = 0;
    double Latitude = std::numeric_limits<double>::quiet_NaN();
    double Longitude = std::numeric_limits<double>::quiet_NaN();
    bool HasLocation() const { return std::isfinite(Latitude) && std::isfinite(Longitude); }
};

// A recording's local days (since 2000-01-01): from the day in which the first sample's interval starts to
// the one in which the last sample's interval starts.
struct TRecordingDays {
    int First = 0;
    int Last = 0;
};
TRecordingDays RecordingDays(const TActivityData& dataset, double utcDelta);

// The header row's names, in column order.
const std::vector<std::string>& SummaryColumns();
// The header row, tab-separated, ended by CR LF.
std::string SummaryHeader();
// The rows of one dataset of the list (its activity channels among `channels`, 0 and 1), each ended by CR
// LF; `recording` fills the first column.
std::string SummaryRows(const std::string& recording, TActivityDataList& list, TActivityData& dataset,
                        const std::vector<int>& channels, const TSummaryPlace& place);
