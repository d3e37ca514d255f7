#include "analysis/RestActivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// 2011-03-01 00:00 local, in seconds since 2000.
constexpr std::int64_t From = std::int64_t{4077} * 86400;

// Whole days of samples at `interval` from local midnight: value(start) gets the seconds from the period's
// start to the start of the sample's interval; a value below 0 leaves the sample out. Stamps are stored in
// UTC, shiftSeconds before local time.
std::vector<TActivitySample> Recording(int interval, int days, std::int64_t shiftSeconds,
                                       const std::function<int(int)>& value) {
    std::vector<TActivitySample> samples;
    for (int start = 0; start < days * 86400; start += interval) {
        const int v = value(start);
        if (v >= 0) {
            samples.push_back({static_cast<std::int32_t>(From + start + interval - shiftSeconds),
                               static_cast<std::int16_t>(v), 0, 0});
        }
    }
    return samples;
}

int HourOf(int start) {
    return start % 86400 / 3600;
}

struct TExpected {
    double IS, IV, L5;
    int L5Start;
    double M10;
    int M10Start;
    double RA;
    int Days, BinsUsed, BinsMissing;
};

void ExpectMetric(double actual, double expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
    } else {
        EXPECT_NEAR(actual, expected, 1e-9) << what;
    }
}

void ExpectMetrics(const TRestActivityMetrics& m, const TExpected& e, const std::string& name) {
    ExpectMetric(m.IS, e.IS, name + ": IS");
    ExpectMetric(m.IV, e.IV, name + ": IV");
    ExpectMetric(m.L5, e.L5, name + ": L5");
    ExpectMetric(m.M10, e.M10, name + ": M10");
    ExpectMetric(m.RA, e.RA, name + ": RA");
    EXPECT_EQ(m.L5Start, e.L5Start) << name;
    EXPECT_EQ(m.M10Start, e.M10Start) << name;
    EXPECT_EQ(m.Days, e.Days) << name;
    EXPECT_EQ(m.BinsUsed, e.BinsUsed) << name;
    EXPECT_EQ(m.BinsMissing, e.BinsMissing) << name;
}

TEST(RestActivity, HandWorkedRecordings) {
    struct TCase {
        std::string Name;
        int Interval;
        int Days;
        std::int64_t Shift;
        std::function<int(int)> Value;
        // Changes the stored samples after they are made (duplicated stamps).
        std::function<void(std::vector<TActivitySample>&)> Edit;
        TExpected Expected;
    };
    const auto hour = [](int start) { return HourOf(start); };
    // Values 0 … 23 by hour: 72 bins, mean 11.5, squares 3 · 1150; steps 69 · 1 + 2 · 23²; IV = 72 · 1127 /
    // (71 · 3450). L5 = (0 + … + 4) / 5 from midnight, M10 = (14 + … + 23) / 10 from 14:00.
    const TExpected byHour{1, 72.0 * 1127 / (71 * 3450), 2, 0, 18.5, 14 * 3600, 16.5 / 20.5, 3, 72, 0};
    // 4 and 10 by turns: every step is the full difference, IV = 4. Every 10-hour window holds five of each
    // (a tie: the first from midnight); the least 5-hour one starts on a 4.
    const TExpected alternating{1, 4, 6.4, 0, 7, 0, 0.6 / 13.4, 2, 48, 0};
    // Half-hour samples 1 before noon and 3 after (hours 2 and 6) on two days; the sample of 05:30 on the
    // second day and the last one are missing, which leaves out two hours: 23 of each value, mean 4, squares
    // 46 · 4; the three steps of 4 remain in 44 pairs: IV = 46 · 48 / (44 · 184) = 3 / 11.
    const auto halves = [](int start) { return HourOf(start) < 12 ? 1 : 3; };
    const TExpected gap{1, 3.0 / 11, 1, 0, 3, 12 * 3600, 0.5, 2, 46, 2};
    // The same hours from half-hour samples 2 and 5, with the stamp of 06:00 recorded twice: the later
    // record counts. Every 10-slot window holds 32 or more, every 20-slot one 70.
    const auto twoAndFive = [](int start) { return HourOf(start) % 2 == 1 ? 5 : 2; };
    const auto recordTwice = [](std::vector<TActivitySample>& samples) {
        TActivitySample earlier = samples[11];
        earlier.Channel1 = 1000;
        samples.insert(samples.begin() + 11, earlier);
    };
    const TExpected alternatingHalves{1, 4, 3.2, 0, 3.5, 0, 0.3 / 6.7, 2, 48, 0};
    // 152-s samples: hours hold 23 or 24 of them, so the hours are means (1 and 3) and the days repeat.
    // The 118-slot L5 starts at midnight; the 237-slot M10 at slot 285 (43320 s, the first whose samples
    // all start after noon on both days, as the second day's grid lies 88 s later).
    const TExpected unequalHours{1, 12.0 / 47, 1, 0, 3, 43320, 0.5, 2, 48, 0};
    const std::vector<TCase> cases = {
        {"repeated day", 3600, 3, 0, hour, nullptr, byHour},
        {"alternating hours", 3600, 2, 0, [](int start) { return HourOf(start) % 2 == 1 ? 10 : 4; }, nullptr,
         alternating},
        {"duplicated stamp", 1800, 2, 0, twoAndFive, recordTwice, alternatingHalves},
        {"flat", 300, 2, 0, [](int) { return 5; }, nullptr, {NaN, NaN, 5, 0, 5, 0, 0, 2, 48, 0}},
        {"all zero", 300, 2, 0, [](int) { return 0; }, nullptr, {NaN, NaN, 0, 0, 0, 0, NaN, 2, 48, 0}},
        {"a gap and a missing last sample", 1800, 2, 0,
         [&](int start) {
             return start == 86400 + 5 * 3600 + 1800 || start == 2 * 86400 - 1800 ? -1 : halves(start);
         },
         nullptr, gap},
        // Local time an hour and a half ahead of UTC (and behind): the bins stay on the local hours.
        {"UTC correction +1:30", 3600, 3, 5400, hour, nullptr, byHour},
        {"UTC correction -1:30", 3600, 3, -5400, hour, nullptr, byHour},
        {"interval not dividing the hour", 152, 2, 0, halves, nullptr, unequalHours},
        {"one day", 3600, 1, 0, hour, nullptr, {NaN, NaN, NaN, -1, NaN, -1, NaN, 1, 24, 0}},
    };
    TRestActivityAnalyzer analyzer;
    for (const TCase& c : cases) {
        std::vector<TActivitySample> samples = Recording(c.Interval, c.Days, c.Shift, c.Value);
        if (c.Edit) {
            c.Edit(samples);
        }
        analyzer.Analyze(samples, 0, c.Interval, c.Shift, From, From + std::int64_t{c.Days} * 86400);
        ExpectMetrics(analyzer.Metrics(), c.Expected, c.Name);
    }
}

TEST(RestActivity, WindowsWrapAroundMidnight) {
    struct TCase {
        std::string Name;
        std::function<int(int)> HourValue;
        double L5;
        int L5Start;
        double M10;
        int M10Start;
    };
    const std::vector<TCase> cases = {
        // Rest from 21:00 to 02:00, activity from 09:00 to 19:00.
        {"rest over midnight", [](int h) { return h >= 21 || h <= 1   ? 1
                                                  : h >= 9 && h <= 18 ? 8
                                                                      : 4; }, 1,
         21 * 3600, 8, 9 * 3600},
        // Activity from 19:00 to 05:00; the rest of the day ties, the first window from midnight wins.
        {"activity over midnight", [](int h) { return h >= 19 || h <= 4 ? 9 : 2; }, 2, 5 * 3600, 9,
         19 * 3600},
    };
    TRestActivityAnalyzer analyzer;
    for (const TCase& c : cases) {
        // Five-minute samples, so that the windows are 60 and 120 slots of the day.
        const auto samples = Recording(300, 4, 0, [&](int start) { return c.HourValue(HourOf(start)); });
        analyzer.Analyze(samples, 0, 300, 0, From, From + 4 * 86400);
        const TRestActivityMetrics& m = analyzer.Metrics();
        EXPECT_DOUBLE_EQ(m.L5, c.L5) << c.Name;
        EXPECT_EQ(m.L5Start, c.L5Start) << c.Name;
        EXPECT_DOUBLE_EQ(m.M10, c.M10) << c.Name;
        EXPECT_EQ(m.M10Start, c.M10Start) << c.Name;
    }
}

TEST(RestActivity, WhiteNoiseHasNoStabilityAndVariabilityNearTwo) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> noise(0, 1000);
    const auto samples = Recording(3600, 100, 0, [&](int) { return noise(generator); });
    TRestActivityAnalyzer analyzer;
    analyzer.Analyze(samples, 0, 3600, 0, From, From + 100 * 86400);
    EXPECT_NEAR(analyzer.Metrics().IV, 2, 0.15);
    EXPECT_LT(analyzer.Metrics().IS, 0.05);
}

TEST(RestActivity, PeriodTakesTheSamplesWhoseIntervalStartsInIt) {
    // Hourly samples over five days, values by hour; the analysed period is the middle three days.
    const auto samples = Recording(3600, 5, 0, HourOf);
    TRestActivityAnalyzer analyzer;
    analyzer.Analyze(samples, 0, 3600, 0, From + 86400, From + 4 * 86400);
    EXPECT_EQ(analyzer.Metrics().BinsUsed, 72);
    EXPECT_EQ(analyzer.Metrics().BinsMissing, 0);
    ASSERT_EQ(analyzer.HourlyBins().size(), 72u);
    EXPECT_EQ(analyzer.HourlyBins().front(), 0) << "the sample stamped 01:00 covers 00:00 to 01:00";
    EXPECT_EQ(analyzer.HourlyBins().back(), 23);

    // Nothing in the period: every hour missing, every metric undefined.
    analyzer.Analyze(samples, 0, 3600, 0, From + 10 * 86400, From + 12 * 86400);
    EXPECT_EQ(analyzer.Metrics().BinsMissing, 48);
    EXPECT_EQ(analyzer.Metrics().Days, 0);
    EXPECT_TRUE(std::isnan(analyzer.Metrics().L5));
}

} // namespace
