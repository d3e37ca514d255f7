#pragma once
// The settings of a periodogram in the units a researcher gives them (minutes), their checks, and the
// periodogram of a series' samples computed from them.

#include "analysis/PeriodogramResult.h"
#include "data/ActivityData.h"

#include <string>

enum class TPeriodogramMethod { ChiSquare, LombScargle };

struct TPeriodogramSettings {
    TPeriodogramMethod Method = TPeriodogramMethod::ChiSquare;
    double MinPeriod = 960; // minutes
    double MaxPeriod = 1920;
    // Minutes, a whole multiple of the sampling interval; 0 is the method's default: for chi-square the
    // smallest such bin, for Lomb–Scargle the samples themselves.
    double Bin = 0;
    double Alpha = 0.05;
};

// The smallest whole number of minutes that is a whole multiple of `interval` seconds (5 for 300-s data,
// 16 for 64-s data, 38 for 152-s data); 0 for an interval that is not positive.
int DefaultChiSquareBin(int interval);
// The bin used for data sampled every `interval` seconds, in minutes; 0 for Lomb–Scargle on the samples.
double EffectiveBin(const TPeriodogramSettings& settings, int interval);

// Why the settings cannot be used with data sampled every `interval` seconds, or empty when they can.
std::string PeriodogramSettingsError(const TPeriodogramSettings& settings, int interval);

// The periodogram of a channel of a series' samples (local times, as extracted), sampled every `interval`
// seconds. Settings that PeriodogramSettingsError rejects give an empty result.
TPeriodogramResult ComputePeriodogram(const TActivitySampleArray& samples, int channel, int interval,
                                      const TPeriodogramSettings& settings);
