/*
 * Tests the periodogram chart, and the period analyses of the rhythm chart, against direct calls
 * of ComputePeriodogram on the same samples. Each fixture builds a TTestDataset whose values
 * follow FreeRunning and adopts the chart into it. It then drives the chart only through
 * ApplySettings text and reads back the Series points, the Log sections and the title. Because the
 * data repeat every 24.5 hours, every expected peak lies near that period. Rejected settings are
 * checked by the dialog messages TScopedScriptedDialogs captures and by the saved settings and log
 * staying as they were.
 */
#include "analysis/Binning.h"
#include "charts/ChartRegistry.h"
#include "charts/ChrPeriodogram.h"
#include "charts/ChrStatistical.h"
#include "charts/TestDataset.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Active (100) for the first 12 hours of every 24.5-hour cycle from 2010-01-01 00:00, resting (5) after.
int FreeRunning(int day, int second) {
    // Hours since the start of the recording: day 1 at second 43200 is 36 hours, and 36 mod 24.5 =
    // 11.5 < 12, so that sample is active.
    const double hours = (day * 86400.0 + second) / 3600.0;
    return std::fmod(hours, 24.5) < 12 ? 100 : 5;
}

// Five decimals, the precision the chart's log rows use; NaN is spelled out rather than passed to
// snprintf, whose text for it is not "NaN".
std::string Fixed5(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

// Settings text that holds only Data.Periodogram, so the dates and series already applied stay in
// force.
std::string Periodogram(const std::string& members) {
    return R"({"Data.Periodogram":{)" + members + "}}";
}

class PeriodogramChart : public ::testing::Test {
protected:
    // Twenty days of 300-second samples from 2010-01-01; the chart is adopted here, before any
    // test applies settings that name the dataset by Data.Identity().
    PeriodogramChart() : Data(EncodeDate(2010, 1, 1), Days, 300, FreeRunning) { Data.Adopt(Chart); }

    // The whole recording, one series "fox", with the periodogram members given.
    void Apply(const std::string& periodogram) {
        // EndDate is inclusive: January2010 + 19 covers all 20 days, which matches the title
        // "01.01.2010 – 20.01.2010" the first test expects.
        Chart.ApplySettings(R"({"Data.Dates":{"StartDate":)" + std::to_string(January2010) +
                            R"(,"EndDate":)" + std::to_string(January2010 + Days - 1) +
                            R"(},"Data.Periodogram":{)" + periodogram + R"(},"Data.Series":[{"Dataset":)" +
                            std::to_string(Data.Identity()) + R"(,"Description":"fox"}]})");
    }

    static constexpr int Days = 20;
    TTestDataset Data;
    TPeriodogramChart Chart;
};

TEST_F(PeriodogramChart, PointsAndLogEqualTheAnalysisOfTheSeriesSamples) {
    struct TCase {
        std::string Members;
        TPeriodogramSettings Settings;
        std::string Title;
    };
    // Title suffixes by method; the full title is the date range followed by one of these.
    const std::string chi = ", periodogram, chi-square", ls = ", periodogram, Lomb\u2013Scargle";
    // Members the chart has keep their values: every case gives all of them.
    const std::vector<TCase> cases = {
        {R"("Method":"chi2","Bin":0,"MinPeriod":960,"MaxPeriod":1920,"Alpha":0.05)",
         {TPeriodogramMethod::ChiSquare, 960, 1920, 0, 0.05},
         chi},
        {R"("Method":"chi2","Bin":10,"MinPeriod":1200,"MaxPeriod":1800,"Alpha":0.01)",
         {TPeriodogramMethod::ChiSquare, 1200, 1800, 10, 0.01},
         chi},
        {R"("Method":"lombscargle","Bin":0,"MinPeriod":960,"MaxPeriod":1920,"Alpha":0.05)",
         {TPeriodogramMethod::LombScargle, 960, 1920, 0, 0.05},
         ls},
        {R"("Method":"lombscargle","Bin":15,"MinPeriod":960,"MaxPeriod":1920,"Alpha":0.05)",
         {TPeriodogramMethod::LombScargle, 960, 1920, 15, 0.05},
         ls},
    };
    for (const TCase& c : cases) {
        Apply(c.Members);
        // Every sample of the recording lies in the chart's period.
        const TPeriodogramResult expected = ComputePeriodogram(Data.Dataset->Samples, 0, 300, c.Settings);
        // A non-empty expected result keeps the per-period loop below from passing without
        // comparing anything.
        ASSERT_FALSE(expected.Periods.empty()) << c.Members;
        ASSERT_EQ(Chart.Series.size(), 1u);
        const auto& points = Chart.Series[0]->Points;
        ASSERT_EQ(points.size(), expected.Periods.size()) << c.Members;
        const std::vector<std::string>& rows = Chart.Log.SectionRows("fox");
        // One header row plus one row per period.
        ASSERT_EQ(rows.size(), expected.Periods.size() + 1) << c.Members;
        EXPECT_EQ(rows[0], "Period [h]\tPower\tThreshold");
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].X, expected.Periods[i]) << c.Members;
            EXPECT_EQ(points[i].Value, expected.Powers[i]) << c.Members;
            // Each log row is the period, power and threshold at five decimals, separated by tabs,
            // in the order of the expected periods.
            EXPECT_EQ(rows[i + 1], Fixed5(expected.Periods[i]) + "\t" + Fixed5(expected.Powers[i]) + "\t" +
                                       Fixed5(expected.Thresholds[i]))
                << c.Members;
        }
        const TPeriodogramPeak& peak = expected.Peak;
        // The data are built with a 24.5-hour cycle, so every method and bin size must find that
        // peak within 0.1 h and call it significant.
        EXPECT_NEAR(peak.Period, 24.5, 0.1) << c.Members;
        EXPECT_TRUE(peak.Significant) << c.Members;
        EXPECT_EQ(
            Chart.Log.SectionRows("fox; Peak"),
            (std::vector<std::string>{"Parameter\tValue", "Period [h]\t" + Fixed5(peak.Period),
                                      "Power\t" + Fixed5(peak.Power), "Threshold\t" + Fixed5(peak.Threshold),
                                      "p\t" + Fixed5(peak.P), "Significant\t1"}))
            << c.Members;
        // The title is the inclusive date range, then the method suffix.
        EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 20.01.2010" + c.Title);
    }
}

TEST_F(PeriodogramChart, SeriesShorterThanTwoLongestPeriodsGivesAnEmptySectionThatSaysSo) {
    // No periodogram members are given, so whatever the chart already holds stays; the range is
    // only two days (EndDate January2010 + 1).
    Chart.ApplySettings(R"({"Data.Dates":{"StartDate":)" + std::to_string(January2010) + R"(,"EndDate":)" +
                        std::to_string(January2010 + 1) + R"(},"Data.Series":[{"Dataset":)" +
                        std::to_string(Data.Identity()) + R"(,"Description":"fox"}]})");
    ASSERT_EQ(Chart.Series.size(), 1u);
    EXPECT_TRUE(Chart.Series[0]->Points.empty());
    EXPECT_EQ(Chart.Log.SectionRows("fox"), std::vector<std::string>{"Period [h]\tPower\tThreshold"});
    const std::vector<std::string>& peak = Chart.Log.SectionRows("fox; Peak");
    ASSERT_EQ(peak.size(), 2u);
    // rfind(…, 0) == 0 means the note row begins with this text; whatever follows in the row is
    // not checked.
    EXPECT_EQ(peak[1].rfind("Note\tfewer than two whole cycles of the maximum period", 0), 0u) << peak[1];
}

TEST_F(PeriodogramChart, UnusableSettingsAreReportedAndChangeNothing) {
    // A valid chi-square chart first, whose saved settings and log serve as the snapshot every
    // rejected case must leave untouched.
    Apply(R"("Method":"chi2")");
    const std::string settings = Chart.SaveSettingsText();
    const std::vector<std::string> log = Chart.Log.SectionRows("fox");
    // Each pair is one rejected member and a piece of text the dialog must contain; for example, a
    // Bin of 7 minutes is refused against 5-minute (300 s) sampling, and 7.5 because it is not
    // whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("MinPeriod":1920,"MaxPeriod":960)", "shorter than the maximum"},
        {R"("MinPeriod":9)", "at least two bins"},
        {R"("Bin":7)", "not a whole multiple of the sampling interval"},
        {R"("Bin":7.5)", "whole number of minutes"},
        {R"("Alpha":0)", "alpha"},
        {R"("Method":"fft")", "\"fft\""},
    };
    for (const auto& [members, reason] : cases) {
        // A new dialog scope for each case, so each case expects exactly one message of its own.
        TScopedScriptedDialogs dialogs;
        Chart.ApplySettings(Periodogram(members));
        ASSERT_EQ(dialogs.Messages.size(), 1u) << members;
        EXPECT_NE(dialogs.Messages[0].Text.find(reason), std::string::npos) << dialogs.Messages[0].Text;
        // Nothing of the rejected text is kept: both the saved settings and the log equal the
        // snapshot.
        EXPECT_EQ(Chart.SaveSettingsText(), settings) << members;
        EXPECT_EQ(Chart.Log.SectionRows("fox"), log) << members;
    }
    // A number outside what the key can hold is refused before the chart sees it.
    EXPECT_THROW(Chart.ApplySettings(Periodogram(R"("Alpha":1.5)")), TChartSettingsRefused);
    EXPECT_EQ(Chart.SaveSettingsText(), settings);
}

TEST_F(PeriodogramChart, SavedSettingsReopenAsTheSameChartAndLog) {
    Apply(R"("Method":"lombscargle","MinPeriod":1200,"MaxPeriod":1700)");
    // A fresh chart of the same kind, made through the registry by name rather than by copying.
    const std::unique_ptr<TActivityChart> reopened = CreateChart(ChartKindOfName("periodogram"));
    ASSERT_NE(reopened, nullptr);
    // Adopted before restoring, so that the dataset identity in the saved series can be resolved.
    Data.Adopt(*reopened);
    reopened->RestoreSettingsText(Chart.SaveSettingsText());
    // dynamic_cast to a reference throws std::bad_cast if the registry made another type, which
    // fails the test.
    auto& copy = dynamic_cast<TPeriodogramChart&>(*reopened);
    ASSERT_EQ(copy.Series.size(), 1u);
    EXPECT_EQ(copy.Title, Chart.Title);
    EXPECT_EQ(copy.Log.SectionText("fox"), Chart.Log.SectionText("fox"));
    EXPECT_EQ(copy.Log.SectionText("fox; Peak"), Chart.Log.SectionText("fox; Peak"));
    // Saving the restored chart gives the same text again, so a round trip loses nothing.
    EXPECT_EQ(copy.SaveSettingsText(), Chart.SaveSettingsText());
}

// The period analyses of the rhythm chart: each window's significant peak, from the window's own samples.
class PeriodOverTime : public ::testing::Test {
protected:
    // Forty days, so that ten-day windows fit many times over the recording.
    PeriodOverTime() : Data(EncodeDate(2010, 1, 1), 40, 300, FreeRunning) { Data.Adopt(Chart); }

    // Groups by date from 2010-01-01 in overlapping ten-day steps; `more` is appended after the
    // series array, so it must begin with a comma.
    void Apply(const std::string& analyses, const std::string& more = "") {
        Chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":)" + std::to_string(January2010) +
                            R"(,"Step":"10d","Overlap":true},"Data.Dates":{"StartDate":)" +
                            std::to_string(January2010) + R"(,"EndDate":)" +
                            std::to_string(January2010 + 39) + R"(},"Data.Series":[)" + analyses + "]" +
                            more + "}");
    }
    // A series entry whose Description equals the analysis text, so its log section is named, for
    // example, "period,chi2".
    std::string Series(const std::string& analysis) const {
        return R"({"Dataset":)" + std::to_string(Data.Identity()) + R"(,"Analysis":")" + analysis +
               R"(","Description":")" + analysis + "\"}";
    }

    TTestDataset Data;
    TStatisticalChart Chart{"Rhythm"};
};

TEST_F(PeriodOverTime, EachWindowGivesThePeakOfItsOwnSamples) {
    Apply(Series("period,chi2") + "," + Series("period,ls"), R"(,"Data.Periodogram":{"MinPeriod":1200})");
    // Window bounds are in seconds; the end is the start of the day after the last day of the
    // range.
    const std::vector<TDateWindow> windows =
        DateWindows(Chart.Grouping, January2010 * 86400LL, (January2010 + 40) * 86400LL);
    // 31 = 40 − 10 + 1, which is what overlapping windows give when a ten-day window starts on
    // each day where it still fits.
    ASSERT_EQ(windows.size(), 31u);
    TActivitySampleArray samples;
    for (int s = 0; s < 2; ++s) {
        const TStatChartSeries& series = *Chart.Series[s];
        ASSERT_EQ(series.Points.size(), windows.size());
        // Defaults apart from MinPeriod and Method, matching what the chart was given.
        TPeriodogramSettings settings;
        settings.MinPeriod = 1200;
        settings.Method = s == 0 ? TPeriodogramMethod::ChiSquare : TPeriodogramMethod::LombScargle;
        const std::vector<std::string>& rows = Chart.Log.SectionRows(series.Description);
        ASSERT_EQ(rows.size(), windows.size() + 1);
        EXPECT_EQ(rows[0], "#\tStart\tEnd\tPeriod [h]\tPeak [h]\tPower\tThreshold\tp");
        for (std::size_t i = 0; i < windows.size(); ++i) {
            Data.Dataset->ExtractSamples(samples, 0, WindowFrom(windows[i], 300, false),
                                         WindowTo(windows[i], 300, false), 0);
            const TPeriodogramResult expected = ComputePeriodogram(samples, 0, 300, settings);
            const double value = series.Points[i].Value;
            // Compared at five decimals, the precision of the log.
            EXPECT_EQ(Fixed5(value), Fixed5(SignificantPeakPeriod(expected))) << series.Description << i;
            // Ten days resolve the Lomb–Scargle frequencies to about half an hour at 24.5 h.
            EXPECT_NEAR(value, 24.5, s == 0 ? 0.1 : 0.5) << series.Description << " window " << i + 1;
        }
    }
}

// Each case is a bad method or a bad setting; the dialog must name the reason, and no series may
// be kept.
TEST_F(PeriodOverTime, UnknownMethodsAndUnusableSettingsAreReported) {
    struct TCase {
        std::string Series, More, Reason;
    };
    const std::vector<TCase> cases = {
        {Series("period,fft"), "", "neither"},
        {Series("period,chi2"), R"(,"Data.Periodogram":{"Bin":7})", "sampling interval"},
        {Series("period,ls"), R"(,"Data.Periodogram":{"MinPeriod":2000})", "shorter"},
    };
    for (const TCase& c : cases) {
        TScopedScriptedDialogs dialogs;
        Apply(c.Series, c.More);
        ASSERT_EQ(dialogs.Messages.size(), 1u) << c.Series << c.More;
        EXPECT_NE(dialogs.Messages[0].Text.find(c.Reason), std::string::npos) << dialogs.Messages[0].Text;
        EXPECT_TRUE(Chart.Series.empty()) << c.Series;
    }
}

} // namespace
