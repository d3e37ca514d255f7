/*
 * Checks periodogram settings against a sampling interval and computes a periodogram from them.
 * EffectiveBin turns a bin of 0 into the chi-square default. PeriodogramSettingsError checks
 * alpha, then the interval, the bin, and the period range, and returns the first failure.
 * ComputePeriodogram runs that check again, then either sums the channel into clock bins for
 * chi-square, with trial periods as whole bin counts, or gives Lomb–Scargle the raw samples or the
 * bin midpoints, in hours.
 */
#include "analysis/PeriodogramSettings.h"

#include "analysis/Binning.h"
#include "analysis/ChiSquarePeriodogram.h"
#include "analysis/LombScargle.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Trial periods are whole bins; a bound that is a whole number of bins by the arithmetic stays in.
int FirstWholeBins(double minutes, double bin) {
    // Subtracting 1e-9 absorbs rounding, so a quotient computed as 192.0000000001 still gives 192
    // bins rather than 193.
    return static_cast<int>(std::ceil(minutes / bin - 1e-9));
}

int LastWholeBins(double minutes, double bin) {
    // Adding 1e-9 keeps a quotient computed as 191.9999999999 at 192.
    return static_cast<int>(std::floor(minutes / bin + 1e-9));
}

std::string MinutesText(double minutes) {
    return std::to_string(static_cast<long long>(std::llround(minutes)));
}

} // namespace

// The least common multiple of the interval and 60 s, in minutes: for 90 s it is 180 s, so 3
// minutes.
int DefaultChiSquareBin(int interval) {
    return interval > 0 ? std::lcm(interval, 60) / 60 : 0;
}

double EffectiveBin(const TPeriodogramSettings& settings, int interval) {
    // Lomb–Scargle keeps a bin of 0, meaning the samples themselves; only chi-square falls back to
    // the default.
    if (settings.Bin != 0 || settings.Method == TPeriodogramMethod::LombScargle) {
        return settings.Bin;
    }
    return DefaultChiSquareBin(interval);
}

std::string PeriodogramSettingsError(const TPeriodogramSettings& settings, int interval) {
    if (!(settings.Alpha > 0 && settings.Alpha < 1)) {
        return "The significance level alpha must lie between 0 and 1.";
    }
    if (interval <= 0) {
        return "The series has no sampling interval.";
    }
    const double bin = EffectiveBin(settings, interval);
    // The negated comparisons also reject NaN, and the 1e6 cap keeps bin · 60 within int range for
    // binSeconds.
    if (!(bin >= 0) || bin != std::floor(bin) || bin > 1e6) {
        return "The bin must be a whole number of minutes.";
    }
    // The bin in seconds must hold whole intervals: a 5-minute bin passes with 300-s data (300 %
    // 300 = 0) and fails with 64-s data (300 % 64 = 44).
    if (static_cast<long long>(bin) * 60 % interval != 0) {
        return "A bin of " + MinutesText(bin) +
               " minutes is not a whole multiple of the sampling interval (" + std::to_string(interval) +
               " s).";
    }
    if (!(settings.MinPeriod < settings.MaxPeriod)) {
        return "The minimum period must be shorter than the maximum period.";
    }
    // Without a bin the finest step is one sampling interval, in minutes.
    const double unit = bin > 0 ? bin : interval / 60.0;
    if (!(settings.MinPeriod >= 2 * unit)) {
        return bin > 0 ? "The minimum period must be at least two bins (" + MinutesText(2 * bin) +
                             " minutes) long."
                       : "The minimum period must be at least two sampling intervals (" +
                             std::to_string(2 * interval) + " s) long.";
    }
    // For chi-square at least one whole-bin trial period must fit: a 16-minute bin with periods
    // 961 to 970 gives first 61 and last 60, so it is rejected.
    if (bin > 0 && settings.Method == TPeriodogramMethod::ChiSquare &&
        FirstWholeBins(settings.MinPeriod, bin) > LastWholeBins(settings.MaxPeriod, bin)) {
        return "No whole number of bins lies between the minimum and the maximum period.";
    }
    return {};
}

TPeriodogramResult ComputePeriodogram(const TActivitySampleArray& samples, int channel, int interval,
                                      const TPeriodogramSettings& settings) {
    // Rejected settings give a default result: empty vectors, a NaN peak, and TooShort false.
    if (!PeriodogramSettingsError(settings, interval).empty()) {
        return {};
    }
    const double bin = EffectiveBin(settings, interval);
    const int binSeconds = static_cast<int>(bin) * 60;
    if (settings.Method == TPeriodogramMethod::ChiSquare) {
        const TClockBins bins = ClockBins(samples, channel, interval, binSeconds);
        return ChiSquarePeriodogram(bins.Sums, bin / 60, FirstWholeBins(settings.MinPeriod, bin),
                                    LastWholeBins(settings.MaxPeriod, bin), settings.Alpha);
    }
    // The hours between the first and last sample stamps, given to Lomb–Scargle alongside the
    // times.
    const double span = samples.empty() ? 0 : (samples.back().Time - samples.front().Time) / 3600.0;
    std::vector<double> times;
    std::vector<double> values;
    if (bin == 0) {
        for (const TActivitySample& sample : samples) {
            times.push_back(sample.Time / 3600.0);
            values.push_back(sample.Value(channel));
        }
    } else {
        // A bin stands at its middle.
        const TClockBins bins = ClockBins(samples, channel, interval, binSeconds);
        for (std::size_t i = 0; i < bins.Sums.size(); ++i) {
            // Empty bins are left out, so the times need not be evenly spaced.
            if (!std::isnan(bins.Sums[i])) {
                times.push_back(
                    (static_cast<double>(bins.Origin) + (static_cast<double>(i) + 0.5) * binSeconds) /
                    3600.0);
                values.push_back(bins.Sums[i]);
            }
        }
    }
    // Periods go from minutes to hours, like the times.
    return LombScarglePeriodogram(times, values, settings.MinPeriod / 60, settings.MaxPeriod / 60, span,
                                  settings.Alpha);
}
