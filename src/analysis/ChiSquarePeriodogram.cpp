/*
 * Computes Enright's Qp for one trial period or for a range of them. A TQpLayout is built once
 * from the bins: it centres the values on the mean of the bins present, marks missing bins with 0
 * and 1 flags, and keeps prefix sums of squares and of missing counts, so that each Qp call only
 * has to sum its columns. ChiSquarePeriodogram walks the periods from minPeriod to maxPeriod on
 * that one layout, pairs each Qp with its chi-square threshold, and keeps the largest as the peak,
 * whose p is computed once after the loop.
 */
#include "analysis/ChiSquarePeriodogram.h"

#include "analysis/Distributions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The bins prepared once for any number of trial periods. Values are taken relative to the mean of the bins
// present, which keeps the differences of sums of squares below from cancelling; prefix sums give every
// layout's totals at once, so that a trial period costs one pass over its bins for the column sums.
class TQpLayout {
public:
    // With no bin present the shift is 0 and every value stays 0; PrefixMissing then equals the
    // bin count, n comes out 0, and every Qp is NaN.
    explicit TQpLayout(std::span<const double> bins) : Count(bins.size()) {
        double sum = 0;
        std::size_t present = 0;
        for (const double bin : bins) {
            if (!std::isnan(bin)) {
                sum += bin;
                ++present;
            }
        }
        const double shift = present > 0 ? sum / static_cast<double>(present) : 0;
        Values.resize(Count);
        Present.resize(Count);
        PrefixSquares.resize(Count + 1);
        PrefixMissing.resize(Count + 1);
        for (std::size_t i = 0; i < Count; ++i) {
            const bool here = !std::isnan(bins[i]);
            Values[i] = here ? bins[i] - shift : 0;
            Present[i] = here ? 1 : 0;
            // PrefixSquares[k] is the sum of squared centred values of the first k bins, with
            // missing bins adding 0, so the total over the bins a period uses is a single lookup.
            PrefixSquares[i + 1] = PrefixSquares[i] + Values[i] * Values[i];
            PrefixMissing[i + 1] = PrefixMissing[i] + (here ? 0 : 1);
        }
    }

    // Only the first rows·period bins are used and the remainder is dropped: 50 bins at period 24
    // give 2 rows and use 48 bins.
    double Qp(int period) {
        if (period < 2) {
            return NaN;
        }
        const std::size_t columns = static_cast<std::size_t>(period);
        const std::size_t rows = Count / columns;
        if (rows < 2) {
            return NaN;
        }
        const std::size_t used = rows * columns;
        ColumnSums.assign(columns, 0);
        // Without a missing bin among those used, every column holds exactly rows values, so
        // Present need not be read.
        const bool complete = PrefixMissing[used] == 0;
        if (complete) {
            for (std::size_t row = 0; row < rows; ++row) {
                const double* values = Values.data() + row * columns;
                for (std::size_t h = 0; h < columns; ++h) {
                    ColumnSums[h] += values[h];
                }
            }
        } else {
            ColumnCounts.assign(columns, 0);
            for (std::size_t row = 0; row < rows; ++row) {
                const double* values = Values.data() + row * columns;
                const double* present = Present.data() + row * columns;
                for (std::size_t h = 0; h < columns; ++h) {
                    ColumnSums[h] += values[h];
                    ColumnCounts[h] += present[h];
                }
            }
        }
        const double n = static_cast<double>(used - PrefixMissing[used]);
        double total = 0;
        double columnSquares = 0;
        for (std::size_t h = 0; h < columns; ++h) {
            const double count = complete ? static_cast<double>(rows) : ColumnCounts[h];
            total += ColumnSums[h];
            if (count > 0) {
                columnSquares += ColumnSums[h] * ColumnSums[h] / count;
            }
        }
        if (n < 2) {
            return NaN;
        }
        // correction is n times the squared mean of the used bins. The centring used the mean of
        // all present bins, so total need not be 0. between cannot be negative in exact
        // arithmetic, so a negative value from rounding is clamped to 0.
        const double correction = total * total / n;
        const double between = std::max(0.0, columnSquares - correction);
        const double squares = PrefixSquares[used] - correction;
        // The negated test also rejects NaN; bins that are all equal give squares 0 and no Qp.
        if (!(squares > 0)) {
            return NaN;
        }
        // A noiseless rhythm puts all variance between the columns, so Qp equals n: 48 complete
        // bins at period 24 give 48.
        return n * between / squares;
    }

private:
    std::size_t Count;
    std::vector<double> Values;
    // 1 or 0, as doubles, so that the column counts add up in the same loop as the sums.
    std::vector<double> Present;
    std::vector<double> PrefixSquares;
    std::vector<std::size_t> PrefixMissing;
    std::vector<double> ColumnSums;
    std::vector<double> ColumnCounts;
};

} // namespace

double EnrightQp(std::span<const double> bins, int period) {
    return TQpLayout(bins).Qp(period);
}

TPeriodogramResult ChiSquarePeriodogram(std::span<const double> bins, double binHours, int minPeriod,
                                        int maxPeriod, double alpha) {
    TPeriodogramResult result;
    // An unusable period range returns the default result without TooShort set.
    if (minPeriod < 2 || maxPeriod < minPeriod) {
        return result;
    }
    // Even the longest period needs two full rows.
    if (bins.size() < 2 * static_cast<std::size_t>(maxPeriod)) {
        result.TooShort = true;
        return result;
    }
    TQpLayout layout(bins);
    int peakPeriod = 0;
    for (int period = minPeriod; period <= maxPeriod; ++period) {
        const double power = layout.Qp(period);
        // Periods are stored in hours, so period 24 with binHours 0.5 is recorded as 12. The
        // threshold's P − 1 degrees of freedom make it rise with the period.
        const double threshold = ChiSquareQuantile(1 - alpha, period - 1);
        result.Periods.push_back(period * binHours);
        result.Powers.push_back(power);
        result.Thresholds.push_back(threshold);
        // A comparison with NaN is false, so while the peak is still NaN only the second clause
        // lets the first real power in. Ties keep the shorter period.
        if (power > result.Peak.Power || (std::isnan(result.Peak.Power) && !std::isnan(power))) {
            result.Peak.Period = period * binHours;
            result.Peak.Power = power;
            result.Peak.Threshold = threshold;
            peakPeriod = period;
        }
    }
    // When every Qp was NaN, peakPeriod stays 0 and the peak's P and Significant are left
    // untouched.
    if (peakPeriod > 0) {
        result.Peak.P = ChiSquareUpperTail(result.Peak.Power, peakPeriod - 1);
        result.Peak.Significant = result.Peak.Power > result.Peak.Threshold;
    }
    return result;
}
