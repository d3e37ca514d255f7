/*
 * Tests of how a series entry from the series editor becomes settings. SeriesEntryMembers writes
 * the members in a fixed order, using the dataset identity the caller passes in.
 * SeriesAnalysisCode and SeriesAnalysisText build the analysis code and its readable text from the
 * chosen analysis, error bars and typed numbers. Typed numbers may use a comma, and numbers that
 * cannot be read fall back to defaults.
 */
#include "app/editing/SeriesEntry.h"

#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"

#include <gtest/gtest.h>

namespace {

TEST(SeriesEntry, NewDateSeriesWritesEveryMemberInOrder) {
    // Two days of five-minute samples that are all 5. The title set below is the first part of the
    // automatic description.
    TTestDataset fox{EncodeDate(2011, 5, 3), 2, 300, [](int, int) { return 5; }};
    fox.Dataset->SetTitle("fox.adf");
    TSeriesEntry entry;
    entry.Dataset = fox.Dataset;
    // An untouched entry has -1 for its dates and colour and uses the mean with alpha 0.05. The
    // description joins the title, the channel name "X" and the analysis text.
    EXPECT_EQ(
        SeriesEntryMembers(entry, 7),
        "\"StartDate\":-1,\"EndDate\":-1,\"UTCDelta\":0,\"Description\":\"fox.adf, X, mean \u00b1 alpha "
        "0.05\",\"Analysis\":\"mean,alpha,0.05\",\"Dataset\":7,\"Channel\":0,\"Color\":-1,"
        "\"Display\":\"line\",\"LineWidth\":2,\"DotShape\":0,\"DotSize\":0,\"Axis\":0");
}

TEST(SeriesEntry, AnalysisCodesAndTexts) {
    struct TCase {
        const char* Analysis;
        const char* ErrorBars;
        const char* Typed;
        const char* Code;
        const char* Text;
    };
    // The code always holds a number with a point: "0,01" becomes 0.01, the unreadable "x" falls
    // back to 0.05, and an empty factor becomes 1. The text, by contrast, repeats the typed input
    // as it is. Analyses without error bars ignore the error-bar choice, and their text is the
    // lower-case analysis name.
    const TCase cases[] = {
        {"Median", "Std. deviation", "1.960", "median,sigma,1.960", "median \u00b1 1.960 stddev"},
        {"Mean", "Conf. interval", "0,01", "mean,alpha,0.01", "mean \u00b1 alpha 0,01"},
        {"Mean", "Conf. interval", "x", "mean,alpha,0.05", "mean \u00b1 alpha x"},
        {"Mean", "Std. deviation", "", "mean,sigma,1", "mean \u00b1  stddev"},
        {"Mean", "Std. error", "", "mean,stderr", "mean stderr"},
        {"Median", "None", "", "median,none", "median, no error bars"},
        {"Count", "Conf. interval", "", "count", "count"},
        {"DFC", "Conf. interval", "", "dfc", "dfc"},
        {"Harm. part", "Conf. interval", "", "harm", "harm. part"},
        {"IS", "Conf. interval", "", "is", "is"},
        {"M10", "Std. error", "", "m10", "m10"},
        {"Period (chi-square)", "Conf. interval", "", "period,chi2", "period (chi-square)"},
        {"Period (Lomb\u2013Scargle)", "None", "", "period,ls", "period (lomb\u2013scargle)"},
    };
    for (const TCase& c : cases) {
        TSeriesEntry entry;
        entry.Analysis = c.Analysis;
        entry.ErrorBars = c.ErrorBars;
        entry.Alpha = entry.Factor = c.Typed;
        EXPECT_EQ(SeriesAnalysisCode(entry), c.Code) << c.Analysis << " " << c.ErrorBars;
        EXPECT_EQ(SeriesAnalysisText(entry), c.Text) << c.Analysis << " " << c.ErrorBars;
    }
}

TEST(SeriesEntry, TypedDescriptionWinsAndBadNumbersFallBack) {
    TSeriesEntry entry;
    entry.SeriesType = "Cosinor";
    entry.CustomDescription = "Fox";
    entry.UTCDelta = "1,5";
    entry.LineWidth = "wide";
    // The typed "Fox" replaces the automatic description and "1,5" is read as 1.5. The unreadable
    // "wide" gives width 1, whereas an untouched mean entry gets 2. A cosinor entry ends at
    // LineWidth, without the dot members.
    EXPECT_EQ(
        SeriesEntryMembers(entry, 1),
        "\"StartDate\":-1,\"EndDate\":-1,\"UTCDelta\":1.5,\"Description\":\"Fox\",\"Analysis\":\"cosinor\","
        "\"Dataset\":1,\"Channel\":0,\"Color\":-1,\"Display\":\"line\",\"LineWidth\":1");
}

TEST(SeriesEntry, TimeBudgetAnalysesWriteTheirUnitAndInterval) {
    struct TCase {
        const char* Code;
        int Per;
        bool Percent;
        const char* Written;
        const char* Text;
    };
    // The per index (0, 1 or 2) is written into the code, and "%" or "h" is added to give the
    // unit. "nump" carries no unit, and "duid" drops both the per index and the unit. The text
    // uses the per label in lower case.
    const TCase cases[] = {
        {"nump", 2, true, "nump,2", "number of peaks, night"},
        {"actt", 0, true, "actt,0,%", "activity time, night, percent"},
        {"rstt", 1, false, "rstt,1,h", "resting time, night, hours"},
        {"duid", 1, true, "duid", "diurnality index"},
    };
    for (const TCase& c : cases) {
        TSeriesEntry entry;
        entry.SeriesType = "Timebudget";
        entry.BudgetCode = c.Code;
        entry.PerIndex = c.Per;
        entry.PerText = "Night";
        entry.Percent = c.Percent;
        EXPECT_EQ(SeriesAnalysisCode(entry), c.Written);
        EXPECT_EQ(SeriesAnalysisText(entry), c.Text);
    }
    TSeriesEntry entry;
    entry.SeriesType = "Timebudget";
    entry.MinLengthMinutes = 2;
    entry.Longitude = "9,5";
    entry.Latitude = "north";
    // By default the budget code is "actt,0,h". Two minutes are written as 120, "9,5" is read as
    // 9.5, and the unreadable latitude becomes null.
    EXPECT_NE(SeriesEntryMembers(entry, 1).find(
                  "\"Analysis\":\"actt,0,h\",\"PeakThreshold\":100,\"ThresholdType\":1,"
                  "\"MinLength\":120,\"Longitude\":9.5,\"Latitude\":null,\"Dataset\":1"),
              std::string::npos);
}

TEST(SeriesEntry, CosinorPeriodsArePositiveAndAtLeastAnHour) {
    // The unit is h, d or y in either case. Half a day, which is 12 hours, passes, but "0.5h"
    // fails the one-hour minimum. A missing or unknown unit, an overflowing number and "nand" are
    // all rejected.
    for (const char* valid : {"24h", "1h", "7d", "0.5d", "1y", "2,5D"}) {
        EXPECT_TRUE(ValidCosinorPeriod(valid)) << valid;
    }
    for (const char* invalid : {"0h", "-1d", "0.5h", "24", "h", "", "7w", "1e400d", "nand"}) {
        EXPECT_FALSE(ValidCosinorPeriod(invalid)) << invalid;
    }
}

} // namespace
