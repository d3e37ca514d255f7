#include "analysis/TimeBudget.h"
#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Q = TBudgetQuantity;
constexpr std::int64_t Hour = 3600;

// Samples every `interval` seconds from `firstDate` for `days` days; `value` gets the start of the
// sample's interval as seconds since 2000-01-01. Samples for which `skip` holds are left out.
std::unique_ptr<TActivityData> Recording(double firstDate, int days, int interval,
                                         const std::function<int(std::int64_t)>& value,
                                         const std::function<bool(std::int64_t)>& skip = nullptr) {
    auto data = std::make_unique<TActivityData>();
    data->Interval = interval;
    const std::int64_t first = std::llround((firstDate - 36526) * 86400);
    for (std::int64_t start = first; start < first + days * 86400LL; start += interval) {
        if (skip && skip(start)) {
            continue;
        }
        TActivitySample sample;
        sample.Time = static_cast<std::int32_t>(start + interval);
        sample.Channel1 = static_cast<std::int16_t>(value(start));
        data->Samples.push_back(sample);
    }
    return data;
}

std::int64_t TimeOfDay(std::int64_t seconds) {
    return seconds % 86400;
}

// Active from 06:00 to 08:00 and from 18:00 to 21:00 universal time.
int TwoBouts(std::int64_t start) {
    const std::int64_t t = TimeOfDay(start);
    return (t >= 6 * Hour && t < 8 * Hour) || (t >= 18 * Hour && t < 21 * Hour) ? 200 : 0;
}

TTimeBudgetAnalyzer Analyzer(const TActivityData& data, double start, int days,
                             const std::string& intervals) {
    TTimeBudgetAnalyzer analyzer;
    analyzer.Dataset = &data;
    analyzer.StartDate = start;
    analyzer.EndDate = start + days;
    EXPECT_EQ(analyzer.SetIntervals(intervals), "");
    analyzer.SetThreshold(0, 100);
    return analyzer;
}

// Day 06:00–18:00, night 18:00–06:00: every figure of the table known by hand.
TEST(TimeBudget, KnownDay) {
    const double start = EncodeDate(2011, 6, 1);
    const auto data = Recording(start - 1, 6, 300, TwoBouts);
    TTimeBudgetAnalyzer analyzer = Analyzer(*data, start, 3, "21600 64800");
    analyzer.ComputeBudget();
    ASSERT_EQ(analyzer.DayCount(), 3);
    ASSERT_EQ(analyzer.IntervalCount(), 2);
    EXPECT_EQ(analyzer.Threshold(), 100);
    struct TCase {
        Q Quantity;
        int Interval;
        double Expected;
    };
    const std::vector<TCase> cases = {
        {Q::ActivityHours, 0, 5},
        {Q::ActivityHours, 1, 2},
        {Q::ActivityHours, 2, 3},
        {Q::RestHours, 0, 19},
        {Q::RestHours, 1, 10},
        {Q::RestHours, 2, 9},
        {Q::ActivityPercent, 0, 500.0 / 24},
        {Q::RestPercent, 2, 900.0 / 24},
        {Q::PeakCount, 0, 2},
        {Q::PeakCount, 1, 1},
        {Q::PeakCount, 2, 1},
        {Q::PeakDuration, 0, 150},
        {Q::PeakDuration, 1, 120},
        {Q::PeakDuration, 2, 180},
        {Q::BreakCount, 0, 2},
        {Q::BreakCount, 1, 1},
        {Q::BreakCount, 2, 1},
        {Q::BreakDuration, 0, 570},
        {Q::BreakDuration, 1, 600},
        {Q::BreakDuration, 2, 540},
    };
    for (int day = 0; day < 2; ++day) {
        for (const TCase& c : cases) {
            EXPECT_NEAR(analyzer.Result(c.Quantity, c.Interval, day), c.Expected, 1e-9)
                << "day " << day << " quantity " << static_cast<int>(c.Quantity) << " interval "
                << c.Interval;
        }
        // Day mean 200 · 2/12, night mean 200 · 3/12.
        EXPECT_NEAR(analyzer.Diurnality(day), -0.2, 1e-12) << day;
    }
    // The last night's break is still open at the end and is not counted.
    EXPECT_EQ(analyzer.Result(Q::BreakCount, 2, 2), 0);
    EXPECT_EQ(analyzer.Result(Q::BreakDuration, 2, 2), 0);
    EXPECT_EQ(analyzer.Result(Q::BreakCount, 0, 2), 1);

    // Outside the table: NaN.
    for (const auto& [interval, day] : std::vector<std::pair<int, int>>{{3, 0}, {-1, 0}, {0, 3}, {0, -1}}) {
        EXPECT_TRUE(std::isnan(analyzer.Result(Q::ActivityHours, interval, day))) << interval << " " << day;
    }
}

// Activity and rest add up to the observed time, the whole day is the sum of its intervals, and per cent
// is hours × 100 / 24, on random data with gaps and sun-bounded intervals.
TEST(TimeBudget, TableIsConsistent) {
    const double start = EncodeDate(2011, 3, 1);
    unsigned state = 12345;
    auto random = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    const auto data = Recording(
        start, 40, 300, [&random](std::int64_t) { return static_cast<int>(random() % 60); },
        [](std::int64_t s) { return (s / 300) % 997 < 30; });
    for (const std::string& intervals : {std::string("R S"), std::string("R-6d D S N"), std::string("0")}) {
        TTimeBudgetAnalyzer analyzer = Analyzer(*data, start, 40, intervals);
        analyzer.Latitude = 51.3;
        analyzer.Longitude = 9.5;
        analyzer.SetThreshold(1, 100);
        analyzer.ComputeBudget();
        const int n = analyzer.IntervalCount();
        for (int day = 1; day < analyzer.DayCount() - 1; ++day) {
            double activity = 0;
            double rest = 0;
            double peaks = 0;
            for (int i = 1; i <= n; ++i) {
                const double a = analyzer.Result(Q::ActivityHours, i, day);
                const double r = analyzer.Result(Q::RestHours, i, day);
                if (!std::isnan(a)) {
                    activity += a;
                    rest += r;
                    peaks += analyzer.Result(Q::PeakCount, i, day);
                    EXPECT_NEAR(analyzer.Result(Q::ActivityPercent, i, day), a * 100 / 24, 1e-9);
                    EXPECT_NEAR(analyzer.Result(Q::RestPercent, i, day), r * 100 / 24, 1e-9);
                }
            }
            EXPECT_NEAR(analyzer.Result(Q::ActivityHours, 0, day), activity, 1e-9) << intervals << " " << day;
            EXPECT_NEAR(analyzer.Result(Q::RestHours, 0, day), rest, 1e-9) << intervals << " " << day;
            EXPECT_EQ(analyzer.Result(Q::PeakCount, 0, day), peaks) << intervals << " " << day;
            EXPECT_LE(activity + rest, 24 + 1e-9) << intervals << " " << day;
            const double d = analyzer.Diurnality(day);
            EXPECT_TRUE(n == 1 ? std::isnan(d) : d >= -1 && d <= 1) << intervals << " " << day;
        }
    }
}

TEST(TimeBudget, ThresholdsAndMinimumLength) {
    const double start = EncodeDate(2011, 6, 1);
    // Mean 12.4, median 12: the threshold is 12 either way; values 12 and 16 are active, 11 is not.
    const int pattern[5] = {12, 11, 12, 11, 16};
    const auto data = Recording(start, 5, 300, [&pattern, start](std::int64_t s) {
        return pattern[(s - std::llround((start - 36526) * 86400)) / 300 % 5];
    });
    for (const int type : {1, 2}) {
        TTimeBudgetAnalyzer analyzer = Analyzer(*data, start, 5, "0");
        analyzer.SetThreshold(type, 100);
        analyzer.ComputeBudget();
        EXPECT_EQ(analyzer.Threshold(), 12) << type;
        double activity = 0;
        for (int day = 0; day < 5; ++day) {
            activity += analyzer.Result(Q::ActivityHours, 0, day);
        }
        EXPECT_NEAR(activity, 72, 1e-9) << type;
    }

    // Runs of 2 active samples (10 min) are too short for 15 minutes; runs of 3 count.
    const auto runs = Recording(start, 1, 300, [](std::int64_t s) {
        const std::int64_t slot = TimeOfDay(s) / 300;
        return (slot >= 10 && slot < 12) || (slot >= 30 && slot < 33) ? 50 : 0;
    });
    TTimeBudgetAnalyzer analyzer = Analyzer(*runs, start, 1, "0");
    analyzer.SetThreshold(0, 50);
    analyzer.MinLength = 900;
    analyzer.ComputeBudget();
    EXPECT_EQ(analyzer.Result(Q::PeakCount, 0, 0), 1);
    EXPECT_EQ(analyzer.Result(Q::PeakDuration, 0, 0), 15);
    EXPECT_NEAR(analyzer.Result(Q::ActivityHours, 0, 0), 25.0 / 60, 1e-12) << "short runs are still activity";
}

// A run belongs as a whole to the interval where most of it lies, the earlier one on a tie; a gap ends a
// peak but not a break.
TEST(TimeBudget, RunsAndGaps) {
    const double start = EncodeDate(2011, 6, 1);
    struct TCase {
        const char* Name;
        std::int64_t From, To; // active span on the second morning, seconds after midnight
        int NightPeaks, DayPeaks;
    };
    for (const TCase& c : std::vector<TCase>{{"05:50-06:40", 5 * Hour + 50 * 60, 6 * Hour + 40 * 60, 0, 1},
                                             {"05:55-06:05", 5 * Hour + 55 * 60, 6 * Hour + 5 * 60, 1, 0}}) {
        const double second = start + 1;
        const auto data = Recording(start, 3, 300, [&c, second](std::int64_t s) {
            const double date = 36526 + s / 86400.0;
            const std::int64_t t = TimeOfDay(s);
            return date >= second && date < second + 1 && t >= c.From && t < c.To ? 100 : 0;
        });
        TTimeBudgetAnalyzer analyzer = Analyzer(*data, start, 2, "21600 64800");
        analyzer.ComputeBudget();
        EXPECT_EQ(analyzer.Result(Q::PeakCount, 2, 0), c.NightPeaks) << c.Name; // night of the first day
        EXPECT_EQ(analyzer.Result(Q::PeakCount, 1, 1), c.DayPeaks) << c.Name;   // day of the second
    }

    // Active 10:00–11:00 with a 20-minute gap from 10:20; rest 14:00–15:00 has the same gap.
    const auto gaps = Recording(
        start, 1, 300,
        [](std::int64_t s) { return TimeOfDay(s) >= 10 * Hour && TimeOfDay(s) < 11 * Hour ? 100 : 0; },
        [](std::int64_t s) {
            const std::int64_t t = TimeOfDay(s);
            return (t >= 10 * Hour + 1200 && t < 10 * Hour + 2400) ||
                   (t >= 14 * Hour + 1200 && t < 14 * Hour + 2400);
        });
    TTimeBudgetAnalyzer analyzer = Analyzer(*gaps, start, 1, "0");
    analyzer.ComputeBudget();
    EXPECT_EQ(analyzer.Result(Q::PeakCount, 0, 0), 2);
    // The break from 00:00 to 10:00, and the one from 11:00 on never closes.
    EXPECT_EQ(analyzer.Result(Q::BreakCount, 0, 0), 1);
}

// Sunrise, sunset and the next sunrise follow each other at every longitude on every day of the year.
TEST(TimeBudget, SunBoundariesInOrder) {
    const double start = EncodeDate(2011, 1, 1);
    for (const double longitude : {-179.0, -170.0, -120.0, 0.0, 9.5, 120.0, 170.0, 179.0}) {
        for (const double latitude : {-45.0, 0.0, 51.3, 65.0}) {
            TTimeBudgetAnalyzer analyzer;
            analyzer.StartDate = start;
            ASSERT_EQ(analyzer.SetIntervals("R,S"), "");
            analyzer.Longitude = longitude;
            analyzer.Latitude = latitude;
            for (int day = 0; day < 365; ++day) {
                const std::int64_t sunrise = analyzer.IntervalStart(day, 0);
                const std::int64_t sunset = analyzer.IntervalStart(day, 1);
                ASSERT_LT(sunrise, sunset) << longitude << " " << latitude << " day " << day;
                ASSERT_LT(sunset, analyzer.IntervalStart(day + 1, 0))
                    << longitude << " " << latitude << " day " << day;
            }
        }
    }
}

TEST(TimeBudget, PolarDayAndEmptyNights) {
    const double start = EncodeDate(2011, 6, 20);
    const auto data =
        Recording(start - 1, 5, 300, [](std::int64_t s) { return TimeOfDay(s) / 3600 % 3 == 0 ? 20 : 0; });
    TTimeBudgetAnalyzer analyzer = Analyzer(*data, start, 3, "R S");
    analyzer.Latitude = 70;
    analyzer.Longitude = 20;
    analyzer.ComputeBudget();
    for (int day = 0; day < 3; ++day) {
        EXPECT_NEAR(analyzer.Result(Q::ActivityHours, 1, day) + analyzer.Result(Q::RestHours, 1, day), 24,
                    0.1);
        EXPECT_TRUE(std::isnan(analyzer.Result(Q::ActivityHours, 2, day))) << "the night has no samples";
        EXPECT_EQ(analyzer.Diurnality(day), 1);
    }
}

// A temperature-like channel of zeros: day and night means both 0 leave the index undefined; the first day
// shows 0 hours of activity like every other.
TEST(TimeBudget, ZeroMeansAndTheFirstDay) {
    const double start = EncodeDate(2011, 6, 1);
    const auto data = Recording(start, 3, 300, [](std::int64_t) { return 0; });
    TTimeBudgetAnalyzer analyzer = Analyzer(*data, start, 2, "21600 64800");
    analyzer.ComputeBudget();
    for (int day = 0; day < 2; ++day) {
        EXPECT_TRUE(std::isnan(analyzer.Diurnality(day))) << day;
        for (int interval = 0; interval < 3; ++interval) {
            EXPECT_EQ(analyzer.Result(Q::ActivityHours, interval, day), 0) << day << " " << interval;
            EXPECT_EQ(analyzer.Result(Q::PeakCount, interval, day), 0) << day << " " << interval;
        }
    }
    analyzer.NightIndex = 2; // outside the intervals
    analyzer.ComputeBudget();
    EXPECT_TRUE(std::isnan(analyzer.Diurnality(0)));
}

// Data that go on past the end of the analysis leave the first day as it is.
TEST(TimeBudget, DataBeyondTheEnd) {
    const double start = EncodeDate(2011, 6, 1);
    const auto exact = Recording(start, 1, 300, TwoBouts);
    const auto longer = Recording(start - 1, 4, 300, TwoBouts);
    TTimeBudgetAnalyzer a = Analyzer(*exact, start, 1, "0 43200");
    TTimeBudgetAnalyzer b = Analyzer(*longer, start, 1, "0 43200");
    a.ComputeBudget();
    b.ComputeBudget();
    for (const Q quantity : {Q::ActivityHours, Q::RestHours, Q::PeakCount, Q::BreakCount}) {
        for (int interval = 0; interval < 3; ++interval) {
            EXPECT_EQ(a.Result(quantity, interval, 0), b.Result(quantity, interval, 0)) << interval;
        }
    }
    EXPECT_EQ(a.Result(Q::ActivityHours, 0, 0), 5);
}

TEST(TimeBudget, RefusedPositionsAndEmptyPeriods) {
    const double start = EncodeDate(2011, 6, 1);
    const auto data = Recording(start, 2, 300, TwoBouts);
    for (const std::string positions : {"R,,S", "R X", "R+xd", "null", "R 12:00"}) {
        TTimeBudgetAnalyzer analyzer;
        analyzer.Dataset = data.get();
        analyzer.StartDate = start;
        analyzer.EndDate = start + 2;
        EXPECT_NE(analyzer.SetIntervals(positions), "") << positions;
        EXPECT_EQ(analyzer.IntervalCount(), 0) << positions;
        analyzer.ComputeBudget();
        EXPECT_EQ(analyzer.DayCount(), 0) << positions;
    }
    // A number and a sun code side by side: each read as what it is.
    TTimeBudgetAnalyzer mixed = Analyzer(*data, start, 2, "R 43200");
    EXPECT_EQ(mixed.IntervalStart(0, 1), std::llround((start - 36526) * 86400) + 43200);

    TTimeBudgetAnalyzer undated = Analyzer(*data, start, 2, "0 43200");
    undated.EndDate = NAN;
    undated.ComputeBudget();
    EXPECT_EQ(undated.DayCount(), 0);

    TTimeBudgetAnalyzer backwards = Analyzer(*data, start, -3, "0 43200");
    backwards.ComputeBudget();
    EXPECT_EQ(backwards.DayCount(), 0);
    EXPECT_TRUE(std::isnan(backwards.Result(Q::ActivityHours, 0, 0)));
    EXPECT_TRUE(std::isnan(backwards.Diurnality(0)));
}

} // namespace
