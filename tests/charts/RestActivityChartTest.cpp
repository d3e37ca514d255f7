/*
 * Tests the statistical chart's rest-activity analyses (IS, IV, RA, L5 and M10) on 20 days of
 * hourly samples whose value is the hour of the day. Because every day is the same, the least and
 * most active hours are known in advance. The fixture builds settings text from a grouping, a last
 * day and series entries, and the tests read the points, the "Fox" log section and the "Fox;
 * Summary" section. Further tests check that grouping by time of day refuses these analyses and
 * that saved settings restore them.
 */
#include "charts/ChrStatistical.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::string>;

// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Hourly samples over 20 days whose value is the UTC hour their interval starts in (the stamp at midnight
// closes hour 23).
int StartHour(int, int second) {
    // A stamp closes its interval: the sample at second 3600 covers 00:00–01:00 and gets (1 + 23)
    // % 24 = 0, while the one at second 0 gets 23.
    return (second / 3600 + 23) % 24;
}

class RestActivityChart : public ::testing::Test {
protected:
    RestActivityChart() : Data(EncodeDate(2010, 1, 1), 20, 3600, StartHour) {
        Data.Dataset->SetID("Fox00001");
        Data.Adopt(Chart);
    }

    // Channel 0 and Description "Fox" name the log sections; `more` goes after the Analysis
    // member, so it must begin with a comma.
    std::string Series(const std::string& analysis, const std::string& more = "") const {
        return R"({"Dataset":)" + std::to_string(Data.Identity()) +
               R"(,"Channel":0,"Description":"Fox","Analysis":")" + analysis + "\"" + more + "}";
    }
    // lastDay is added to January2010 and the end is inclusive, so 9 gives ten days.
    std::string Settings(const std::string& grouping, int lastDay, const std::string& series) const {
        return R"({"Data.Grouping":)" + grouping + R"(,"Data.Dates":{"StartDate":)" +
               std::to_string(January2010) + R"(,"EndDate":)" + std::to_string(January2010 + lastDay) +
               R"(},"Data.Series":[)" + series + "]}";
    }

    TTestDataset Data;
    TStatisticalChart Chart;
};

const std::string FiveDays = R"({"Type":"Date","Start":3653,"Step":"5d","Overlap":false})";
const std::string SlidingFiveDays = R"({"Type":"Date","Start":3653,"Step":"5d","Overlap":true})";

TEST_F(RestActivityChart, EveryWindowIsOnePointWithItsLogRow) {
    struct TCase {
        std::string Analysis;
        std::string Grouping;
        std::size_t Points;
        TRows Rows; // the header and the first row
    };
    // Every day repeats the hours 0 … 23: IS 1, L5 from midnight, M10 from 14:00.
    const std::vector<TCase> cases = {
        {"is", FiveDays, 2, {"#\tStart\tEnd\tIS", "1\t2010-01-01\t2010-01-05\t1.00000"}},
        {"IV", FiveDays, 2, {"#\tStart\tEnd\tIV", "1\t2010-01-01\t2010-01-05\t0.39126"}},
        {"ra", FiveDays, 2, {"#\tStart\tEnd\tRA", "1\t2010-01-01\t2010-01-05\t0.80488"}},
        {"l5", FiveDays, 2, {"#\tStart\tEnd\tL5\tClock", "1\t2010-01-01\t2010-01-05\t2.00000\t00:00"}},
        {"M10",
         SlidingFiveDays,
         6,
         {"#\tStart\tEnd\tM10\tClock", "1\t2010-01-01\t2010-01-05\t18.50000\t14:00"}},
        // One-day windows hold too few days: every point is NaN.
        {"is", R"({"Type":"Date","Start":3653,"Step":"1d"})", 10, {"#\tDate\tIS", "1\t2010-01-01\tNaN"}},
    };
    // Ten days give 2 points in five-day windows, 6 = 10 − 5 + 1 in sliding ones, and 10 in
    // one-day windows.
    for (const TCase& c : cases) {
        Chart.ApplySettings(Settings(c.Grouping, 9, Series(c.Analysis)));
        ASSERT_EQ(Chart.Series.size(), 1u);
        const TStatChartSeries& series = *Chart.Series[0];
        EXPECT_TRUE(series.RestActivity);
        ASSERT_EQ(series.Points.size(), c.Points) << c.Analysis;
        const TRows rows = Chart.Log.SectionRows("Fox");
        ASSERT_GE(rows.size(), 2u);
        // Only the header and the first row are compared with the case.
        EXPECT_EQ(TRows(rows.begin(), rows.begin() + 2), c.Rows) << c.Analysis << " " << c.Grouping;
        EXPECT_EQ(rows.size(), c.Points + 1);
        // Plain windows sit at their index; sliding five-day windows sit 5 div 2 = 2 days further
        // on, so the last of 6 points is at 7.
        EXPECT_EQ(series.Points.back().X,
                  static_cast<double>(c.Points - 1 + (c.Grouping == SlidingFiveDays ? 2 : 0)));
    }
    // A series without Description or Channel gets a description made by the chart, with the
    // analysis in upper case.
    Chart.ApplySettings(
        Settings(FiveDays, 9, R"({"Dataset":)" + std::to_string(Data.Identity()) + R"(,"Analysis":"m10"})"));
    EXPECT_EQ(Chart.Series[0]->Description, "Test fox, X, M10");
}

TEST_F(RestActivityChart, SummaryHoldsTheWholePeriod) {
    // Local time two hours ahead of UTC: the first two local hours have no samples, and the least active
    // hours (UTC 0 to 5) start at 02:00.
    Chart.ApplySettings(Settings(R"({"Type":"Date","Start":3653,"Step":"10d","Overlap":true})", 9,
                                 Series("is", R"(,"UTCDelta":2)") + "," + Series("l5", R"(,"UTCDelta":2)")));
    ASSERT_EQ(Chart.Series.size(), 2u);
    const TRows summary = Chart.Log.SectionRows("Fox; Summary");
    ASSERT_EQ(summary.size(), 11u);
    EXPECT_EQ(summary[0], "Parameter\tValue");
    EXPECT_EQ(summary[4], "L5 start\t02:00");
    EXPECT_EQ(summary[6], "M10 start\t16:00");
    EXPECT_EQ(TRows(summary.begin() + 8, summary.end()),
              (TRows{"Days\t10", "Bins used\t238", "Bins missing\t2"}));
    ASSERT_EQ(Chart.Series[0]->Points.size(), 1u) << "one window: the whole period";
    EXPECT_EQ(summary[1], "IS\t" + FormatPattern("ffffff", 0, Chart.Series[0]->Points[0].Value));
    EXPECT_EQ(summary[3], "L5\t" + FormatPattern("ffffff", 0, Chart.Series[1]->Points[0].Value));
    // A second series with the same description gets its own summary section, marked "(2)".
    EXPECT_EQ(Chart.Log.SectionRows("Fox (2); Summary")[3], summary[3]) << "a summary per series";

    // lastDay 0 leaves a single day.
    Chart.ApplySettings(Settings(FiveDays, 0, Series("ra")));
    EXPECT_EQ(Chart.Log.SectionRows("Fox; Summary").back(),
              "Note\tfewer than two days with data: the metrics are undefined");
    EXPECT_EQ(Chart.Log.SectionRows("Fox; Summary")[7], "RA\tNaN");
}

TEST_F(RestActivityChart, ChartByTimeOfDayRefusesThem) {
    // Grouping by time of day in steps of 60.
    const std::string byTime = R"({"Type":"Time","Start":0,"Step":"60"})";
    Chart.ApplySettings(Settings(FiveDays, 9, Series("l5")));
    const TRows before = Chart.Log.SectionRows("Fox");
    TScopedScriptedDialogs dialogs;
    // Switching the grouping of a chart with such a series, or adding one to a chart by time of day.
    Chart.ApplySettings(R"({"Data.Grouping":)" + byTime + "}");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_NE(dialogs.Messages[0].Text.find("L5 of series 1"), std::string::npos) << dialogs.Messages[0].Text;
    EXPECT_NE(dialogs.Messages[0].Text.find("time of day"), std::string::npos);
    // The grouping stays by date, and the log is unchanged.
    EXPECT_EQ(Chart.Grouping.Kind, GroupingDate) << "nothing changed";
    EXPECT_EQ(Chart.Log.SectionRows("Fox"), before);

    TStatisticalChart timeChart("Time");
    Data.Adopt(timeChart);
    // A second chart shares the dialog scope, so its message is the second one; series are
    // numbered from 1, so the IV is series 2.
    timeChart.ApplySettings(Settings(byTime, 9, Series("mean") + "," + Series("IV")));
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_NE(dialogs.Messages[1].Text.find("IV of series 2"), std::string::npos);
    // The whole series list is refused, not just the IV entry.
    EXPECT_TRUE(timeChart.Series.empty());
}

TEST_F(RestActivityChart, SavedChartsKeepThem) {
    // Sliding windows with an M10 series, so both the per-window log and the summary must survive
    // the round trip.
    Chart.ApplySettings(Settings(SlidingFiveDays, 9, Series("m10")));
    TStatisticalChart restored;
    Data.Adopt(restored);
    restored.RestoreSettingsText(Chart.SaveSettingsText());
    ASSERT_EQ(restored.Series.size(), 1u);
    EXPECT_TRUE(restored.Series[0]->RestActivity);
    EXPECT_EQ(restored.Log.SectionRows("Fox"), Chart.Log.SectionRows("Fox"));
    EXPECT_EQ(restored.Log.SectionRows("Fox; Summary"), Chart.Log.SectionRows("Fox; Summary"));
}

} // namespace
