#pragma once
// Non-parametric rest–activity metrics of a period of whole local days: interdaily stability (IS) and
// intradaily variability (IV) of hourly bins on the local clock, the least active 5 and most active 10
// consecutive hours of the average day (L5, M10) and the relative amplitude (RA). Raw values throughout:
// no binarisation, variances divided by n.
//
// A sample's time stamp closes its interval; the sample belongs to the hour and to the slot of the day in
// which its interval starts. Of samples with one time stamp only the later counts. An hour with a missing
// sample takes no part in IS and IV.

#include "data/ActivityData.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

struct TRestActivityMetrics {
    double IS = std::numeric_limits<double>::quiet_NaN();
    double IV = std::numeric_limits<double>::quiet_NaN();
    double L5 = std::numeric_limits<double>::quiet_NaN();
    double M10 = std::numeric_limits<double>::quiet_NaN();
    double RA = std::numeric_limits<double>::quiet_NaN();
    // Seconds after local midnight at which the L5 and M10 windows start; -1 where they are undefined.
    int L5Start = -1;
    int M10Start = -1;
    // Days with at least one hour used.
    int Days = 0;
    int BinsUsed = 0;
    int BinsMissing = 0;
};

inline constexpr int RestActivityBinSeconds = 3600;

class TRestActivityAnalyzer {
public:
    // samples: a dataset's samples in time order, UTC stamps each closing an interval of `interval` seconds.
    // shiftSeconds takes UTC to local time; the period [from, to) is local seconds since 2000 on whole hours
    // (whole days for the metrics to mean what they say). Every metric is NaN with fewer than two days with
    // data; IS and IV are NaN when all hours used are equal, IV also without two consecutive hours used; L5
    // and M10 skip windows over a slot of the day without samples.
    void Analyze(std::span<const TActivitySample> samples, int channel, int interval,
                 std::int64_t shiftSeconds, std::int64_t from, std::int64_t to);

    const TRestActivityMetrics& Metrics() const { return Result; }
    // The hourly values of the last period from its first hour, NaN for an hour left out: the sums, or the
    // means where the interval does not divide the hour (its hours then hold unequal numbers of samples).
    const std::vector<double>& HourlyBins() const { return Bins; }

private:
    void SelectSamples(std::span<const TActivitySample> samples, int interval, std::int64_t shiftSeconds,
                       std::int64_t from, std::int64_t to);
    void BinHours(int channel, int interval, std::int64_t from, std::int64_t to);
    void ComputeStability(std::int64_t from);
    void ComputeExtremeWindows(int channel, int interval);

    TRestActivityMetrics Result;
    TActivitySampleArray Local;
    std::vector<double> Bins;
    std::vector<int> Counts;
    std::vector<char> Missing;
    std::vector<double> Profile;
};
