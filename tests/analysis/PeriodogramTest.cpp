/*
 * Tests the period analyses: the chi-square periodogram's Qp, the Lomb–Scargle powers and
 * false-alarm bounds, and the settings checks and ComputePeriodogram on activity samples. Fast
 * routines (EnrightQp, LombScarglePowers) are compared with the direct formulas LiteralQp and
 * LiteralLombScargle, result grids and peaks with values recomputed here. Significance is checked
 * by false-alarm rates measured over many white-noise trials. The helpers build bins, noise and
 * rhythmic activity from fixed seeds, so each run sees the same data and the statistical checks
 * give the same outcome every time.
 */
#include "analysis/Binning.h"
#include "analysis/ChiSquarePeriodogram.h"
#include "analysis/Distributions.h"
#include "analysis/LombScargle.h"
#include "analysis/PeriodogramSettings.h"
#include "support/LiteralPeriodograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Marks missing bins and values in the inputs built below.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// 2010-01-01 00:00 in seconds since 2000-01-01.
constexpr std::int32_t January2010 = 3653 * 86400;

// Activity with a rhythm of `periodHours` and noise, every `interval` seconds for `days` days from
// 2010-01-01 00:00, the first sample closing the first interval; the samples of the days in `gapDays` are
// left out.
TActivitySampleArray RhythmicSamples(double periodHours, int interval, int days, unsigned seed,
                                     const std::vector<int>& gapDays = {}) {
    // A fixed seed per call makes each series repeatable.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 15);
    TActivitySampleArray samples;
    // Times run from one interval to the end of the last day inclusive, so 5 days at 300 s give
    // 1440 samples.
    for (std::int32_t t = interval; t <= days * 86400; t += interval) {
        // A sample's day is that of its interval's start, so the sample at t = 86400, closing the
        // last interval of day 0, counts as day 0, and each gap day removes exactly 86400/interval
        // samples.
        if (std::find(gapDays.begin(), gapDays.end(), (t - interval) / 86400) != gapDays.end()) {
            continue;
        }
        const double hours = t / 3600.0;
        // The phase comes from t, seconds from the series start; the rhythm swings 60 either side
        // of 100, with noise of standard deviation 15.
        const double value = 100 + 60 * std::cos(2 * std::numbers::pi * hours / periodHours) + noise(random);
        // Rounding and clamping to 0–1000 come before the narrowing, so the value always fits in
        // an int16_t.
        const auto level = static_cast<std::int16_t>(std::clamp(std::lround(value), 0L, 1000L));
        samples.push_back({January2010 + t, level, 0, 0});
    }
    return samples;
}

// The generator is taken by reference so successive calls continue one stream instead of repeating
// the same numbers.
std::vector<double> WhiteNoise(std::size_t count, std::mt19937& random) {
    std::normal_distribution<double> noise(50, 10);
    std::vector<double> values(count);
    for (double& value : values) {
        value = noise(random);
    }
    return values;
}

// Integer-valued bins, as sums of activity counts are, with some missing.
std::vector<double> RandomBins(std::size_t count, double missingShare, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::vector<double> bins(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A sine over 96 bins gives every series the same cyclic shape, 50 to 350 before the
        // random part is added.
        const double daily = 200 + 150 * std::sin(2 * std::numbers::pi * static_cast<double>(i % 96) / 96);
        // The missing draw comes first and the value draw only for present bins; the floor keeps
        // every present bin a whole number.
        bins[i] = uniform(random) < missingShare ? NaN : std::floor(daily + 100 * uniform(random));
    }
    return bins;
}

TEST(ChiSquarePeriodogram, QpEqualsTheLiteralLayout) {
    struct TCase {
        std::string Name;
        std::size_t Bins;
        int Period;
        double MissingShare;
        unsigned Seed;
    };
    // 1000 bins at period 96 hold ten whole rows and 40 bins over; 200 at 100 is exactly two rows;
    // 77 does not match the 96-bin shape of the bins.
    const std::vector<TCase> cases = {
        {"whole rows", 960, 96, 0, 1},
        {"a partial last row left out", 1000, 96, 0, 2},
        {"a period off the rhythm", 2000, 77, 0, 3},
        {"two rows", 200, 100, 0, 4},
        {"missing bins", 1500, 96, 0.1, 5},
        {"many missing bins", 1500, 90, 0.6, 6},
        {"a long series", 30000, 288, 0.02, 7},
    };
    for (const TCase& c : cases) {
        const std::vector<double> bins = RandomBins(c.Bins, c.MissingShare, c.Seed);
        const double expected = LiteralQp(bins, c.Period);
        // The tolerance is relative to the literal value.
        EXPECT_NEAR(EnrightQp(bins, c.Period), expected, 1e-10 * expected) << c.Name;
    }
}

// Without missing bins Qp = K·N·Σ_h (M_h − M)² / Σ_i (X_i − M)², which for a day of hourly bins is N times
// the interdaily stability IS = N·Σ_h (M_h − M)² / (p·Σ_i (X_i − M)²), p = 24.
TEST(ChiSquarePeriodogram, QpAtOneDayOfHourlyBinsIsNTimesInterdailyStability) {
    for (const int days : {2, 7, 30}) {
        // The seed varies with the day count so each length gets its own data.
        const std::vector<double> bins = RandomBins(static_cast<std::size_t>(days) * 24, 0, 10 + days);
        const double n = static_cast<double>(bins.size());
        double mean = 0;
        for (const double bin : bins) {
            mean += bin / n;
        }
        double hourly = 0;
        for (int h = 0; h < 24; ++h) {
            double hourMean = 0;
            for (int day = 0; day < days; ++day) {
                // The mean of hour h over all days, M_h in the formula above.
                hourMean += bins[static_cast<std::size_t>(day * 24 + h)] / days;
            }
            hourly += (hourMean - mean) * (hourMean - mean);
        }
        double total = 0;
        for (const double bin : bins) {
            total += (bin - mean) * (bin - mean);
        }
        const double interdailyStability = n * hourly / (24 * total);
        // Both sides carry the factor n, so the absolute tolerance is scaled by n too.
        EXPECT_NEAR(EnrightQp(bins, 24), n * interdailyStability, 1e-10 * n) << days << " days";
    }
}

TEST(ChiSquarePeriodogram, UndefinedLayoutsAreNaN) {
    const std::vector<double> bins = RandomBins(100, 0, 1);
    // Period 1 leaves one column; 51 fits only one whole row into 100 bins; constant bins have no
    // spread, and all-NaN bins have nothing present.
    EXPECT_TRUE(std::isnan(EnrightQp(bins, 1))) << "one column";
    EXPECT_TRUE(std::isnan(EnrightQp(bins, 51))) << "one row";
    EXPECT_TRUE(std::isnan(EnrightQp(std::vector<double>(100, 7), 10))) << "no spread";
    EXPECT_TRUE(std::isnan(EnrightQp(std::vector<double>(100, NaN), 10))) << "nothing present";
}

TEST(ChiSquarePeriodogram, PeriodsThresholdsAndPeak) {
    const std::vector<double> bins = RandomBins(1000, 0.05, 3);
    // Trial periods run over 80 to 110 bins inclusive, 31 of them, and are reported in bins times
    // 0.25, so from 20 to 27.5.
    const TPeriodogramResult result = ChiSquarePeriodogram(bins, 0.25, 80, 110, 0.01);
    ASSERT_EQ(result.Periods.size(), 31u);
    for (std::size_t i = 0; i < result.Periods.size(); ++i) {
        const int period = 80 + static_cast<int>(i);
        EXPECT_DOUBLE_EQ(result.Periods[i], period * 0.25);
        EXPECT_NEAR(result.Powers[i], LiteralQp(bins, period), 1e-10 * result.Powers[i]);
        // Each threshold is the value where a chi-square with period − 1 degrees of freedom has an
        // upper tail of alpha = 0.01.
        EXPECT_NEAR(ChiSquareUpperTail(result.Thresholds[i], period - 1), 0.01, 1e-12);
    }
    const auto peak = std::max_element(result.Powers.begin(), result.Powers.end());
    const std::size_t index = static_cast<std::size_t>(peak - result.Powers.begin());
    // The 96-bin shape of RandomBins times 0.25 gives the peak of 24, and its P uses 96 − 1 = 95
    // degrees of freedom.
    EXPECT_EQ(result.Peak.Period, 24) << "the bins' 96-bin rhythm";
    EXPECT_EQ(result.Peak.Power, *peak);
    EXPECT_EQ(result.Peak.Threshold, result.Thresholds[index]);
    EXPECT_DOUBLE_EQ(result.Peak.P, ChiSquareUpperTail(*peak, 95));
    EXPECT_TRUE(result.Peak.Significant);
    // SignificantPeakPeriod returns the peak's period when that peak is significant.
    EXPECT_EQ(SignificantPeakPeriod(result), 24);
}

TEST(ChiSquarePeriodogram, FewerThanTwoCyclesOfTheLongestPeriodGiveNothing) {
    const std::vector<double> bins = RandomBins(219, 0, 1);
    // Two cycles of 110 need 220 bins but there are 219, so the result is TooShort; at 109 two
    // cycles need 218, and periods 20 to 109 give 90 entries.
    EXPECT_TRUE(ChiSquarePeriodogram(bins, 1, 20, 110, 0.05).TooShort);
    const TPeriodogramResult enough = ChiSquarePeriodogram(bins, 1, 20, 109, 0.05);
    EXPECT_FALSE(enough.TooShort);
    EXPECT_EQ(enough.Periods.size(), 90u);
    // A too-short result gives NaN as its significant peak period.
    EXPECT_TRUE(std::isnan(SignificantPeakPeriod(ChiSquarePeriodogram(bins, 1, 20, 110, 0.05))));
}

// A series without rhythm exceeds the threshold at a trial period about as often as alpha says: Qp follows
// chi-square with P − 1 degrees of freedom.
TEST(ChiSquarePeriodogram, WhiteNoiseExceedsTheThresholdAtAlpha) {
    struct TCase {
        double Alpha;
        int Period;
        unsigned Seed;
    };
    const std::vector<TCase> cases = {{0.05, 24, 1}, {0.05, 97, 2}, {0.2, 48, 3}, {0.01, 30, 4}};
    constexpr int Trials = 1000;
    for (const TCase& c : cases) {
        std::mt19937 random(c.Seed);
        int exceeded = 0;
        for (int trial = 0; trial < Trials; ++trial) {
            // Each trial holds 20 rows of the single trial period, with fresh noise from the
            // continuing generator.
            const std::vector<double> bins = WhiteNoise(static_cast<std::size_t>(c.Period) * 20, random);
            const TPeriodogramResult result = ChiSquarePeriodogram(bins, 1, c.Period, c.Period, c.Alpha);
            exceeded += result.Peak.Significant;
        }
        // The binomial standard deviation of the observed rate: for alpha 0.05 and 1000 trials it
        // is about 0.0069, so the rate must lie between about 0.022 and 0.078.
        const double spread = std::sqrt(c.Alpha * (1 - c.Alpha) / Trials);
        EXPECT_NEAR(static_cast<double>(exceeded) / Trials, c.Alpha, 4 * spread)
            << c.Alpha << " " << c.Period;
    }
}

TEST(LombScargle, PowersEqualTheLiteralEquation) {
    struct TCase {
        std::string Name;
        int Points;
        bool Even; // every 0.25 h, else at random times
        double Offset;
        int Frequencies;
        bool Shuffled = false; // the points not in the order of their times
    };
    // More points than a tile and more frequencies than run between two fresh starts of the phasors. Even
    // times mirror each other about the middle, and are summed in pairs.
    const std::vector<TCase> cases = {
        {"a few points", 5, false, 0, 10},
        {"less than a vector", 7, true, 0, 50},
        {"tiles and a ragged end", 1001, false, 0, 700},
        {"even times", 2000, true, 0, 1300},
        {"even times out of order", 901, true, 0, 200, true},
        {"a large mean", 600, false, 5000, 300},
    };
    for (const TCase& c : cases) {
        std::mt19937 random(static_cast<unsigned>(c.Points));
        std::uniform_real_distribution<double> uniform(0, 1);
        std::vector<double> times(static_cast<std::size_t>(c.Points));
        std::vector<double> values(times.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Times start at 87000; even ones are 0.25 apart, the others uniform over 500.
            times[i] = 87000 + (c.Even ? 0.25 * static_cast<double>(i) : 500 * uniform(random));
            // The values carry a cosine of period 24.3, uniform noise of width 20 and the case's
            // offset.
            values[i] =
                c.Offset + 30 * std::cos(2 * std::numbers::pi * times[i] / 24.3) + 20 * uniform(random);
        }
        // Times and values are permuted by the same order, so each value stays with its time.
        if (c.Shuffled) {
            std::vector<std::size_t> order(times.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            std::shuffle(order.begin(), order.end(), random);
            const std::vector<double> sortedTimes = times;
            const std::vector<double> sortedValues = values;
            for (std::size_t i = 0; i < order.size(); ++i) {
                times[i] = sortedTimes[order[i]];
                values[i] = sortedValues[order[i]];
            }
        }
        // Frequencies are first + k·step; 700 of them reach 1/40 + 699/4000 = 0.19975.
        const double first = 1.0 / 40;
        const double step = 1.0 / 4000;
        std::vector<double> powers;
        LombScarglePowers(times, values, first, step, c.Frequencies, powers);
        ASSERT_EQ(powers.size(), static_cast<std::size_t>(c.Frequencies)) << c.Name;
        double largestError = 0;
        for (int k = 0; k < c.Frequencies; ++k) {
            const double expected = LiteralLombScargle(times, values, first + k * step);
            largestError = std::max(largestError, std::abs(powers[static_cast<std::size_t>(k)] - expected));
        }
        // Only the largest absolute error over all frequencies must stay under 1e-10.
        EXPECT_LT(largestError, 1e-10) << c.Name;
    }
}

TEST(LombScargle, MissingValuesAndUndefinedFits) {
    std::mt19937 random(5);
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        times.push_back(i * 0.5);
    }
    std::vector<double> values = WhiteNoise(times.size(), random);
    std::vector<double> powers;
    std::vector<double> withGaps = values;
    std::vector<double> keptTimes;
    std::vector<double> keptValues;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Every seventh point from index 3, and the block 100 to 149, become NaN; the kept vectors
        // hold the rest.
        if (i % 7 == 3 || (i >= 100 && i < 150)) {
            withGaps[i] = NaN;
        } else {
            keptTimes.push_back(times[i]);
            keptValues.push_back(values[i]);
        }
    }
    // The powers with NaN values must equal the literal powers of the kept points alone, so a
    // missing value drops its time too.
    LombScarglePowers(times, withGaps, 0.02, 0.001, 40, powers);
    for (int k = 0; k < 40; ++k) {
        EXPECT_NEAR(powers[static_cast<std::size_t>(k)],
                    LiteralLombScargle(keptTimes, keptValues, 0.02 + k * 0.001), 1e-12);
    }
    // Three points, constant values or a single repeated time each leave every power NaN.
    LombScarglePowers(std::span(times).first(3), std::span(values).first(3), 0.02, 0.001, 4, powers);
    EXPECT_TRUE(std::all_of(powers.begin(), powers.end(), [](double p) { return std::isnan(p); }))
        << "3 points";
    LombScarglePowers(times, std::vector<double>(times.size(), 4), 0.02, 0.001, 4, powers);
    EXPECT_TRUE(std::all_of(powers.begin(), powers.end(), [](double p) { return std::isnan(p); }))
        << "constant";
    LombScarglePowers(std::vector<double>(10, 2.0), std::span(values).first(10), 0.02, 0.001, 4, powers);
    EXPECT_TRUE(std::all_of(powers.begin(), powers.end(), [](double p) { return std::isnan(p); }))
        << "one time";
}

// FAP(z) = (1 − z)^((N−3)/2) + γ_H·W·(1 − z)^((N−4)/2)·√(N_H·z/2), N_H = N − 1,
// γ_H = √(2/N_H)·Γ(N_H/2)/Γ((N_H−1)/2), W = bandwidth·√(4π·D_t), capped at 1.
TEST(LombScargle, FalseAlarmProbabilityIsBaluevsBound) {
    struct TCase {
        double Power;
        int N;
        double Bandwidth;
        double TimeVariance;
    };
    const std::vector<TCase> cases = {
        {0.3, 20, 0.03, 2000}, {0.5, 50, 0.1, 100}, {0.05, 150, 0.0625, 50000},
        {0.9, 10, 1, 10},      {0, 30, 0.2, 300},   {1, 40, 0.2, 300},
    };
    for (const TCase& c : cases) {
        // nh is N_H; gamma and w follow the formula above using std::tgamma.
        const double nh = c.N - 1;
        const double gamma = std::sqrt(2 / nh) * std::tgamma(nh / 2) / std::tgamma((nh - 1) / 2);
        const double w = c.Bandwidth * std::sqrt(4 * std::numbers::pi * c.TimeVariance);
        // At power 0 the sum is 1 + 0 = 1, and at power 1 both terms vanish, giving 0.
        const double expected = std::min(1.0, std::pow(1 - c.Power, (c.N - 3) / 2.0) +
                                                  gamma * w * std::pow(1 - c.Power, (c.N - 4) / 2.0) *
                                                      std::sqrt(nh * c.Power / 2));
        // The tolerance is relative with a floor of 1e-3, so a probability of 0 gets an absolute
        // limit of 1e-15.
        EXPECT_NEAR(BaluevFalseAlarmProbability(c.Power, c.N, c.Bandwidth, c.TimeVariance), expected,
                    1e-12 * std::max(expected, 1e-3))
            << c.Power << " " << c.N;
    }
    // Three points and a power above 1 both give NaN.
    EXPECT_TRUE(std::isnan(BaluevFalseAlarmProbability(0.5, 3, 0.1, 100)));
    EXPECT_TRUE(std::isnan(BaluevFalseAlarmProbability(1.5, 30, 0.1, 100)));
}

TEST(LombScargle, FalseAlarmLevelInvertsTheProbability) {
    for (const int n : {5, 40, 1000, 105000}) {
        for (const double alpha : {0.001, 0.05, 0.5, 0.99}) {
            // A level is a power, so it must lie strictly inside (0, 1) for every n and alpha.
            const double level = BaluevFalseAlarmLevel(alpha, n, 0.03125, 7e6);
            ASSERT_TRUE(level > 0 && level < 1) << n << " " << alpha;
            // With few points the level lies so close to 1 that a rounding of the power moves the probability
            // by about n·ε / (1 − power) of itself.
            const double tolerance = alpha * (1e-9 + n * 2.3e-16 / (1 - level));
            EXPECT_NEAR(BaluevFalseAlarmProbability(level, n, 0.03125, 7e6), alpha, tolerance)
                << n << " " << alpha;
        }
    }
    // Alpha of 0, 1, below 0 or NaN gives no level.
    for (const double alpha : {0.0, 1.0, -0.1, NaN}) {
        EXPECT_TRUE(std::isnan(BaluevFalseAlarmLevel(alpha, 100, 0.1, 100))) << alpha;
    }
}

// Without a rhythm the peak over the band exceeds the false-alarm level at most about as often as alpha
// says: the bound is close for small alpha.
TEST(LombScargle, WhiteNoisePeaksExceedTheLevelAtAboutAlpha) {
    struct TCase {
        double Alpha;
        unsigned Seed;
    };
    const std::vector<TCase> cases = {{0.05, 1}, {0.2, 2}};
    constexpr int Trials = 400;
    for (const TCase& c : cases) {
        std::mt19937 random(c.Seed);
        // Times are uniform over 720, the same span passed to the periodogram with the period band
        // 8 to 32.
        std::uniform_real_distribution<double> uniform(0, 720);
        int exceeded = 0;
        for (int trial = 0; trial < Trials; ++trial) {
            std::vector<double> times(200);
            for (double& t : times) {
                t = uniform(random);
            }
            const std::vector<double> values = WhiteNoise(times.size(), random);
            // Peak.Significant adds 0 or 1 to the count.
            exceeded += LombScarglePeriodogram(times, values, 8, 32, 720, c.Alpha).Peak.Significant;
        }
        const double rate = static_cast<double>(exceeded) / Trials;
        const double spread = std::sqrt(c.Alpha * (1 - c.Alpha) / Trials);
        EXPECT_LT(rate, c.Alpha + 3 * spread) << c.Alpha;
        // The lower limit asks only for half of alpha; for alpha 0.2 and 400 trials the spread is
        // 0.02, so the rate must lie between 0.04 and 0.26.
        EXPECT_GT(rate, c.Alpha / 2 - 3 * spread) << c.Alpha;
    }
}

TEST(LombScargle, GridThresholdsAndPeak) {
    std::mt19937 random(9);
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        // Times are 0.25 apart with up to 0.1 of jitter.
        times.push_back(i * 0.25 + 0.1 * std::uniform_real_distribution<double>(0, 1)(random));
    }
    std::vector<double> values = WhiteNoise(times.size(), random);
    for (std::size_t i = 0; i < times.size(); ++i) {
        // A sine of period 20 and amplitude 8 is added to the white noise.
        values[i] += 8 * std::sin(2 * std::numbers::pi * times[i] / 20);
    }
    const double span = 500;
    const TPeriodogramResult result = LombScarglePeriodogram(times, values, 16, 32, span, 0.05);
    // 1/32 to 1/16 in steps of 1/2500.
    ASSERT_EQ(result.Periods.size(), 79u);
    EXPECT_DOUBLE_EQ(result.Periods.back(), 32);
    EXPECT_TRUE(std::is_sorted(result.Periods.begin(), result.Periods.end()));
    double variance = 0;
    double mean = 0;
    for (const double t : times) {
        // Population mean and variance of the times, dividing by 2000.
        mean += t / 2000;
    }
    for (const double t : times) {
        variance += (t - mean) * (t - mean) / 2000;
    }
    // The bandwidth 1/16 − 1/32 equals the 1/32 passed to the probability below.
    const double level = BaluevFalseAlarmLevel(0.05, 2000, 1.0 / 16 - 1.0 / 32, variance);
    for (std::size_t i = 0; i < result.Periods.size(); ++i) {
        EXPECT_NEAR(result.Powers[i], LiteralLombScargle(times, values, 1 / result.Periods[i]), 1e-10);
        // Each entry of the grid must equal the single level computed above.
        EXPECT_NEAR(result.Thresholds[i], level, 1e-12);
    }
    // 1/5000 is half of the 1/2500 step.
    EXPECT_NEAR(1 / result.Peak.Period, 1.0 / 20, 1.0 / 5000) << "within half a step of the rhythm";
    EXPECT_NEAR(result.Peak.P, BaluevFalseAlarmProbability(result.Peak.Power, 2000, 1.0 / 32, variance),
                1e-15);
    EXPECT_TRUE(result.Peak.Significant);
    // A span of 63.9 is just under two cycles of the longest period, 32.
    EXPECT_TRUE(LombScarglePeriodogram(times, values, 16, 32, 63.9, 0.05).TooShort);
}

TEST(PeriodogramSettings, DefaultBinIsTheSmallestWholeMinuteMultipleOfTheInterval) {
    // For 64 s the smallest multiple that is whole minutes is 960 s, 16 minutes; 152 s gives 2280
    // s, 38 minutes; 0 gives 0.
    const std::vector<std::pair<int, int>> cases = {{300, 5}, {64, 16}, {152, 38},  {60, 1},
                                                    {1, 1},   {90, 3},  {3600, 60}, {0, 0}};
    for (const auto& [interval, bin] : cases) {
        EXPECT_EQ(DefaultChiSquareBin(interval), bin) << interval;
    }
    TPeriodogramSettings settings;
    // With default settings the effective bin is DefaultChiSquareBin's 16; under Lomb–Scargle it
    // is 0.
    EXPECT_EQ(EffectiveBin(settings, 64), 16);
    settings.Method = TPeriodogramMethod::LombScargle;
    EXPECT_EQ(EffectiveBin(settings, 64), 0) << "the samples themselves";
}

TEST(PeriodogramSettings, BadSettingsAreRejected) {
    struct TCase {
        std::string Name;
        TPeriodogramMethod Method;
        double MinPeriod, MaxPeriod, Bin, Alpha;
        int Interval;
        bool Valid;
    };
    constexpr auto Chi = TPeriodogramMethod::ChiSquare;
    constexpr auto Ls = TPeriodogramMethod::LombScargle;
    // A bin of 0 asks for the default. At bin 5 the smallest allowed minimum is 10, twice the bin,
    // so 9 fails; 9 also fails under Lomb–Scargle at 300 s, where two samples span 10; 961 to 964
    // holds no multiple of 5.
    const std::vector<TCase> cases = {
        {"defaults", Chi, 960, 1920, 0, 0.05, 300, true},
        {"Lomb–Scargle defaults", Ls, 960, 1920, 0, 0.05, 64, true},
        {"Lomb–Scargle on bins", Ls, 960, 1920, 16, 0.05, 64, true},
        {"minimum equal to maximum", Chi, 960, 960, 0, 0.05, 300, false},
        {"minimum above maximum", Ls, 1500, 1000, 0, 0.05, 300, false},
        {"minimum of two bins", Chi, 10, 1920, 5, 0.05, 300, true},
        {"minimum under two bins", Chi, 9, 1920, 5, 0.05, 300, false},
        {"minimum under two samples", Ls, 9, 1920, 0, 0.05, 300, false},
        {"bin not whole minutes", Chi, 960, 1920, 7.5, 0.05, 300, false},
        {"bin not a multiple of the interval", Chi, 960, 1920, 7, 0.05, 300, false},
        {"negative bin", Chi, 960, 1920, -5, 0.05, 300, false},
        {"no whole bin in the range", Chi, 961, 964, 5, 0.05, 300, false},
        {"alpha 0", Chi, 960, 1920, 0, 0, 300, false},
        {"alpha 1", Chi, 960, 1920, 0, 1, 300, false},
        {"alpha NaN", Chi, 960, 1920, 0, NaN, 300, false},
        {"minimum NaN", Chi, NaN, 1920, 0, 0.05, 300, false},
        {"no interval", Chi, 960, 1920, 0, 0.05, 0, false},
    };
    const TActivitySampleArray samples = RhythmicSamples(24, 300, 5, 1);
    for (const TCase& c : cases) {
        TPeriodogramSettings settings;
        settings.Method = c.Method;
        settings.MinPeriod = c.MinPeriod;
        settings.MaxPeriod = c.MaxPeriod;
        settings.Bin = c.Bin;
        settings.Alpha = c.Alpha;
        // An empty error string means the settings are accepted.
        EXPECT_EQ(PeriodogramSettingsError(settings, c.Interval).empty(), c.Valid) << c.Name;
        if (!c.Valid) {
            // Rejected settings give empty periods without TooShort, so bad settings and short
            // data can be told apart.
            const TPeriodogramResult result = ComputePeriodogram(samples, 0, c.Interval, settings);
            EXPECT_TRUE(result.Periods.empty() && !result.TooShort) << c.Name;
        }
    }
}

TEST(PeriodogramSettings, A24AndAHalfHourRhythmIsFoundAt24AndAHalfHours) {
    // 20 days of a 24.5-hour rhythm at 300 s, with days 6 and 11 left out.
    const TActivitySampleArray samples = RhythmicSamples(24.5, 300, 20, 7, {6, 11});
    TPeriodogramSettings settings;
    const TPeriodogramResult chi = ComputePeriodogram(samples, 0, 300, settings);
    // 193 is 384 − 192 + 1, 5-minute bins from 960 to 1920 minutes; 24.5 hours is exactly 294
    // bins.
    ASSERT_EQ(chi.Periods.size(), 193u);
    EXPECT_DOUBLE_EQ(chi.Peak.Period, 24.5);
    EXPECT_TRUE(chi.Peak.Significant);
    EXPECT_LT(chi.Peak.P, 1e-12);
    settings.Method = TPeriodogramMethod::LombScargle;
    // Lomb–Scargle runs on the raw samples (bin 0) and on 15-minute bins.
    for (const double bin : {0.0, 15.0}) {
        settings.Bin = bin;
        const TPeriodogramResult ls = ComputePeriodogram(samples, 0, 300, settings);
        const double span = (samples.back().Time - samples.front().Time) / 3600.0;
        // The tolerance in frequency is a tenth of the inverse span.
        EXPECT_NEAR(1 / ls.Peak.Period, 1 / 24.5, 1 / (10 * span)) << bin;
        EXPECT_TRUE(ls.Peak.Significant) << bin;
    }
}

// Days without samples become missing bins; what is left still shows the rhythm, and the powers equal the
// one-way layout of the bins present.
TEST(PeriodogramSettings, GapsBecomeMissingBins) {
    const TActivitySampleArray samples = RhythmicSamples(25, 300, 12, 3, {4, 5});
    // 1800-second bins give 48 a day, 576 over 12 days, and only days 4 and 5, bins 192 to 287,
    // are missing.
    const TClockBins bins = ClockBins(samples, 0, 300, 1800);
    ASSERT_EQ(bins.Sums.size(), 12u * 48);
    for (std::size_t i = 0; i < bins.Sums.size(); ++i) {
        EXPECT_EQ(std::isnan(bins.Sums[i]), i >= 4 * 48 && i < 6 * 48) << i;
    }
    TPeriodogramSettings settings;
    settings.Bin = 30;
    settings.MinPeriod = 1200;
    settings.MaxPeriod = 1800;
    const TPeriodogramResult result = ComputePeriodogram(samples, 0, 300, settings);
    // 30-minute bins over 1200 to 1800 minutes give 40 to 60 bins, 21 periods, each compared with
    // LiteralQp on the bins including their NaNs.
    ASSERT_EQ(result.Periods.size(), 21u);
    for (std::size_t i = 0; i < result.Periods.size(); ++i) {
        const double expected = LiteralQp(bins.Sums, 40 + static_cast<int>(i));
        EXPECT_NEAR(result.Powers[i], expected, 1e-10 * expected);
    }
    // 25 hours is 50 bins of 30 minutes.
    EXPECT_EQ(result.Peak.Period, 25);
    // 8700 minutes is 290 bins, and two cycles would need 580 of the 576 bins.
    settings.MaxPeriod = 8700;
    EXPECT_TRUE(ComputePeriodogram(samples, 0, 300, settings).TooShort);
    // No samples at all also gives TooShort.
    EXPECT_TRUE(ComputePeriodogram(TActivitySampleArray(), 0, 300, settings).TooShort);
}

} // namespace
