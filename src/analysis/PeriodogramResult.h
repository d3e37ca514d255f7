#pragma once
// What a periodogram gives, whatever its method: a power and a significance threshold per trial period, and
// the peak. Periods are in hours and ascend.

#include <limits>
#include <vector>

struct TPeriodogramPeak {
    double Period = std::numeric_limits<double>::quiet_NaN();
    double Power = std::numeric_limits<double>::quiet_NaN();
    double Threshold = std::numeric_limits<double>::quiet_NaN();
    // The probability of a peak this high from a series without rhythm: the chi-square upper tail at the
    // peak's period, or the Lomb–Scargle false-alarm probability.
    double P = std::numeric_limits<double>::quiet_NaN();
    bool Significant = false;
};

struct TPeriodogramResult {
    std::vector<double> Periods;
    std::vector<double> Powers;
    std::vector<double> Thresholds;
    TPeriodogramPeak Peak;
    // The series holds fewer than two whole cycles of the longest trial period: nothing was computed.
    bool TooShort = false;
};

// The period of a significant peak; NaN when the peak is not significant or there is none.
inline double SignificantPeakPeriod(const TPeriodogramResult& result) {
    return result.Peak.Significant ? result.Peak.Period : std::numeric_limits<double>::quiet_NaN();
}
