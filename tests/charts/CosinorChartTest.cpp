/*
 * Drives the cosinor chart with a synthetic recording whose activity follows a 24-hour cosine
 * peaking at 18:00. Each test applies a JSON settings string through ApplySettings, which fills
 * Chart.Series with fitted results. It then checks the fitted parameters, the per-series log, the
 * title and period parsing, the hover hint, the legend layout or the dataset links. Steps that
 * draw need an attached image or an explicit target before Redraw or Draw. The fixture adopts the
 * chart into the dataset before any settings name it.
 */
#include "charts/ChrCosinor.h"
#include "charts/RecordingTarget.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using TRows = std::vector<std::string>;

// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Activity peaking at 18:00 with a little variation from sample to sample.
int PeakAtSix(int, int second) {
    // Second 64800 is 18:00, where the cosine is 1 and the value 90; at midnight the cosine is 0
    // and the value 50, so the fitted amplitude is 40. The added second / 300 % 3 cycles 0, 1, 2
    // over consecutive 300-second samples, lifting the mean by about 1 without moving the peak.
    return static_cast<int>(
               std::lround(50 + 40 * std::cos(2 * std::numbers::pi * (second - 64800) / 86400.0))) +
           second / 300 % 3;
}

class CosinorChart : public ::testing::Test {
protected:
    // Adopt links the dataset to the chart so that settings can name it through Data.Identity().
    CosinorChart() : Data(EncodeDate(2010, 1, 1), 10, 300, PeakAtSix) { Data.Adopt(Chart); }

    // Builds a complete settings object for one channel-0 series described as "fox", over days
    // January2010 to January2010 + lastDay; the default 9 gives 01.01.2010 to 10.01.2010. Extra
    // keys in more are spliced in before the closing brace, so more must begin with a comma.
    void Apply(const std::string& more = "", int lastDay = 9) {
        Chart.ApplySettings(R"({"Data.Dates":{"StartDate":)" + std::to_string(January2010) +
                            R"(,"EndDate":)" + std::to_string(January2010 + lastDay) +
                            R"(},"Data.Series":[{"Dataset":)" + std::to_string(Data.Identity()) +
                            R"(,"Channel":0,"Description":"fox","Color":-1,"LineWidth":1}])" + more + "}");
    }

    TTestDataset Data;
    TCosinorChart Chart;
};

// A profile peaking at 18:00: acrophase −270°, its tip to the left of the centre.
TEST_F(CosinorChart, EveningPeak) {
    Apply();
    ASSERT_EQ(Chart.Series.size(), 1u);
    const TCosinorResult& r = Chart.Series[0]->Results;
    // The acrophase is in radians: 18:00 is three quarters of a day, 0.75 × 360 = 270 degrees,
    // negative because the angle runs clockwise from the top, as the hint test shows.
    EXPECT_NEAR(r[CosinorAcrophase] * 180 / std::numbers::pi, -270, 0.5);
    EXPECT_NEAR(r[CosinorAmplitude], 40, 0.5);
    EXPECT_NEAR(std::sin(r[CosinorAcrophase]), 1, 1e-3) << "the tip's x, −A sin φ, is negative";
    TOffscreenImage image;
    ASSERT_TRUE(Chart.AttachImage(&image));
    Chart.Redraw();
    const TRows& log = Chart.Log.SectionRows("fox");
    // One header row and ten parameter rows; row 1 is the p-value, row 5 the lower amplitude bound
    // and row 9 the acrophase, given both in degrees and as a clock time.
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log[0], "Parameter\tValue");
    EXPECT_EQ(log[1].rfind("p\t0.00000", 0), 0u) << log[1];
    EXPECT_EQ(log[9].rfind("Acrophase\t-2", 0), 0u) << log[9];
    EXPECT_NE(log[9].find("°; 18:0"), std::string::npos) << log[9];
    // The title joins the date span, the chart kind and the period text, with an en dash between
    // the dates.
    EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 10.01.2010, Cosinor, 24h");
}

TEST_F(CosinorChart, PeriodTextAndOrigin) {
    struct TCase {
        std::string Step;
        std::string Period;
    };
    // Steps without a unit, with a bad prefix, or that are zero, negative, tiny or huge fall back
    // to 24h; valid hours and days, fractional ones included, are kept as written.
    for (const TCase& c : std::vector<TCase>{{"24", "24h"},
                                             {"x7d", "24h"},
                                             {"12h", "12h"},
                                             {"0h", "24h"},
                                             {"-24h", "24h"},
                                             {"0.0001h", "24h"},
                                             {"1000y", "24h"},
                                             {"1.5d", "1.5d"},
                                             {"7d", "7d"}}) {
        Apply(R"(,"Data.Grouping":{"Type":"Cosinor","Step":")" + c.Step + "\"}");
        EXPECT_EQ(Chart.PeriodText, c.Period) << c.Step;
        EXPECT_EQ(Chart.Text("Data.Grouping.Step"), c.Period) << c.Step;
    }
    // Start is a day number on a scale where 36526 lands on second 0 of the period clock, so the
    // extra half day gives 43200 seconds.
    Apply(R"(,"Data.Grouping":{"Step":"1.5d","Start":36526.5})");
    EXPECT_EQ(Chart.PeriodStart, 43200);
    // An origin before 2000 is a whole number of days away: the same phases, not 2³² seconds off.
    Apply(R"(,"Data.Grouping":{"Step":"24h","Start":36000})");
    // 36000 − 36526 = −526 whole days, times 86400 seconds.
    EXPECT_EQ(Chart.PeriodStart, -526LL * 86400);
    // A whole-day shift of a 24h origin leaves the fitted phase at 18:00.
    EXPECT_NEAR(Chart.Series[0]->Results[CosinorAcrophase] * 180 / std::numbers::pi, -270, 0.5);
    // lastDay 30 stretches the span to 31 January, and the 7d step appears in the title.
    Apply(R"(,"Data.Grouping":{"Step":"7d"})", 30);
    EXPECT_EQ(Chart.Title, "01.01.2010 \u2013 31.01.2010, Cosinor, 7d");
}

TEST_F(CosinorChart, HintOverThePlot) {
    Apply();
    TOffscreenImage image;
    ASSERT_TRUE(Chart.AttachImage(&image));
    Chart.Redraw();
    // The centre of PlotRect and half the plot radius, truncated to int; the expected R uses the
    // same truncated half. For example, a radius of 101 gives half 50 and R = RadiusMax × 50 /
    // 101.
    const int cx = (Chart.PlotRect.Left + Chart.PlotRect.Right) / 2;
    const int cy = (Chart.PlotRect.Top + Chart.PlotRect.Bottom) / 2;
    const int half = static_cast<int>(Chart.PlotRadius / 2);
    // Straight above the centre is angle 0 and straight right is −90, matching the
    // clockwise-negative acrophase.
    Chart.MouseMove({}, cx, cy - half);
    EXPECT_EQ(image.Hint,
              "R: " + FormatFixed(Chart.RadiusMax * half / Chart.PlotRadius, 2) + "\r\nA: 0\u00b0|");
    Chart.MouseMove({}, cx + half, cy);
    EXPECT_NE(image.Hint.find("A: -90\u00b0|"), std::string::npos) << image.Hint;
    // Five pixels beyond the circle there is no hint at all.
    Chart.MouseMove({}, cx + static_cast<int>(Chart.PlotRadius) + 5, cy);
    EXPECT_EQ(image.Hint, "");
}

// No samples in the period: no fit, "N/A" in the log, and a radial scale of 1 instead of 0.
TEST_F(CosinorChart, SeriesWithoutSamples) {
    // Days 5000 to 5010 lie long after January 2010, where the recording starts, so the series has
    // no samples.
    Chart.ApplySettings(R"({"Data.Dates":{"StartDate":5000,"EndDate":5010},"Data.Series":[{"Dataset":)" +
                        std::to_string(Data.Identity()) + R"(,"Description":"empty"}]})");
    TOffscreenImage image;
    ASSERT_TRUE(Chart.AttachImage(&image));
    Chart.Redraw();
    EXPECT_EQ(Chart.RadiusMax, 1);
    const TRows& log = Chart.Log.SectionRows("empty");
    // Rows keep their labels but show N/A in place of numbers.
    EXPECT_EQ(log[5], "Amplitude, CI low\tN/A");
    EXPECT_EQ(log[9], "Acrophase\tN/A");
}

TEST_F(CosinorChart, EqualDescriptionsKeepTheirSections) {
    const std::string entry = R"({"Dataset":)" + std::to_string(Data.Identity()) + R"(,"Description":"fox"})";
    Chart.ApplySettings(R"({"Data.Dates":{"StartDate":3653,"EndDate":3662},"Data.Series":[)" + entry + "," +
                        entry + "]}");
    TOffscreenImage image;
    ASSERT_TRUE(Chart.AttachImage(&image));
    Chart.Redraw();
    // Two series with the same description get separate log sections; the second takes a (2)
    // suffix instead of replacing the first.
    EXPECT_EQ(Chart.Log.SectionCount(), 2);
    EXPECT_EQ(Chart.Log.SectionName(1), "fox (2)");
}

// The channels of one recording share their extraction but keep their own values.
TEST_F(CosinorChart, ChannelsOfOneRecording) {
    const std::string dataset = R"({"Dataset":)" + std::to_string(Data.Identity());
    Chart.ApplySettings(R"({"Data.Dates":{"StartDate":3653,"EndDate":3662},"Data.Series":[)" + dataset +
                        R"(,"Channel":0},)" + dataset + R"(,"Channel":1}]})");
    ASSERT_EQ(Chart.Series.size(), 2u);
    // Both series read the same dataset. The assertions pass only when the two mesors sum to 255
    // with identical amplitudes, so each series must have fitted its own channel's values.
    EXPECT_NEAR(Chart.Series[0]->Results[CosinorMesor] + Chart.Series[1]->Results[CosinorMesor], 255, 1e-9);
    EXPECT_NEAR(Chart.Series[0]->Results[CosinorAmplitude], Chart.Series[1]->Results[CosinorAmplitude], 1e-9);
}

TEST_F(CosinorChart, LinksFollowTheSeries) {
    for (int i = 0; i < 3; ++i) {
        Apply();
    }
    // Applying the same one-series settings three times leaves one link, so each apply replaces
    // the earlier series' link rather than adding to it; deleting the only series removes it.
    EXPECT_EQ(Data.Dataset->LinkedChartCount(), 1);
    Chart.DeleteSeries(0);
    EXPECT_EQ(Data.Dataset->LinkedChartCount(), 0);
}

// Text as wide as its size makes it, so that smaller text takes less room.
class TSizedTextTarget : public TRecordingTarget {
public:
    void SetFont(const std::string&, bool, bool, double size) override { Size = size; }
    double TextWidth(const std::string& text) override {
        // Width is 0.6 × size per character; for example, four characters at size 10 take 24
        // units, so a smaller font really narrows the text.
        return 0.6 * Size * static_cast<double>(text.size());
    }
    void DrawText(const std::string& text, double x, double y, double alignX, double alignY,
                  double angle) override {
        TRecordingTarget::DrawText(text, x, y, alignX, alignY, angle);
        // Sizes stays in step with Texts so the two can be paired by index; this holds while the
        // base DrawText adds one entry per call.
        Sizes.push_back(Size);
    }
    double Size = 12;
    std::vector<double> Sizes;
};

TEST_F(CosinorChart, TheLegendFitsTheSmallestPictureWhole) {
    struct TCase {
        std::string Name;
        std::string Series;
        bool Table;
    };
    const auto entry = [this](const std::string& description) {
        return R"({"Dataset":)" + std::to_string(Data.Identity()) + R"(,"Channel":0,"Description":")" +
               description + R"(","Color":-1,"LineWidth":1})";
    };
    // Fourteen series, s0 to s13, give more legend rows than half of a 200-pixel picture holds.
    std::string many = entry("s0");
    for (int k = 1; k < 14; ++k) {
        many += "," + entry("s" + std::to_string(k));
    }
    // Table tells whether the legend table, with its Acrophase header, is expected, or the message
    // that it was omitted.
    const TCase cases[] = {
        {"one series in smaller text", entry("fox"), true},
        {"more rows than half the height holds", many, false},
    };
    for (const TCase& c : cases) {
        Chart.ApplySettings(R"({"Canvas.Width":200,"Canvas.Height":200,"Data.Dates":{"StartDate":)" +
                            std::to_string(January2010) + R"(,"EndDate":)" + std::to_string(January2010 + 9) +
                            R"(},"Data.Series":[)" + c.Series + "]}");
        ASSERT_EQ(Chart.PictureWidth(), 200) << c.Name;
        TSizedTextTarget target;
        Chart.Draw(target);
        const TRecordingTarget::TText* header = target.FindText("Acrophase");
        EXPECT_EQ(header != nullptr, c.Table) << c.Name;
        EXPECT_EQ(target.FindText("Legend omitted: the picture is too small") != nullptr, !c.Table) << c.Name;
        for (std::size_t i = 0; i < target.Texts.size(); ++i) {
            const TRecordingTarget::TText& text = target.Texts[i];
            const double width = 0.6 * target.Sizes[i] * static_cast<double>(text.Text.size());
            // AlignX is the fraction of the width left of the anchor, so centred text (0.5) of
            // width 60 at x 100 spans 70 to 130. Every text must lie inside the 200-pixel picture,
            // with half a pixel of slack.
            const double left = text.OriginX + text.X - text.AlignX * width;
            EXPECT_GE(left, -0.5) << c.Name << ": " << text.Text;
            EXPECT_LE(left + width, 200.5) << c.Name << ": " << text.Text;
        }
    }
}

} // namespace
