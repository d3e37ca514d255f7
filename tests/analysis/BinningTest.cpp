/*
 * Checks how activity samples are binned in time. MakeGrouping turns a step text into a date or
 * time-of-day grouping. Its AdvanceGridTime and DateWindows lay windows on a calendar grid that
 * starts from an anchor day. RhythmSlots, TimeOfDayBins and ClockBins then put samples into fixed
 * slots or bins, where a missing or duplicate sample must leave a gap rather than shift later
 * values. Times are seconds since 2000-01-01 and anchors are days since then; SamplesAt makes each
 * sample's Channel1 reveal its own stamp, so a test can tell which sample landed where.
 */
#include "analysis/Binning.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::int64_t Day = 86400;
// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Seconds since 2000-01-01 of a day counted from 1 January 2010, with negative days falling in
// 2009 and earlier; DayOf2010(0) is 3653 × 86400 = 315619200, the int sum widened by the int64
// Day.
std::int64_t DayOf2010(int day) {
    return (January2010 + day) * Day;
}

TEST(Binning, DateStepsAndTheirUnits) {
    struct TCase {
        std::string Step;
        int Count;
        char Unit;
    };
    // Each case gives a step text and the count and unit MakeGrouping must read from it; upper-
    // and lower-case M both give months.
    const std::vector<TCase> cases = {
        {"7d", 7, 'd'},
        {"1M", 1, 'm'},
        {"3m", 3, 'm'},
        {"1Y", 1, 'y'},
        // An unknown unit is one month; a number that cannot be read is 1; a window is never empty.
        {"2w", 1, 'm'},
        {"xd", 1, 'd'},
        {"0d", 1, 'd'},
        {"", 1, 'm'},
    };
    for (const TCase& c : cases) {
        const TGrouping grouping = MakeGrouping(GroupingDate, January2010, c.Step, false);
        EXPECT_EQ(grouping.StepCount, c.Count) << c.Step;
        EXPECT_EQ(grouping.Unit, c.Unit) << c.Step;
        EXPECT_EQ(grouping.GroupingName(), "Date");
    }
    // An overlapping date grouping is named Rhythm instead of Date.
    EXPECT_EQ(MakeGrouping(GroupingDate, 0, "10d", true).GroupingName(), "Rhythm");
    // A time grouping reads its step as whole minutes: 15 gives 900 seconds.
    EXPECT_EQ(MakeGrouping(GroupingTime, 0, "15", false).StepSeconds, 900);
    EXPECT_EQ(MakeGrouping(GroupingTime, 0, "15", false).GroupingName(), "Time");
    // Fractions, zero, more than the 1440 minutes of a day and empty text are all refused.
    for (const std::string step : {"abc", "7.5", "0", "1441", ""}) {
        EXPECT_THROW(MakeGrouping(GroupingTime, 0, step, false), TGroupingError) << step;
    }
    // An anchor a million days out is refused as well.
    EXPECT_THROW(MakeGrouping(GroupingDate, 1000000, "1d", false), TGroupingError);
}

TEST(Binning, MonthsKeepTheDayClampedToTheMonth) {
    const TGrouping months = MakeGrouping(GroupingDate, 0, "1M", false);
    // 31 January 2010; a month later is clamped to 28 February (day 31 + 27), and two months
    // earlier is 30 November 2009, 32 days before 1 January since December has 31.
    const std::int64_t january31 = DayOf2010(30);
    EXPECT_EQ(months.AdvanceGridTime(january31, 1), DayOf2010(31 + 27)) << "28 February";
    EXPECT_EQ(months.AdvanceGridTime(january31, -2), DayOf2010(-32)) << "30 November";
    // 29 February 2008 lies 672 days (365 + 307) before 1 January 2010; a year later is 28
    // February 2009, day 58 of that year.
    EXPECT_EQ(MakeGrouping(GroupingDate, 0, "1y", false).AdvanceGridTime(DayOf2010(-365 - 307), 1),
              DayOf2010(-365 + 58))
        << "29 February 2008 plus a year is 28 February 2009";
}

TEST(Binning, DateWindowsFromTheAnchor) {
    struct TCase {
        std::string Name;
        std::string Step;
        bool Overlap;
        int SeriesStart, SeriesEnd;               // days after 2010-01-01, the end exclusive
        std::vector<std::pair<int, int>> Windows; // start and end day
        std::vector<double> X;
    };
    // Grid windows that start before the series or run past its end are dropped: the week from day
    // 0 begins before day 4, so the first complete week is days 7 to 14, and X counts whole steps
    // from the anchor. In the month case the windows stay on the 28th once clamped (28 March is
    // day 86, 28 April day 117), and a series ending 1 May leaves no room for a fourth. Sliding
    // windows start at the series and move one day at a time.
    const std::vector<TCase> cases = {
        {"weeks from the 5th start on the 8th", "7d", false, 4, 28, {{7, 14}, {14, 21}, {21, 28}}, {1, 2, 3}},
        {"sliding weeks start at the series", "7d", true, 4, 13, {{4, 11}, {5, 12}, {6, 13}}, {7, 8, 9}},
        {"months from 31 January keep the clamped day",
         "1M",
         false,
         30,
         120,
         {{30, 58}, {58, 86}, {86, 117}},
         {0, 1, 2}},
        {"no complete window", "7d", false, 0, 6, {}, {}},
        {"before the anchor", "7d", false, -14, 0, {{-14, -7}, {-7, 0}}, {-2, -1}},
    };
    for (const TCase& c : cases) {
        // Only the month case anchors on 31 January (day 30); the others anchor on 1 January 2010.
        const int anchor = c.Step == "1M" ? January2010 + 30 : January2010;
        const TGrouping grouping = MakeGrouping(GroupingDate, anchor, c.Step, c.Overlap);
        const std::vector<TDateWindow> windows =
            DateWindows(grouping, DayOf2010(c.SeriesStart), DayOf2010(c.SeriesEnd));
        ASSERT_EQ(windows.size(), c.Windows.size()) << c.Name;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i].Start, DayOf2010(c.Windows[i].first)) << c.Name << " " << i;
            EXPECT_EQ(windows[i].End, DayOf2010(c.Windows[i].second)) << c.Name << " " << i;
            EXPECT_EQ(windows[i].X, c.X[i]) << c.Name << " " << i;
        }
    }
}

// Samples at the given stamps whose Channel1 is the stamp modulo 1000, so a slot or bin sum shows
// which samples it holds; the other fields are zero.
TActivitySampleArray SamplesAt(const std::vector<std::int32_t>& times) {
    TActivitySampleArray samples;
    for (const std::int32_t time : times) {
        samples.push_back({time, static_cast<std::int16_t>(time % 1000), 0, 0});
    }
    return samples;
}

TEST(Binning, RhythmSlotsMarkWhatIsMissing) {
    const TDateWindow week{0, 7 * Day, 0};
    std::vector<std::int32_t> times;
    for (std::int32_t t = 300; t <= 7 * Day; t += 300) {
        if (t != 600 && t != 900) {
            times.push_back(t);
        }
    }
    std::vector<double> slots;
    // A week of 300-s slots has 604800 / 300 = 2016 of them; slot i takes the sample stamped (i +
    // 1) × 300, so dropping 600 and 900 empties slots 1 and 2.
    RhythmSlots(SamplesAt(times), 0, 300, week, slots);
    ASSERT_EQ(slots.size(), 2016u);
    EXPECT_EQ(slots[0], 300);
    EXPECT_TRUE(std::isnan(slots[1]) && std::isnan(slots[2])) << "two missing samples leave two gaps";
    EXPECT_EQ(slots[3], 200) << "1200 % 1000";
    // A late sample waits for its slot; one too many fills the next slot that has none.
    RhythmSlots(SamplesAt({300, 950, 1000, 1200}), 0, 300, {0, 1200, 0}, slots);
    // The 1200-s window has only four slots; 950 lands in slot 3, and slots 1 and 2 stay empty.
    EXPECT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0], 300);
    EXPECT_TRUE(std::isnan(slots[1]) && std::isnan(slots[2]));
    EXPECT_EQ(slots[3], 950);
}

TEST(Binning, TimeOfDayBinsWrapAroundMidnight) {
    // Bins of an hour from 00:30: a sample at 00:10 belongs to the last bin, also before 2000-01-01.
    const auto bins =
        TimeOfDayBins(SamplesAt({600, 1800, 5399, 5400, 86400 + 600, -86400 + 600, -1}), 0, 1800, 3600);
    // Bin 0 covers 00:30 to 01:30, so it holds 1800 and 5399, and 5400 opens bin 1. Bin 23 runs
    // from 23:30 across midnight, so it takes 600 on any day and −1 (23:59:59 of the day before).
    ASSERT_EQ(bins.size(), 24u);
    EXPECT_EQ(bins[0].size(), 2u) << "00:30 and 01:29:59";
    EXPECT_EQ(bins[1].size(), 1u);
    EXPECT_EQ(bins[23].size(), 4u) << "every 00:10 and 23:59:59";
    // 1440 minutes give 205 bins of 7 minutes with 5 minutes over, which form a 206th bin.
    EXPECT_EQ(TimeOfDayBins({}, 0, 0, 7 * 60).size(), 206u) << "the last of 7-minute bins is 5 minutes long";
}

TEST(Binning, ClockBinsFromMidnightByIntervalStart) {
    // Quarter hours of 300-s samples from midnight of day 1; the sample closing 00:20 is missing.
    std::vector<std::int32_t> times;
    for (std::int32_t t = 300; t <= 2700; t += 300) {
        if (t != 1200) {
            times.push_back(static_cast<std::int32_t>(Day) + t);
        }
    }
    // A stamp closes its 300-s interval, so the bin from 00:00 to 00:15 sums the samples stamped
    // 00:05, 00:10 and 00:15; three bins cover the stamps up to 00:45.
    const TClockBins bins = ClockBins(SamplesAt(times), 0, 300, 900);
    EXPECT_EQ(bins.Origin, Day);
    EXPECT_EQ(bins.Seconds, 900);
    ASSERT_EQ(bins.Sums.size(), 3u);
    EXPECT_EQ(bins.Sums[0], (Day + 300) % 1000 + (Day + 600) % 1000 + (Day + 900) % 1000);
    EXPECT_TRUE(std::isnan(bins.Sums[1])) << "a bin short of one sample is missing";
    EXPECT_EQ(bins.Sums[2], (Day + 2100) % 1000 + (Day + 2400) % 1000 + (Day + 2700) % 1000);

    // A sample stamped at midnight closes an interval of the day before: the grid starts then, and the
    // bins before it are missing.
    const std::int32_t midnight = static_cast<std::int32_t>(Day);
    const TClockBins late = ClockBins(SamplesAt({midnight, midnight + 300, midnight + 600}), 0, 300, 900);
    // The midnight sample closes 23:55 to 24:00 of day 0, so the origin moves back to day 0. The
    // grid then runs 96 bins through that day, plus one for 00:00 to 00:15 of day 1, which lacks
    // its 00:15 sample.
    EXPECT_EQ(late.Origin, 0);
    ASSERT_EQ(late.Sums.size(), 97u);
    EXPECT_TRUE(std::isnan(late.Sums[0]) && std::isnan(late.Sums[94]));
    EXPECT_TRUE(std::isnan(late.Sums[95])) << "23:45 to 24:00 holds one sample of three";
    EXPECT_TRUE(std::isnan(late.Sums[96]));

    // A stamp recorded twice neither fills the place of a missing sample nor counts twice.
    const std::int32_t second = static_cast<std::int32_t>(Day) + 300;
    TActivitySampleArray twice =
        SamplesAt({second, second, second + 600, second + 900, second + 1200, second + 1500});
    // Only the second copy of 00:05 carries 7, so the sum shows which copy counts.
    twice[1].Channel1 = 7;
    const TClockBins once = ClockBins(twice, 0, 300, 900);
    ASSERT_EQ(once.Sums.size(), 2u);
    EXPECT_TRUE(std::isnan(once.Sums[0])) << "00:05 twice, 00:10 missing";
    // Inserting 00:10 with value 5 completes bin 0: 7 + 5 + the 00:15 value.
    twice.insert(twice.begin() + 2, {second + 300, 5, 0, 0});
    EXPECT_EQ(ClockBins(twice, 0, 300, 900).Sums[0], 7 + 5 + (second + 600) % 1000) << "the later record";

    EXPECT_TRUE(ClockBins(SamplesAt(times), 0, 300, 420).Sums.empty()) << "7 minutes are not whole intervals";
    EXPECT_TRUE(ClockBins({}, 0, 300, 900).Sums.empty());
}

} // namespace
