#include "analysis/RhythmAnalysis.h"
#include "support/LiteralSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Evenly spaced values with a daily cosine of the given amplitude, its 12-hour harmonic of half that, and
// uniform noise in [0, noise).
std::vector<double> DailyRhythm(int days, int interval, double amplitude, double noise, unsigned seed = 1) {
    std::mt19937 random(seed);
    const int count = days * 86400 / interval;
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double phase = 2 * std::numbers::pi * (k * interval % 86400) / 86400.0;
        values[k] = 50 + amplitude * (std::cos(phase) + 0.5 * std::cos(2 * phase)) +
                    noise * static_cast<double>(random()) / 4294967296.0;
    }
    return values;
}

TEST(RhythmAnalysis, BinsSumTheirSamples) {
    struct TCase {
        int Interval;
        int Count;
        std::size_t Bins;
    };
    for (const TCase& c :
         std::vector<TCase>{{300, 288, 48}, {600, 144, 48}, {420, 100, 23}, {64, 1000, 35}}) {
        std::vector<double> values(static_cast<std::size_t>(c.Count));
        std::iota(values.begin(), values.end(), 1.0);
        const std::vector<double> bins = SumIntoBins(values, c.Interval);
        ASSERT_EQ(bins.size(), c.Bins) << c.Interval;
        // The covered time holds whole samples plus the share of the one straddling the end.
        const double covered = static_cast<double>(c.Bins) * RhythmBinSeconds / c.Interval;
        const int whole = static_cast<int>(covered);
        const double expected = whole * (whole + 1) / 2.0 + (covered - whole) * (whole + 1);
        EXPECT_NEAR(std::accumulate(bins.begin(), bins.end(), 0.0), expected, 1e-9) << c.Interval;
    }
    const std::vector<double> six = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(SumIntoBins(six, 300), (std::vector<double>{21, 57}));
    // 420 s: the fifth sample covers 1680 … 2100 s, 120 s of it in the first bin.
    const std::vector<double> ones(9, 1.0);
    const std::vector<double> straddled = SumIntoBins(ones, 420);
    ASSERT_EQ(straddled.size(), 2u);
    EXPECT_NEAR(straddled[0], 1800.0 / 420, 1e-12);
    const std::vector<double> gap = {1, 2, NAN, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<double> gapBins = SumIntoBins(gap, 300);
    EXPECT_TRUE(std::isnan(gapBins[0]));
    EXPECT_EQ(gapBins[1], 57);
}

// The classical critical values of Fisher's g at the 5 % level for m harmonics.
TEST(RhythmAnalysis, FisherCriticalValues) {
    struct TCase {
        int Harmonics;
        double Critical;
    };
    for (const TCase& c : std::vector<TCase>{{5, 0.6838}, {10, 0.4450}, {20, 0.2704}, {50, 0.1313}}) {
        EXPECT_TRUE(FisherSignificant(c.Critical + 1e-4, c.Harmonics)) << c.Harmonics;
        EXPECT_FALSE(FisherSignificant(c.Critical - 1e-4, c.Harmonics)) << c.Harmonics;
    }
}

// With many harmonics the alternating sum cancelled into huge values read as significant, or overflowed:
// the decision must fall exactly once as g falls, whatever the number of harmonics.
TEST(RhythmAnalysis, FisherDecisionIsMonotone) {
    for (const int harmonics : {2, 168, 500, 1030, 5000, 100000}) {
        bool previous = true;
        int switches = 0;
        for (double g = 1; g > 1e-7; g *= 0.999) {
            const bool significant = FisherSignificant(g, harmonics);
            switches += significant != previous;
            previous = significant;
        }
        EXPECT_EQ(switches, 1) << harmonics;
        EXPECT_FALSE(FisherSignificant(1.0 / harmonics, harmonics)) << harmonics;
    }
    EXPECT_FALSE(FisherSignificant(NAN, 10));
    EXPECT_FALSE(FisherSignificant(0, 10));
}

TEST(RhythmAnalysis, FastSpectrumEqualsCosineSum) {
    for (const int bins : {48, 97, 336, 480, 1000}) {
        std::mt19937 random(static_cast<unsigned>(bins));
        std::vector<double> series(static_cast<std::size_t>(bins));
        for (int j = 0; j < bins; ++j) {
            series[j] =
                100 + 30 * std::sin(2 * std::numbers::pi * j / 48.0) + static_cast<double>(random() % 50);
        }
        TActivityAnalyzer analyzer;
        analyzer.AnalyzeBins(series);
        const std::vector<double> literal = LiteralSpectrumPowers(series);
        ASSERT_EQ(analyzer.Spectrum().size(), literal.size()) << bins;
        for (std::size_t h = 0; h < literal.size(); ++h) {
            EXPECT_EQ(analyzer.Spectrum()[h].Harmonic, static_cast<int>(h + 1));
            EXPECT_NEAR(analyzer.Spectrum()[h].Power, literal[h], 1e-9) << bins << " h " << h + 1;
            EXPECT_GE(analyzer.Spectrum()[h].Power, 0) << bins << " h " << h + 1;
        }
    }
}

TEST(RhythmAnalysis, UndefinedWindows) {
    struct TCase {
        const char* Name;
        std::vector<double> Values;
    };
    std::vector<double> gap = DailyRhythm(7, 300, 20, 10);
    gap[1000] = NAN;
    const std::vector<TCase> cases = {
        {"empty", {}},
        {"all zero", std::vector<double>(2016, 0.0)},
        {"all equal", std::vector<double>(2016, 3.0)},
        {"a missing sample", gap},
        {"under 12 hours", DailyRhythm(1, 300, 20, 10)},
    };
    TActivityAnalyzer analyzer;
    for (const auto& c : cases) {
        std::vector<double> values = c.Values;
        if (std::string(c.Name) == "under 12 hours") {
            values.resize(143);
        }
        analyzer.Analyze(values, 300);
        EXPECT_TRUE(std::isnan(analyzer.DFC())) << c.Name;
        EXPECT_TRUE(std::isnan(analyzer.HarmonicPart())) << c.Name;
        EXPECT_TRUE(analyzer.Spectrum().empty()) << c.Name;
    }
}

TEST(RhythmAnalysis, DailyRhythmIsCoupled) {
    TActivityAnalyzer analyzer;
    // Seven days at 300 s: 2016 samples, 336 bins, 168 harmonics, the daily one the 7th.
    analyzer.Analyze(DailyRhythm(7, 300, 30, 20), 300);
    EXPECT_EQ(analyzer.Bins().size(), 336u);
    ASSERT_EQ(analyzer.Spectrum().size(), 168u);
    EXPECT_TRUE(analyzer.Spectrum()[6].Significant);
    EXPECT_TRUE(analyzer.Spectrum()[13].Significant);
    EXPECT_NEAR(analyzer.DFC(), 1, 1e-12);
    EXPECT_GT(analyzer.HarmonicPart(), 0.8);
    EXPECT_LE(analyzer.HarmonicPart(), 1);

    // One day: every significant component is a daily harmonic.
    analyzer.Analyze(DailyRhythm(1, 600, 30, 20), 600);
    EXPECT_EQ(analyzer.Spectrum().size(), 24u);
    EXPECT_EQ(analyzer.DFC(), 1);
}

// Noise alone over 30 days (720 harmonics, where the plain alternating sum cancelled): nothing significant.
TEST(RhythmAnalysis, NoiseHasNoSignificantComponent) {
    TActivityAnalyzer analyzer;
    analyzer.Analyze(DailyRhythm(30, 300, 0, 100, 3), 300);
    ASSERT_EQ(analyzer.Spectrum().size(), 720u);
    for (const SpectralComponent& component : analyzer.Spectrum()) {
        EXPECT_FALSE(component.Significant) << component.Harmonic;
    }
    EXPECT_EQ(analyzer.HarmonicPart(), 0);
    EXPECT_EQ(analyzer.DFC(), 0);
}

// Windows that start on a bin boundary can be cut from the bins of the whole series.
TEST(RhythmAnalysis, SlicedBinsGiveTheWindowResults) {
    const std::vector<double> year = DailyRhythm(40, 300, 10, 40, 5);
    const std::vector<double> allBins = SumIntoBins(year, 300);
    TActivityAnalyzer whole;
    TActivityAnalyzer sliced;
    for (const int day : {0, 1, 17, 30}) {
        whole.Analyze(std::span(year).subspan(static_cast<std::size_t>(day) * 288, 2880), 300);
        sliced.AnalyzeBins(std::span(allBins).subspan(static_cast<std::size_t>(day) * 48, 480));
        EXPECT_EQ(whole.DFC(), sliced.DFC()) << day;
        EXPECT_EQ(whole.HarmonicPart(), sliced.HarmonicPart()) << day;
        EXPECT_EQ(whole.Spectrum().size(), sliced.Spectrum().size()) << day;
    }
}

} // namespace
