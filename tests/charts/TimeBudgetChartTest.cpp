#include "charts/ChrTimeBudget.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TRows = std::vector<std::string>;

// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Active (100) in the 5-minute intervals from 06:00 to 08:00 and from 18:00 to 21:00; a sample closes its
// interval, so secondOfDay is the interval's end.
int TwoBouts(int, int second) {
    const int start = (second == 0 ? 86400 : second) - 300;
    return (start >= 6 * 3600 && start < 8 * 3600) || (start >= 18 * 3600 && start < 21 * 3600) ? 100 : 0;
}

class TimeBudgetChart : public ::testing::Test {
protected:
    TimeBudgetChart() : Data(EncodeDate(2009, 12, 31), 40, 300, TwoBouts) { Data.Adopt(Chart); }

    std::string Series(const std::string& analysis, const std::string& description) const {
        return R"({"Dataset":)" + std::to_string(Data.Identity()) + R"(,"Analysis":")" + analysis +
               R"(","Description":")" + description + "\"}";
    }
    // Day from 06:00 to 18:00, night from 18:00 to 06:00 universal time, `days` days from 1 January 2010.
    void Apply(int days, const std::vector<std::string>& series, const std::string& more = "") {
        std::string list;
        for (const std::string& entry : series) {
            list += (list.empty() ? "" : ",") + entry;
        }
        Chart.ApplySettings(
            R"({"Data.Intervals":[{"Name":"Day","Position":21600},{"Name":"Night","Position":64800}],)"
            R"("Data.Dates":{"StartDate":)" +
            std::to_string(January2010) + R"(,"EndDate":)" + std::to_string(January2010 + days - 1) +
            R"(},"Data.Series":[)" + list + "]" + more + "}");
    }

    TTestDataset Data;
    TTimeBudgetChart Chart;
};

TEST_F(TimeBudgetChart, PointsOfEveryQuantity) {
    struct TCase {
        std::string Analysis;
        double Value; // of every day
    };
    const std::vector<TCase> cases = {
        {"actt,0,h", 5}, {"actt,1,%", 200.0 / 24}, {"rstt,2,h", 9}, {"nump,0", 2}, {"mdrp,2", 180},
        {"numb,1", 1},   {"mdrb,1", 600},          {"duid", -0.2},
    };
    for (const TCase& c : cases) {
        Apply(30, {Series(c.Analysis, "fox")});
        ASSERT_EQ(Chart.Series.size(), 1u);
        const auto& points = Chart.Series[0]->Points;
        ASSERT_EQ(points.size(), 30u) << c.Analysis;
        EXPECT_EQ(points[0].X, January2010) << c.Analysis;
        EXPECT_EQ(points[29].X, January2010 + 29) << c.Analysis;
        // The last day's night break is still open at the end of the period.
        for (std::size_t day = 0; day + 1 < points.size(); ++day) {
            EXPECT_NEAR(points[day].Value, c.Value, 1e-9) << c.Analysis << " day " << day;
        }
    }
    EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 30.01.2010, time budget");
}

// Without an interval index, or with one the chart does not have, a series has no points.
TEST_F(TimeBudgetChart, NoPointsWithoutAValidInterval) {
    for (const std::string analysis : {"actt", "rstt,3,h", "nump,-1", "numb,x", "mdrb,99999999999"}) {
        Apply(3, {Series(analysis, "fox")});
        ASSERT_EQ(Chart.Series.size(), 1u);
        EXPECT_TRUE(Chart.Series[0]->Points.empty()) << analysis;
    }
}

TEST_F(TimeBudgetChart, LogTableAndSummary) {
    Apply(2, {Series("actt,1,h", "fox")});
    const TRows& rows = Chart.Log.SectionRows("fox");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(
        rows[0],
        "#\tDate\tAct. time 24h [h]\tAct. time 24h [%]\tAct. time Day [h]\tAct. time Day [%]\tAct. time "
        "Night [h]"
        "\tAct. time Night [%]\tRest time 24h [h]\tRest time 24h [%]\tRest time Day [h]\tRest time Day [%]"
        "\tRest time Night [h]\tRest time Night [%]\tDiurnality index\tNum. peaks 24h\tNum. peaks Day"
        "\tNum. peaks Night\tMean dur. of peaks 24h [min]\tMean dur. of peaks Day [min]"
        "\tMean dur. of peaks Night [min]\tNum. breaks 24h\tNum. breaks Day\tNum. breaks Night"
        "\tMean dur. of breaks 24h [min]\tMean dur. of breaks Day [min]\tMean dur. of breaks Night [min]");
    EXPECT_EQ(rows[1],
              "1\t2010-01-01\t5.000\t20.833\t2.000\t8.333\t3.000\t12.500\t19.000\t79.167\t10.000\t41.667"
              "\t9.000\t37.500\t-0.200\t2\t1\t1\t150.0\t120.0\t180.0\t2\t1\t1\t570.0\t600.0\t540.0");
    const TRows& summary = Chart.Log.SectionRows("fox; Summary");
    ASSERT_GE(summary.size(), 6u);
    EXPECT_EQ(summary[0], "Parameter\tMean\tStdDev");
    EXPECT_EQ(summary[1], "Mean act. time 24h [h]\t5.000\t0.000");
    EXPECT_EQ(summary[3], "Mean rest time 24h [h]\t19.000\t0.000");
    EXPECT_EQ(summary[5], "Mean act. time Day [h]\t2.000\t0.000");
    EXPECT_EQ(summary[13], "Mean diurnality index\t-0.200\t0.000");
    // The second night's break is still open at the end: no break, duration 0 that night.
    EXPECT_EQ(summary.back(), "Mean duration of breaks Night [min]\t270.000\t381.838");
}

// A null position is neither a clock time nor a sun code: refused with a message, no points.
TEST_F(TimeBudgetChart, RefusedPositions) {
    TScopedScriptedDialogs dialogs;
    Chart.ApplySettings(
        R"({"Data.Intervals":[{"Name":"Day","Position":null},{"Name":"Night","Position":"S"}],)"
        R"("Data.Dates":{"StartDate":3653,"EndDate":3655},"Data.Series":[)" +
        Series("duid", "fox") + "]}");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_NE(dialogs.Messages[0].Text.find("neither"), std::string::npos) << dialogs.Messages[0].Text;
    EXPECT_EQ(dialogs.Messages[0].Caption, "Time budget chart");
    ASSERT_EQ(Chart.Series.size(), 1u);
    EXPECT_TRUE(Chart.Series[0]->Points.empty());
}

// Renaming an interval renames the columns; changing only the day and night indices recomputes the index.
TEST_F(TimeBudgetChart, FragmentsOfIntervalsAndRatio) {
    Apply(3, {Series("duid", "fox")});
    EXPECT_NEAR(Chart.Series[0]->Points[0].Value, -0.2, 1e-12);
    Chart.ApplySettings(R"({"Data.DayNightRatio":{"Day":1,"Night":0}})");
    ASSERT_EQ(Chart.Series.size(), 1u);
    EXPECT_NEAR(Chart.Series[0]->Points[0].Value, 0.2, 1e-12);
    Chart.ApplySettings(R"({"Data.DayNightRatio":{"Day":0,"Night":5}})");
    EXPECT_TRUE(std::isnan(Chart.Series[0]->Points[0].Value)) << "an index outside the intervals";
    Chart.ApplySettings(
        R"({"Data.Intervals":[{"Name":"Light","Position":21600},{"Name":"Dark","Position":64800}]})");
    EXPECT_NE(Chart.Log.SectionRows("fox")[0].find("Act. time Light [h]"), std::string::npos);
}

} // namespace
