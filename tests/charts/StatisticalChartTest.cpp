/*
 * Tests the statistical chart against an in-memory dataset of 100 days with four samples a day.
 * The fixture builds the dataset, gives it an ID and points the chart at its dataset list. Apply
 * then sends one settings text holding the grouping, the period as offsets from January2010, and
 * the series list. Each test reads back what the settings rebuild: log sections, series points,
 * title, credit line, axis ranges and dataset links.
 */
#include "charts/ChrStatistical.h"
#include "charts/RecordingTarget.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using TRows = std::vector<std::string>;

// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Four samples a day (06:00, 12:00, 18:00 and midnight close the day's quarters): 1, 2, 3, 6 on the first
// day, 10 on every later one.
int QuarterValue(int day, int second) {
    // The midnight sample that closes day 0 arrives as day 1, second 0, so day 0 itself only sees
    // 06:00, 12:00 and 18:00, giving 1, 2 and 3.
    if (day == 0) {
        return second / 21600;
    }
    // This gives day 0's last quarter (day 1 at second 0) the value 6. Day 2 at second 0 and every
    // later sample give 10.
    return day == 1 && second == 0 ? 6 : 10;
}

class StatisticalChart : public ::testing::Test {
protected:
    // A 21600-second interval makes four samples a day.
    StatisticalChart() : Data(EncodeDate(2010, 1, 1), 100, 21600, QuarterValue) {
        // Saved settings name the dataset by this ID, as the save and restore test checks.
        Data.Dataset->SetID("Fox00001");
        // Runs after both members are built, so the chart resolves its series in this dataset's
        // list from the first ApplySettings on.
        Data.Adopt(Chart);
    }

    // A number, so Series puts it into the JSON unquoted.
    std::string Identity() const { return std::to_string(Data.Identity()); }
    // A series entry on the test dataset; `more` adds members.
    std::string Series(const std::string& analysis, const std::string& more = "") const {
        // `more` must start with a comma, since it follows the Analysis string directly:
        // Series("mean", ",\"Description\":\"Fox\"") yields
        // {"Dataset":N,"Channel":0,"Analysis":"mean","Description":"Fox"}.
        return R"({"Dataset":)" + Identity() + R"(,"Channel":0,"Analysis":")" + analysis + "\"" + more + "}";
    }
    // firstDay and lastDay are inclusive offsets from January2010, so 0 and 1 give StartDate 3653
    // and EndDate 3654: two days.
    void Apply(const std::string& grouping, int firstDay, int lastDay,
               const std::vector<std::string>& series) {
        std::string list;
        for (const std::string& entry : series) {
            list += (list.empty() ? "" : ",") + entry;
        }
        // Grouping, dates and series go in one call, so each Apply replaces all three.
        Chart.ApplySettings(R"({"Data.Grouping":)" + grouping + R"(,"Data.Dates":{"StartDate":)" +
                            std::to_string(January2010 + firstDay) + R"(,"EndDate":)" +
                            std::to_string(January2010 + lastDay) + R"(},"Data.Series":[)" + list + "]}");
    }

    // Declared before Chart, so the dataset is built first and destroyed last.
    TTestDataset Data;
    TStatisticalChart Chart;
};

// Starts on January2010, with one-day windows that do not overlap.
const std::string Daily = R"({"Type":"Date","Start":3653,"Step":"1d","Overlap":false})";

TEST_F(StatisticalChart, LogHoldsTheStatisticsOfEveryDay) {
    Apply(Daily, 0, 1, {Series("mean,stderr", R"(,"Description":"Fox")")});
    // Day one holds 1, 2, 3 and 6: mean 3, median 2.5, sample deviation sqrt(14/3) = 2.16025,
    // standard error 2.16025/2 = 1.08012. The bounds are the mean minus and plus one standard
    // error.
    EXPECT_EQ(Chart.Log.SectionRows("Fox"),
              (TRows{"#\tDate\tMean\tMedian\tStdDev\tCount\tStdErr\tLower bound\tUpper bound",
                     "1\t2010-01-01\t3.00000\t2.50\t2.16025\t4\t1.08012\t1.91988\t4.08012",
                     "2\t2010-01-02\t10.00000\t10.00\t0.00000\t4\t0.00000\t10.00000\t10.00000"}));
    ASSERT_EQ(Chart.Series.size(), 1u);
    const auto& points = Chart.Series[0]->Points;
    ASSERT_EQ(points.size(), 2u);
    // X is the window's index from the grouping start, not a date.
    EXPECT_EQ(points[0].X, 0);
    EXPECT_DOUBLE_EQ(points[0].Value, 3);
    EXPECT_NEAR(points[0].Lower, 1.919877, 1e-6);
    EXPECT_EQ(points[1].N, 4);
    EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 02.01.2010, statistical by date");
}

TEST_F(StatisticalChart, LogRowsFollowTheAnalysis) {
    struct TCase {
        std::string Analysis;
        std::string Grouping;
        TRows Rows; // the header and the first row
    };
    const std::string weekly = R"({"Type":"Date","Start":3653,"Step":"7d"})";
    // The first week holds 28 samples, 1+2+3+6 plus 24 tens: 252/28 = 9.
    const std::vector<TCase> cases = {
        {"median",
         weekly,
         {"#\tStart\tEnd\tMean\tMedian\tStdDev\tCount\tStdErr",
          "1\t2010-01-01\t2010-01-07\t9.00000\t10.00\t2.59629\t28\t0.49065"}},
        {"count",
         weekly,
         {"#\tStart\tEnd\tMean\tMedian\tStdDev\tCount\tStdErr", "1\t2010-01-01\t2010-01-07"}},
        // No statistic that this chart knows: no header, and a NaN point for every window.
        {"sum", weekly, {"1\t2010-01-01\t2010-01-07", "2\t2010-01-08\t2010-01-14"}},
        {"mean",
         R"({"Type":"Time","Start":0,"Step":"360"})",
         {"#\tStart\tEnd\tMean\tMedian\tStdDev\tCount\tStdErr",
          "1\t00:00\t06:00\t9.95833\t10.00\t0.40825\t96\t0.04167"}},
        // Month windows are labelled by their own days, clamped as they advance.
        {"count",
         R"({"Type":"Date","Start":3683,"Step":"1M"})",
         {"#\tStart\tEnd\tMean\tMedian\tStdDev\tCount\tStdErr", "1\t2010-01-31\t2010-02-27"}},
    };
    // Every case covers days 0 to 95, and only the header and first row are compared.
    for (const TCase& c : cases) {
        Apply(c.Grouping, 0, 95, {Series(c.Analysis, R"(,"Description":"Fox")")});
        const TRows rows = Chart.Log.SectionRows("Fox");
        ASSERT_GE(rows.size(), 2u) << c.Analysis;
        EXPECT_EQ(TRows(rows.begin(), rows.begin() + 2), c.Rows) << c.Analysis << " " << c.Grouping;
    }
    // The month case was applied last. Row 2 is its second window, which starts from the clamped
    // 28 February.
    EXPECT_EQ(Chart.Log.SectionRows("Fox")[1 + 1], "2\t2010-02-28\t2010-03-27");
    // Only whole weeks inside days 0 to 35 count: five, the last ending on day 34.
    Apply(R"({"Type":"Date","Start":3653,"Step":"7d"})", 0, 35, {Series("sum")});
    ASSERT_EQ(Chart.Series[0]->Points.size(), 5u);
    EXPECT_TRUE(std::isnan(Chart.Series[0]->Points[4].Value));
    EXPECT_EQ(Chart.Series[0]->Points[4].X, 4) << "a NaN point keeps the bin's position";
    Apply(R"({"Type":"Date","Start":3653,"Step":"7d"})", 0, 35, {Series("count")});
    // Seven days of four samples each.
    EXPECT_EQ(Chart.Series[0]->Points[1].Value, 28);
}

TEST_F(StatisticalChart, BoundsBelongToEachSeries) {
    // ALPHA is written in upper case, and Sigma 2 asks for two standard deviations around the
    // mean.
    Apply(Daily, 0, 1,
          {Series("mean,ALPHA,0.05", R"(,"Description":"A")"), Series("mean", R"(,"Description":"B")"),
           Series("mean,Sigma,2", R"(,"Description":"C")")});
    EXPECT_EQ(Chart.Series[0]->BoundType, "alpha");
    EXPECT_FALSE(std::isnan(Chart.Series[0]->Points[0].Lower));
    EXPECT_TRUE(std::isnan(Chart.Series[1]->Points[0].Lower))
        << "no bounds carried over from the series before";
    // A series without bounds has no bound columns.
    EXPECT_EQ(Chart.Log.SectionRows("B")[0], "#\tDate\tMean\tMedian\tStdDev\tCount\tStdErr");
    // Mean 3 plus 2 times the day's deviation of 2.160247.
    EXPECT_NEAR(Chart.Series[2]->Points[0].Upper, 3 + 2 * 2.160247, 1e-6);
}

TEST_F(StatisticalChart, SectionNamesAreUniqueWithinTheChart) {
    // The second description differs only in case but still counts as a repeat.
    Apply(Daily, 0, 1,
          {Series("mean", R"(,"Description":"Fox")"), Series("median", R"(,"Description":"fox")"),
           Series("count", R"(,"Description":"Fox")")});
    ASSERT_EQ(Chart.Log.SectionCount(), 3);
    EXPECT_EQ(Chart.Log.SectionName(0), "Fox");
    // Here the suffix matches the series' position counted from 1.
    EXPECT_EQ(Chart.Log.SectionName(1), "fox (2)");
    EXPECT_EQ(Chart.Log.SectionName(2), "Fox (3)");
}

TEST_F(StatisticalChart, RhythmSeriesAreDecidedWithoutRegardToCase) {
    // Overlapping one-day windows over days 0 to 3. The analysis is written in upper case.
    Apply(R"({"Type":"Date","Start":3653,"Step":"1d","Overlap":true})", 0, 3,
          {Series("DFC", R"(,"Description":"R")")});
    ASSERT_TRUE(Chart.Series[0]->Rhythm);
    const TRows rows = Chart.Log.SectionRows("R");
    // One date per window on one-day steps, under one "Date" column.
    EXPECT_EQ(rows[0].rfind("#\tDate\tDFC\tHarm. part\t1\t2\t3\t", 0), 0u);
    // The harmonic columns run up to 24.
    EXPECT_EQ(rows[0].substr(rows[0].size() - 3), "\t24");
    EXPECT_EQ(rows[1].substr(0, 13), "1\t2010-01-01\t");
    EXPECT_EQ(Chart.CreditLine().rfind("DFC:", 0), 0u);
}

TEST_F(StatisticalChart, CreditLineFollowsTheRhythmSeries) {
    const std::string rhythm = R"({"Type":"Date","Start":3653,"Step":"1d","Overlap":true})";
    Apply(rhythm, 0, 3, {Series("dfc"), Series("harm")});
    const std::string both = Chart.CreditLine();
    EXPECT_NE(both.find("DFC"), std::string::npos);
    EXPECT_NE(both.find("Harmonic part"), std::string::npos);
    Apply(rhythm, 0, 3, {Series("dfc")});
    EXPECT_EQ(Chart.CreditLine().find("Harmonic"), std::string::npos);
    // The title still says rhythm analysis with only a mean series left, so it does not follow the
    // kinds of series.
    Apply(rhythm, 0, 3, {Series("mean")});
    EXPECT_EQ(Chart.CreditLine(), "");
    EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 04.01.2010, rhythm analysis");
}

TEST_F(StatisticalChart, TitleEndsOnTheLastDayOfTheLastWindow) {
    // Days 0 to 89 run from 1 January to 31 March: three whole months.
    Apply(R"({"Type":"Date","Start":3653,"Step":"1M"})", 0, 31 + 28 + 30, {Series("count")});
    EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 31.03.2010, statistical by date");
    // Weeks stay aligned to Start 3653. Day 4 leaves out the first week, so the first window
    // begins on day 7 and the last whole one ends on day 34.
    Apply(R"({"Type":"Date","Start":3653,"Step":"7d"})", 4, 35, {Series("count")});
    EXPECT_EQ(Chart.Title, "08.01.2010 \u2013 04.02.2010, statistical by date");
    // With time windows, the title spans the period itself, days 4 to 35.
    Apply(R"({"Type":"Time","Start":0,"Step":"60"})", 4, 35, {Series("count")});
    EXPECT_EQ(Chart.Title, "05.01.2010 \u2013 05.02.2010, statistical by time");
}

TEST_F(StatisticalChart, GroupingFragmentsMergeAndAreCheckedFirst) {
    // 60-minute windows give 24 points.
    Apply(R"({"Type":"Time","Start":0,"Step":"60"})", 0, 6, {Series("mean", R"(,"Description":"Fox")")});
    ASSERT_EQ(Chart.Series[0]->Points.size(), 24u);
    // Only Step is sent, and the Type and Start already set are kept.
    Chart.ApplySettings(R"({"Data.Grouping":{"Step":"30"}})");
    EXPECT_EQ(Chart.Grouping.Kind, GroupingTime) << "the other members stay";
    EXPECT_EQ(Chart.Series[0]->Points.size(), 48u);
    EXPECT_EQ(Chart.Text("Data.Grouping.Type"), "Time");

    // Collects the messages instead of showing them.
    TScopedScriptedDialogs dialogs;
    const TRows before = Chart.Log.SectionRows("Fox");
    // One bad value refuses the whole text, so the valid font size is dropped too and keeps its
    // earlier 12.
    Chart.ApplySettings(R"({"Data.Grouping":{"Step":"half an hour"},"Axes.FontSize":20})");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_NE(dialogs.Messages[0].Text.find("half an hour"), std::string::npos);
    EXPECT_EQ(Chart.Text("Data.Grouping.Step"), "30") << "nothing changed";
    EXPECT_EQ(Chart.Integer("Axes.FontSize"), 12);
    EXPECT_EQ(Chart.Series[0]->Points.size(), 48u);
    EXPECT_EQ(Chart.Log.SectionRows("Fox"), before);
}

TEST_F(StatisticalChart, NewPeriodRebuildsEverySeries) {
    // The second series asks for 3655 to 3700, but the chart ends at 3662, leaving 8 days.
    Apply(Daily, 0, 9, {Series("mean"), Series("count", R"(,"StartDate":3655,"EndDate":3700)")});
    EXPECT_EQ(Chart.Series[0]->Points.size(), 10u);
    EXPECT_EQ(Chart.Series[1]->Points.size(), 8u) << "clipped to the chart's period";
    Chart.ApplySettings(R"({"Data.Dates":{"StartDate":3660,"EndDate":3664}})");
    ASSERT_EQ(Chart.Series.size(), 2u);
    EXPECT_EQ(Chart.Series[0]->Points.size(), 5u);
    // 3660 minus the grouping start 3653.
    EXPECT_EQ(Chart.Series[1]->Points.front().X, 7);
}

TEST_F(StatisticalChart, EverySeriesLinksItsDatasetOnce) {
    {
        TStatisticalChart chart;
        Data.Adopt(chart);
        chart.ApplySettings(
            R"({"Data.Grouping":{"Type":"Date","Start":3653,"Step":"1d"},"Data.Dates":{"StartDate":3653,)"
            R"("EndDate":3655},"Data.Series":[)" +
            Series("mean") + "," + Series("count") + "]}");
        // One link per series, not one per chart.
        EXPECT_EQ(Data.Dataset->LinkedChartCount(), 2);
        chart.DeleteSeries(0);
        EXPECT_EQ(Data.Dataset->LinkedChartCount(), 1);
        chart.ApplySettings(R"({"Data.Dates":{"StartDate":3653,"EndDate":3656}})");
        // The deleted series comes back, because the new period rebuilds series from the settings.
        EXPECT_EQ(Data.Dataset->LinkedChartCount(), 2) << "rebuilt from the settings' two series";
    }
    // Destroying the chart removes its links.
    EXPECT_EQ(Data.Dataset->LinkedChartCount(), 0);
}

TEST_F(StatisticalChart, SavedSeriesNameTheirDatasetByID) {
    Apply(Daily, 0, 3, {Series("mean"), Series("median")});
    const std::string saved = Chart.SaveSettingsText();
    EXPECT_NE(saved.find(R"("Dataset":"Fox00001")"), std::string::npos);
    TStatisticalChart restored;
    Data.Adopt(restored);
    restored.RestoreSettingsText(saved);
    ASSERT_EQ(restored.Series.size(), 2u);
    EXPECT_EQ(restored.Series[1]->Points.size(), 4u);
    EXPECT_DOUBLE_EQ(restored.Series[1]->Points[0].Value, 2.5);

    TStatisticalChart missing;
    Data.Adopt(missing);
    // An unknown ID throws, and no series from the text is kept.
    EXPECT_THROW(missing.RestoreSettingsText(ReplaceText(saved, "Fox00001", "Badger01", true)),
                 TChartSettingsError);
    EXPECT_TRUE(missing.Series.empty());
}

TEST_F(StatisticalChart, SeriesEntriesMayLeaveOutWhatTheEditorFillsIn) {
    // No Channel, Description, Display or Axis is given, so the chart fills them in.
    Apply(Daily, 0, 1, {R"({"Dataset":)" + Identity() + R"(,"Analysis":"mean,alpha,0.05"})"});
    const TStatChartSeries& series = *Chart.Series[0];
    EXPECT_EQ(series.Display, "line");
    EXPECT_EQ(series.Axis, 0);
    EXPECT_EQ(series.Description, "Test fox, X, mean \u00b1 alpha 0.05");
    EXPECT_TRUE(Chart.Boolean("AxisLeft.Visible"));
}

TEST_F(StatisticalChart, RangesAndCategoriesComeFromTheSeriesWithPoints) {
    // The first series asks for days outside the chart's period, so it gets no points. Categories
    // and ranges come from the second series, on axis 1.
    Apply(Daily, 0, 2,
          {Series("mean", R"(,"StartDate":3700,"EndDate":3710)"), Series("count", R"(,"Axis":1)")});
    EXPECT_TRUE(Chart.Series[0]->Points.empty());
    EXPECT_EQ(Chart.CategoryCount(), 3);
    EXPECT_TRUE(std::isnan(Chart.MinY[0]));
    EXPECT_DOUBLE_EQ(Chart.MinY[1], 3) << "all counts 4: the range is 3 to 5";
    EXPECT_DOUBLE_EQ(Chart.MaxY[1], 5);
    // A custom range far beyond what can be labelled falls back to the data's.
    Chart.ApplySettings(R"({"AxisBottom.Min":-100000000})");
    EXPECT_EQ(Chart.CategoryCount(), 3);
    // Two extra days before the data make five categories.
    Chart.ApplySettings(R"({"AxisBottom.Min":-2})");
    EXPECT_EQ(Chart.CategoryCount(), 5);

    TRecordingTarget target;
    // With only an empty series there are no categories, but drawing still emits text.
    Apply(Daily, 0, 2, {Series("mean", R"(,"StartDate":3700,"EndDate":3710)")});
    EXPECT_EQ(Chart.CategoryCount(), 0);
    Chart.Draw(target);
    EXPECT_GT(target.Texts.size(), 0u) << "axes and legend without data";
}

// An export draws on a target of its own and frees it; the next drawing on screen must not measure the
// axis labels through it (the sanitizers report the use after free).
TEST_F(StatisticalChart, DrawsAgainAfterTheTargetOfAnEarlierDrawingIsGone) {
    // Days 0 to 20 make three whole weeks.
    Apply(R"({"Type":"Date","Start":3653,"Step":"7d","Overlap":false})", 0, 20, {Series("mean")});
    auto exported = std::make_unique<TRecordingTarget>();
    Chart.Draw(*exported);
    // The target is freed before the chart draws again, and that drawing must not reach it.
    exported.reset();
    TRecordingTarget screen;
    Chart.Draw(screen);
    EXPECT_GT(screen.Texts.size(), 0u);
}

} // namespace
