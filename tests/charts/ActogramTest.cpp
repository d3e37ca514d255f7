/*
 * Checks the actogram chart against synthetic datasets in two ways. ActogramPicture renders into
 * an offscreen image and reads bitmap pixels at places worked out from the plot rectangle and the
 * row height. ActogramLayout calls single drawing steps (legend, day and hour grids, sun lines) on
 * a recording target and inspects the texts, rectangles and strokes it recorded. Every chart is
 * first passed to the dataset's Adopt and then given the dataset's identity in Data.Dataset. Later
 * groups compare batched and unbatched raster fills and check that out-of-range or saved settings
 * still draw.
 */
#include "analysis/SunTimes.h"
#include "charts/ChrActogram.h"
#include "charts/RecordingTarget.h"
#include "charts/TestDataset.h"
#include "platform/ScriptedDialogs.h"
#include "render/RenderTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Day numbers in the settings count from DateOf2000, so May1Day is the integer the tests pass as
// Data.StartDate and Data.EndDate for the first recorded day.
const double May1 = EncodeDate(2011, 5, 1);
const int May1Day = static_cast<int>(May1 - DateOf2000);

// A palette whose entries all differ: entry j is red j, green 255 - j, blue 128.
std::string DistinctPalette() {
    // Because no two entries match, a pixel's colour identifies exactly one entry, which the
    // threshold and legend tests rely on.
    TPalette palette(256);
    for (int j = 0; j < 256; ++j) {
        palette.SetColor(j, MakeColor(j, 255 - j, 128));
    }
    return palette.ToText();
}

// The bitmap pixel as a colour value (red in the lowest byte); the chart is opaque everywhere.
TColor PixelColor(const TBitmap& bitmap, int x, int y) {
    // Moves the bitmap's ARGB word, red in bits 16 to 23, into the red-lowest layout of TColor and
    // drops alpha; for example 0xFF112233 becomes 0x332211.
    const std::uint32_t argb = bitmap.Pixel(x, y);
    return MakeColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Fixture for whole-picture checks: Draw must run before Cell, since Cell reads Plot and
// Chart.RowHeight, which the redraw sets.
class ActogramPicture : public ::testing::Test {
protected:
    // Draws an actogram of `data` on the screen target with the given settings.
    void Draw(TTestDataset& data, const std::string& settings) {
        // Adopt precedes naming the dataset by identity, the order every chart in these tests
        // keeps.
        data.Adopt(Chart);
        Chart.AttachImage(&Image);
        Chart.ApplySettings("{\"Data.Dataset\":" + std::to_string(data.Identity()) + ",\"Data.Channel\":0}");
        // A separate call, so the test's own settings are applied after the dataset link and its
        // default period are in place.
        Chart.ApplySettings(settings);
        Chart.Redraw();
        Plot = Chart.PlotRects[0];
    }
    // The pixel at a fraction of the row's span in row `row`, in its vertical middle.
    TColor Cell(int row, double fraction) const {
        // Fraction 0 is the plot's left edge and 1 its right; truncation picks the pixel column
        // that contains the point.
        const int x = Plot.Left + static_cast<int>(fraction * Plot.Width());
        // Adding half a row samples the middle of the row, so rounding of RowHeight cannot land on
        // a neighbouring row.
        const int y = Plot.Top + static_cast<int>((row + 0.5) * Chart.RowHeight);
        return PixelColor(Chart.Bitmap, x, y);
    }

    TOffscreenImage Image;
    TActogram Chart;
    TRect Plot;
};

// Every sample has the same value, so the pixel at the plot centre shows the colour that value
// maps to under the thresholds. With the full 0 to 255 range a value maps to its own entry. With
// 100 to 199 the ends map to entries 1 and 254, and values outside show the background, 65280
// being 0x00FF00.
TEST_F(ActogramPicture, ThresholdsPickPaletteEntries) {
    struct TCase {
        int Lower, Upper, Value;
        int Entry; // -1: background
    };
    const std::vector<TCase> cases = {
        {0, 255, 0, 0},       {0, 255, 200, 200}, {100, 199, 100, 1},
        {100, 199, 199, 254}, {100, 199, 99, -1}, {100, 199, 200, -1},
    };
    const TPalette palette = TPalette::FromPaletteText(DistinctPalette());
    for (const auto& c : cases) {
        // A fresh dataset and chart for each case keep one case's settings from carrying into the
        // next.
        TTestDataset data(May1, 3, 300, [&](int, int) { return c.Value; });
        TOffscreenImage image;
        TActogram chart;
        data.Adopt(chart);
        chart.AttachImage(&image);
        chart.ApplySettings(
            "{\"Data.Dataset\":" + std::to_string(data.Identity()) + ",\"Data.Channel\":0,\"Palette\":\"" +
            DistinctPalette() + "\",\"Axes.BackgroundColor\":65280,\"Data.LowerThreshold\":" +
            std::to_string(c.Lower) + ",\"Data.UpperThreshold\":" + std::to_string(c.Upper) + "}");
        const TRect plot = chart.PlotRects[0];
        const TColor pixel =
            PixelColor(chart.Bitmap, (plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2);
        EXPECT_EQ(pixel, c.Entry < 0 ? 0x00FF00u : palette.GetColor(c.Entry)) << c.Lower << " " << c.Value;
    }
}

// Two days per line over eleven days gives eleven rows, hence RowHeight is the plot height over
// 11. Row r shows day r in its left half and day r + 1 in its right half. Each day's samples equal
// 10 × day, so the entry read a quarter or three quarters across names the day drawn there.
TEST_F(ActogramPicture, DoublePlotShowsTheNextDayOnTheRight) {
    TTestDataset data(May1, 12, 300, [](int day, int) { return 10 * day; });
    Draw(data, "{\"Palette\":\"" + DistinctPalette() + "\",\"Data.DaysPerLine\":2,\"Data.StartDate\":" +
                   std::to_string(May1Day) + ",\"Data.EndDate\":" + std::to_string(May1Day + 10) + "}");
    const TPalette palette = TPalette::FromPaletteText(DistinctPalette());
    EXPECT_NEAR(Chart.RowHeight, Plot.Height() / 11.0, 1e-9);
    struct TCase {
        int Row;
        double Fraction;
        int Day;
    };
    for (const TCase c :
         {TCase{0, 0.25, 0}, TCase{0, 0.75, 1}, TCase{3, 0.25, 3}, TCase{3, 0.75, 4}, TCase{10, 0.25, 10}}) {
        EXPECT_EQ(Cell(c.Row, c.Fraction), palette.GetColor(10 * c.Day)) << c.Row << " " << c.Fraction;
    }
    // The last row's second day lies after the period: no samples were extracted for it.
    EXPECT_EQ(Cell(10, 0.75), 0xFFFFFFu);
}

// The generator returns -1 for missing samples. The background 255 is 0x0000FF in the red-lowest
// layout and must show there, while the value 255 is expected to draw black in the default
// palette.
TEST_F(ActogramPicture, GapsShowTheBackground) {
    // Day 2 has no samples from 06:00 to 12:00, the recording ends at 12:00 on day 4.
    TTestDataset data(May1, 5, 300, [](int day, int second) {
        return (day == 2 && second > 6 * 3600 && second <= 12 * 3600) || (day == 4 && second > 12 * 3600)
                   ? -1
                   : 255;
    });
    Draw(data, R"({"Axes.BackgroundColor":255})");
    // 09:00 on day 2 lies inside the gap; 15:00 on that day and 09:00 on day 1 have samples.
    EXPECT_EQ(Cell(2, 9.0 / 24), 0x0000FFu);
    EXPECT_EQ(Cell(2, 15.0 / 24), 0x000000u);
    EXPECT_EQ(Cell(1, 9.0 / 24), 0x000000u);
    // The rest of the last sample's day: background too.
    EXPECT_EQ(Cell(4, 0.75), 0x0000FFu);
}

// All samples are 0, so only the legend bar's colours matter; the bar runs from entry 0 at its
// bottom to entry 255 at its top.
TEST_F(ActogramPicture, LegendBarShowsThePaletteBottomUp) {
    TTestDataset data(May1, 3, 300, [](int, int) { return 0; });
    Draw(data, "{\"Palette\":\"" + DistinctPalette() + "\"}");
    const TPalette palette = TPalette::FromPaletteText(DistinctPalette());
    // Legend 60 wide at the right; its bar from 20% to 80% of the height, 12 pixels in.
    const int barLeft = 600 - 60 + 12;
    EXPECT_EQ(PixelColor(Chart.Bitmap, barLeft + 4, 398), palette.GetColor(0));
    EXPECT_EQ(PixelColor(Chart.Bitmap, barLeft + 4, 101), palette.GetColor(255));
    EXPECT_EQ(PixelColor(Chart.Bitmap, barLeft + 4, 250), palette.GetColor(127));
    EXPECT_EQ(PixelColor(Chart.Bitmap, barLeft, 250), 0u) << "black frame";
    EXPECT_EQ(PixelColor(Chart.Bitmap, barLeft - 2, 250), 0xFFFFFFu);
}

// Red sunrise lines at full opacity over white cells. For rows 0, 7 and 19, the column with the
// largest excess of red over green must lie within a pixel of the sunrise that SunPositionTime
// gives for that date, taken as a fraction of the day times the plot width.
TEST_F(ActogramPicture, SunLineCrossesARowAtItsTime) {
    TTestDataset data(May1, 20, 300, [](int, int) { return 0; }); // white cells (default palette)
    Draw(
        data,
        "{\"Overlay.SunLinesVisible\":true,\"Overlay.SunLinesData\":\"R\",\"Overlay.SunLinesColor\":255,"
        "\"Overlay.SunLinesOpacity\":100,\"Data.Latitude\":51.3,\"Data.Longitude\":9.9,\"Data.UTCDelta\":2}");
    for (const int row : {0, 7, 19}) {
        const double sunrise = SunPositionTime("R", 2, 51.3, 9.9, May1 + row);
        const double expected = Plot.Left + sunrise * Plot.Width();
        const int y = Plot.Top + static_cast<int>((row + 0.5) * Chart.RowHeight);
        int reddest = -1;
        int best = 0;
        for (int x = Plot.Left; x < Plot.Right; ++x) {
            const TColor c = PixelColor(Chart.Bitmap, x, y);
            // White and grey pixels have equal red and green, so only the line's colour scores
            // above zero.
            const int redness = static_cast<int>(c & 0xFF) - static_cast<int>((c >> 8) & 0xFF);
            if (redness > best) {
                best = redness;
                reddest = x;
            }
        }
        ASSERT_GT(best, 100) << "no line in row " << row;
        // The 0.5 compares the centre of the pixel column with the exact position.
        EXPECT_NEAR(reddest + 0.5, expected, 1.0) << "row " << row;
    }
}

// Ten rows fill the plot, and the day grid draws a 0.3-pixel-high line at the border after row 3.
// The pixel row it falls in is 30 % covered and reads about 255 × 0.7 ≈ 179 grey, while the rows
// above and below stay white.
TEST_F(ActogramPicture, FaintDayGridCoversPartOfOnePixelRow) {
    TTestDataset data(May1, 10, 300, [](int, int) { return 0; });
    Draw(data, "{\"Overlay.DayGridVisible\":true,\"Overlay.DayGridData\":\"D\",\"Data.StartDate\":" +
                   std::to_string(May1Day) + ",\"Data.EndDate\":" + std::to_string(May1Day + 9) + "}");
    // The border after row 3 sits at 3/10 of (height − 1), rounded to a pixel row; 0.5001 also
    // rounds values a hair below a half upward.
    const int y = Plot.Top + static_cast<int>(std::floor(3 * (Plot.Height() - 1) / 10.0 + 0.5001));
    const int x = Plot.Left + Plot.Width() / 3;
    const int grey = PixelColor(Chart.Bitmap, x, y) & 0xFF;
    EXPECT_NEAR(grey, 255 * 0.7, 6) << "30% of the pixel row";
    EXPECT_EQ(PixelColor(Chart.Bitmap, x, y - 1), 0xFFFFFFu);
    EXPECT_EQ(PixelColor(Chart.Bitmap, x, y + 1), 0xFFFFFFu);
}

// Fixture for calling single drawing steps on a recording target. Its chart is linked to a 40-day
// dataset whose samples are all 100; no image is attached unless a test attaches one.
class ActogramLayout : public ::testing::Test {
protected:
    ActogramLayout() {
        Data.Adopt(Chart);
        Chart.ApplySettings("{\"Data.Dataset\":" + std::to_string(Data.Identity()) + ",\"Data.Channel\":0}");
    }
    TTestDataset Data{May1, 40, 300, [](int, int) { return 100; }};
    TActogram Chart;
    TRecordingTarget Target;
};

// A fresh chart cannot draw until a dataset is named, while the fixture's chart can. Exported
// settings are grouped by section under the kind name, with Latitude null and Legend.Width kept as
// the text "60".
TEST_F(ActogramLayout, Defaults) {
    TActogram chart;
    EXPECT_EQ(chart.ChartKind, ChartActogram);
    EXPECT_EQ(chart.KindName, "Actogram");
    EXPECT_EQ(chart.MenuItems, (std::vector<std::string>{"Zoom out", "Reset zoom"}));
    EXPECT_EQ(chart.VisibleAxes, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(chart.Text("Palette"), PaletteList().Text(0));
    EXPECT_FALSE(chart.CanDraw());
    EXPECT_EQ(chart.ExportSettings("Data.DaysPerLine;Legend.Width;Overlay.SunLinesData;Data.Latitude"),
              R"({"Actogram":{"Data":{"DaysPerLine":1,"Latitude":null},"Legend":{"Width":"60"},)"
              R"("Overlay":{"SunLinesData":"R;S"}}})");
    EXPECT_TRUE(Chart.CanDraw());
}

// Each StopAt value ends drawing after its stage. The legend, found by its label 250, always
// appears; then come the axis titles, then the tick labels, then the cells. Each case uses a fresh
// target, so Clears counts only this Draw.
TEST_F(ActogramLayout, StopAtEndsDrawingAfterItsStage) {
    struct TCase {
        std::string StopAt;
        bool Titles, AxisLabels, Data;
    };
    const std::vector<TCase> cases = {
        {"Legend", false, false, false},
        {"Labels", true, false, false},
        {"Axes", true, true, false},
        {"None", true, true, true},
    };
    for (const auto& c : cases) {
        TRecordingTarget target;
        Chart.MergeSettings("\"StopAt\":\"" + c.StopAt + "\"");
        Chart.Draw(target);
        EXPECT_EQ(target.Clears, 1);
        EXPECT_NE(target.FindText("250"), nullptr) << c.StopAt << ": the legend is always drawn";
        EXPECT_EQ(target.FindText("Date") != nullptr, c.Titles) << c.StopAt;
        EXPECT_EQ(target.FindText("12:00") != nullptr, c.AxisLabels) << c.StopAt;
        // Cells are drawn in the data-area viewport, the second one after the legend's.
        EXPECT_EQ(target.ViewportsOpened, c.Data ? 2 : 1) << c.StopAt;
    }
}

// Legend.Width is in pixels or a percentage of the 600-pixel rectangle, given as text or as a
// number. 25 % takes 150 pixels and leaves 450, "60" leaves 540 and 80 leaves 520. A width over
// the rectangle leaves nothing (Right 0), and zero or negative widths, like a hidden legend, take
// no space.
TEST_F(ActogramLayout, LegendWidthInPixelsOrPercent) {
    struct TCase {
        std::string Width;
        int Right;
    };
    for (const TCase& c : {TCase{"\"25%\"", 450}, TCase{"\"60\"", 540}, TCase{"80", 520}, TCase{"\"700\"", 0},
                           TCase{"\"0\"", 600}, TCase{"\"-20\"", 600}}) {
        Chart.MergeSettings("\"Legend.Width\":" + c.Width);
        TRect rest;
        Chart.DrawLegend(Target, TRect{0, 0, 600, 500}, rest);
        EXPECT_EQ(rest.Right, c.Right) << c.Width;
    }
    Chart.MergeSettings(R"("Legend.Visible":false)");
    TRect rest;
    Chart.DrawLegend(Target, TRect{0, 0, 600, 500}, rest);
    EXPECT_EQ(rest.Right, 600);
}

// The view shows days 10 to 19, one per row. A drag longer than 15 pixels selects the rows under
// its ends, here rows 3 to 7, that is days 13 to 17, and records one ZoomHistory entry.
TEST_F(ActogramLayout, DragOverRowsZoomsAndZoomOutStepsBack) {
    TOffscreenImage image;
    Chart.AttachImage(&image);
    Chart.ApplySettings("{\"Data.StartDate\":" + std::to_string(May1Day + 10) +
                        ",\"Data.EndDate\":" + std::to_string(May1Day + 19) + "}");
    const TRect plot = Chart.PlotRects[0];
    const auto rowY = [&](int row) { return plot.Top + static_cast<int>((row + 0.5) * Chart.RowHeight); };
    const int x = (plot.Left + plot.Right) / 2;

    // 15 pixels or less: no zoom.
    Chart.MouseDown(TMouseButton::Left, {}, x, rowY(3));
    // A drag of exactly 15 pixels is still too short to zoom.
    Chart.MouseUp(TMouseButton::Left, {}, x, rowY(3) + 15);
    EXPECT_EQ(Chart.Integer("Data.StartDate"), May1Day + 10);
    EXPECT_TRUE(Chart.ZoomHistory.empty());

    const TBitmap before = Chart.Bitmap;
    Chart.MouseDown(TMouseButton::Left, {}, x, rowY(3));
    Chart.MouseMove({}, x, rowY(7));
    // The frame's top and bottom edges lie one pixel above the rounded borders of rows 3 and 8,
    // around rows 3 to 7.
    const int frameTop = plot.Top + static_cast<int>(std::lround(3 * Chart.RowHeight)) - 1;
    const int frameBottom = plot.Top + static_cast<int>(std::lround(8 * Chart.RowHeight)) - 1;
    for (const int y : {frameTop, frameBottom}) {
        const TColor pixel = PixelColor(Chart.Bitmap, x, y);
        EXPECT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << "the frame is drawn on the picture at " << y;
    }
    Chart.MouseUp(TMouseButton::Left, {}, x, rowY(7));
    EXPECT_EQ(PixelColor(Chart.Bitmap, x, frameBottom), PixelColor(before, x, frameBottom)) << "and erased";
    EXPECT_EQ(Chart.Integer("Data.StartDate"), May1Day + 13);
    EXPECT_EQ(Chart.Integer("Data.EndDate"), May1Day + 17);
    ASSERT_EQ(Chart.ZoomHistory.size(), 1u);

    // One entry: zoom out widens by the span on both sides, within the dataset.
    Chart.ZoomOut();
    // Days 13 to 17 span 5, so the new period is 13 − 5 = 8 to 17 + 5 = 22.
    EXPECT_EQ(Chart.Integer("Data.StartDate"), May1Day + 8);
    EXPECT_EQ(Chart.Integer("Data.EndDate"), May1Day + 22);
    // Reset zoom returns to the period before the first zoom, days 10 to 19, and the history entry
    // stays; an unknown menu item yields an empty action.
    Chart.GetMenuAction("Reset zoom")();
    EXPECT_EQ(Chart.Integer("Data.StartDate"), May1Day + 10);
    EXPECT_EQ(Chart.Integer("Data.EndDate"), May1Day + 19);
    EXPECT_EQ(Chart.ZoomHistory.size(), 1u);
    EXPECT_FALSE(Chart.GetMenuAction("Something else"));
}

// Without history the period widens by its own span on both sides. Days 10 to 19 span 10 and
// become 0 to 29. The next step, span 30, would reach −30 to 59 and is clamped to the 40-day
// dataset, 0 to 39.
TEST_F(ActogramLayout, ZoomOutWithoutHistoryWidensWithinTheDataset) {
    Chart.ApplySettings("{\"Data.StartDate\":" + std::to_string(May1Day + 10) +
                        ",\"Data.EndDate\":" + std::to_string(May1Day + 19) + "}");
    Chart.ZoomOut();
    EXPECT_EQ(Chart.Integer("Data.StartDate"), May1Day);
    EXPECT_EQ(Chart.Integer("Data.EndDate"), May1Day + 29);
    Chart.ZoomOut();
    EXPECT_EQ(Chart.Integer("Data.StartDate"), May1Day);
    EXPECT_EQ(Chart.Integer("Data.EndDate"), May1Day + 39);
}

// Over the plot, the hint gives the date and time under the mouse: row 2 of a view starting 1 May
// is 3 May, and half the width is 12:00. Outside the plot only the separator remains. RowAt clamps
// positions above or below the plot to the first and last of the ten rows.
TEST_F(ActogramLayout, HintAndRowAt) {
    TOffscreenImage image;
    Chart.AttachImage(&image);
    Chart.ApplySettings("{\"Data.StartDate\":" + std::to_string(May1Day) +
                        ",\"Data.EndDate\":" + std::to_string(May1Day + 9) + "}");
    const TRect plot = Chart.PlotRects[0];
    Chart.MouseMove({}, plot.Left + plot.Width() / 2, plot.Top + static_cast<int>(2.5 * Chart.RowHeight));
    EXPECT_EQ(image.Hint, "03.05.11\n12:00|");
    Chart.MouseMove({}, plot.Left - 5, plot.Top);
    EXPECT_EQ(image.Hint, "|");
    EXPECT_EQ(Chart.RowAt(plot.Top - 100), 0);
    EXPECT_EQ(Chart.RowAt(plot.Bottom + 100), 9);
    EXPECT_EQ(Chart.RowAt(plot.Top + static_cast<int>(4.5 * Chart.RowHeight)), 4);
}

// DrawDayGrid draws each line as a 0.3-high rectangle centred on a row border, so the expected y
// values are borders minus 0.15. DrawHourGrid does the same along x, placing a line at its hour
// over the hours in one line, times the 480-pixel width.
TEST_F(ActogramLayout, DayAndHourGridPositions) {
    struct TCase {
        std::string Settings;
        int Height;
        std::vector<double> Lines; // y for the day grid, x for the hour grid (vector target: centred)
    };
    // Two rows in 500 pixels put the single border at 250. The month cases use 10-pixel rows: with
    // 31 rows the next month would start on the bottom edge, which gets no line, and two more rows
    // move it to 310. The explicit list draws at the starts of rows 1 and 3 of ten 10-pixel rows.
    const std::vector<TCase> cases = {
        // "D" needs three pixels a row: 200 rows in 500 pixels draw nothing, 100 rows draw 99 lines.
        {R"("Overlay.DayGridData":"D","Axes.StartDate":0,"Axes.EndDate":199)", 500, {}},
        {R"("Overlay.DayGridData":"D","Axes.StartDate":0,"Axes.EndDate":1)", 500, {250 - 0.15}},
        // "M": the first of March is the first day and gets no line.
        {R"("Overlay.DayGridData":"M","Axes.StartDate":4077,"Axes.EndDate":4107)", 310, {}},
        {R"("Overlay.DayGridData":"M","Axes.StartDate":4077,"Axes.EndDate":4109)", 330, {310 - 0.15}},
        {R"("Overlay.DayGridData":"40634;40636","Axes.StartDate":4107,"Axes.EndDate":4116)",
         100,
         {10 - 0.15, 30 - 0.15}},
    };
    for (const auto& c : cases) {
        TRecordingTarget target;
        Chart.MergeSettings(c.Settings);
        Chart.DrawDayGrid(target, TRect{0, 0, 400, c.Height});
        std::vector<double> ys;
        for (const auto& r : target.Rects) {
            ys.push_back(r.Y);
            EXPECT_DOUBLE_EQ(r.H, 0.3);
        }
        // The 200-row case is recognised by its text and must draw nothing.
        if (c.Settings.find("199") != std::string::npos) {
            EXPECT_TRUE(ys.empty());
        } else {
            ASSERT_EQ(ys.size(), c.Lines.size()) << c.Settings;
            for (std::size_t i = 0; i < ys.size(); ++i) {
                EXPECT_NEAR(ys[i], c.Lines[i], 1e-9) << c.Settings;
            }
        }
    }
    // 100 rows of 5 pixels pass the three-pixel minimum, and each of the 99 inner borders gets a
    // line.
    Chart.MergeSettings(R"("Overlay.DayGridData":"D","Axes.StartDate":0,"Axes.EndDate":99)");
    TRecordingTarget hundred;
    Chart.DrawDayGrid(hundred, TRect{0, 0, 400, 500});
    EXPECT_EQ(hundred.Rects.size(), 99u);

    struct THourCase {
        std::string Data;
        double DaysPerLine;
        std::vector<double> Hours;
    };
    // R with a number repeats every that many hours, without lines at the start and end of a line:
    // R6 over 48 hours gives 6 to 42. An explicit list of seconds repeats each day, so 3600 and
    // 46800 give 1 h and 13 h on both days. Plain R and an empty string draw nothing.
    const std::vector<THourCase> hourCases = {
        {"R6", 2, {6, 12, 18, 24, 30, 36, 42}},
        {"R3", 1, {3, 6, 9, 12, 15, 18, 21}},
        {"3600;46800", 2, {1, 13, 25, 37}},
        {"R", 1, {}},
        {"", 1, {}},
    };
    for (const auto& c : hourCases) {
        TRecordingTarget target;
        Chart.MergeSettings("\"Overlay.HourGridData\":\"" + c.Data +
                            "\",\"Data.DaysPerLine\":" + std::to_string(c.DaysPerLine));
        Chart.DrawHourGrid(target, TRect{0, 0, 480, 300});
        ASSERT_EQ(target.Rects.size(), c.Hours.size()) << c.Data;
        for (std::size_t i = 0; i < c.Hours.size(); ++i) {
            // For R6 with two days per line, 6 h is 6 / 48 × 480 = 60 pixels, minus half the 0.3
            // width.
            EXPECT_NEAR(target.Rects[i].X, c.Hours[i] / (24 * c.DaysPerLine) * 480 - 0.15, 1e-9) << c.Data;
        }
    }
}

// All points of the sun lines' strokes.
std::vector<std::vector<double>> StrokePoints(const TRecordingTarget& target) {
    // Flattens all strokes into one list of [x, y] points, so extremes can be found wherever a
    // stroke was split.
    std::vector<std::vector<double>> points;
    for (const auto& stroke : target.Strokes) {
        points.insert(points.end(), stroke.begin(), stroke.end());
    }
    return points;
}

// D+720m is solar noon plus 720 minutes. When that time moves past midnight between rows, the line
// is split. One stroke runs beyond the right edge (x > 400) and another starts before the left
// edge (x < 0), so at least two strokes appear.
TEST_F(ActogramLayout, SunLinePastMidnightLeavesRightAndReentersLeft) {
    // Solar noon moves from after to before 12:00 UTC in mid April: twelve hours later crosses midnight.
    Chart.MergeSettings(R"("Overlay.SunLinesData":"D+720m","Data.Latitude":0,"Data.Longitude":0,)"
                        R"("Data.UTCDelta":0,"Axes.StartDate":4117,"Axes.EndDate":4126)");
    Chart.DrawSunLines(Target, TRect{0, 0, 400, 100});
    ASSERT_GE(Target.Strokes.size(), 2u);
    const auto points = StrokePoints(Target);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const auto& p) { return p[0] > 400; }));
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const auto& p) { return p[0] < 0; }));
    EXPECT_DOUBLE_EQ(Target.LineWidth, 0.5);
}

// regularDays counts the dates with an ordinary sunrise at 70° N, 20° E, as judged by
// SunPositionTime and IsSunMarker. The bounds make sure the change happens inside the 30-day
// window, so the end of the line is visible.
TEST_F(ActogramLayout, PolarDaysInterruptTheSunriseLine) {
    // At 70 degrees north the sun does not set from mid May: after the last sunrise the line bends to
    // solar midnight for one day and then stops.
    Chart.MergeSettings(R"("Overlay.SunLinesData":"R","Data.Latitude":70,"Data.Longitude":20,)"
                        R"("Data.UTCDelta":1,"Axes.StartDate":4138,"Axes.EndDate":4167)");
    Chart.DrawSunLines(Target, TRect{0, 0, 400, 300});
    int regularDays = 0;
    for (int day = 0; day < 30; ++day) {
        regularDays += !IsSunMarker(SunPositionTime("R", 1, 70, 20, May1 + day));
    }
    ASSERT_GT(regularDays, 5);
    ASSERT_LT(regularDays, 25);
    const auto points = StrokePoints(Target);
    ASSERT_FALSE(points.empty());
    // The largest y is the lowest point in the picture. With 30 rows in 300 pixels each row is 10
    // high, and the line should end in the middle of row regularDays, at (regularDays + 0.5) × 10.
    const double lowest = std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
                              return a[1] < b[1];
                          })->at(1);
    // Row height 10: the line ends in the row after the last regular sunrise.
    EXPECT_NEAR(lowest, (regularDays + 0.5) * 10, 1e-9);
}

// The scripted dialogs capture the message. The invalid code Rm must be named in it, while the
// valid S entry still yields its single stroke.
TEST_F(ActogramLayout, MalformedSunCodeIsReportedAndSkipped) {
    TScopedScriptedDialogs dialogs;
    Chart.MergeSettings(R"("Overlay.SunLinesData":"Rm;S","Data.Latitude":51,"Data.Longitude":10,)"
                        R"("Axes.StartDate":4138,"Axes.EndDate":4147)");
    Chart.DrawSunLines(Target, TRect{0, 0, 400, 100});
    EXPECT_EQ(Target.Strokes.size(), 1u) << "the sunset line is still drawn";
    EXPECT_NE(dialogs.LastMessage().find("Rm"), std::string::npos);
}

} // namespace

namespace {

// The largest channel difference between two pictures, and how many pixels differ at all.
std::pair<int, int> Compare(const TBitmap& a, const TBitmap& b) {
    // Compares all four bytes of each ARGB word, alpha included. Both bitmaps must have the same
    // size, since a's dimensions drive the loops.
    int largest = 0, differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const std::uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
            int difference = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                difference = std::max(difference, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                                           static_cast<int>((q >> shift) & 0xFF)));
            }
            largest = std::max(largest, difference);
            differing += difference > 0;
        }
    }
    return {largest, differing};
}

// Draws each settings set twice, with BatchRasterCells on and off. The two pictures must differ by
// at most 6 levels per channel, and on fewer than a quarter of the pixels.
TEST(ActogramBatching, BatchedCellsGiveThePictureOfOneFillPerRun) {
    // Noisy values so that nearly every cell is a run of its own, a gap, and thresholds that send some
    // values to the background.
    std::uint32_t random = 7;
    TTestDataset data(EncodeDate(2011, 1, 1), 200, 300, [&random](int day, int second) {
        // A linear congruential step whose top byte gives values 0 to 255; day 20 before second
        // 40000 returns -1 for the gap.
        random = random * 1664525u + 1013904223u;
        return day == 20 && second < 40000 ? -1 : static_cast<int>(random >> 24);
    });
    // 200 rows of 1.6 pixels; 20 rows of 16 pixels; two days per row in 300 pixels: cells below a pixel.
    for (const std::string& settings :
         {std::string(R"({"Data.LowerThreshold":20,"Data.UpperThreshold":230})"),
          std::string(R"({"Data.StartDate":4018,"Data.EndDate":4037,"Axes.BackgroundColor":255})"),
          std::string(R"({"Data.DaysPerLine":2,"Canvas.Width":400})")}) {
        // Indexed by the bool: pictures[1] is the batched picture and pictures[0] the unbatched
        // one.
        TBitmap pictures[2];
        for (const bool batch : {true, false}) {
            TOffscreenImage image;
            TActogram chart;
            data.Adopt(chart);
            chart.BatchRasterCells = batch;
            chart.AttachImage(&image);
            chart.ApplySettings("{\"Data.Dataset\":" + std::to_string(data.Identity()) +
                                ",\"Data.Channel\":0}");
            chart.ApplySettings(settings);
            pictures[batch] = chart.Bitmap;
        }
        const auto [largest, differing] = Compare(pictures[0], pictures[1]);
        // Each additive fill rounds its contribution to whole levels; summed on the grid they are exact, so
        // pixels covered by several cells may differ by a few levels.
        EXPECT_LE(largest, 6) << settings;
        EXPECT_LT(differing, pictures[0].GetWidth() * pictures[0].GetHeight() / 4) << settings;
    }
}

} // namespace

namespace {

// A legend wider than the canvas, a percentage over 100, axis dates in reverse order and a lower
// threshold above the upper one must each apply and draw without an exception.
TEST(ActogramSettings, OutOfRangeValuesDrawWithoutFailing) {
    TTestDataset data(EncodeDate(2011, 5, 1), 3, 300, [](int, int) { return 50; });
    for (const std::string& settings :
         {std::string(R"({"Legend.Width":"700"})"), std::string(R"({"Legend.Width":"150%"})"),
          std::string(R"({"Axes.CustomDates":true,"Axes.StartDate":4140,"Axes.EndDate":4138})"),
          std::string(R"({"Data.LowerThreshold":200,"Data.UpperThreshold":100})")}) {
        TOffscreenImage image;
        TActogram chart;
        data.Adopt(chart);
        chart.AttachImage(&image);
        chart.ApplySettings("{\"Data.Dataset\":" + std::to_string(data.Identity()) + ",\"Data.Channel\":0}");
        EXPECT_NO_THROW(chart.ApplySettings(settings)) << settings;
    }
}

// A workspace stores a new chart's period with the day after the last sample; the chart opened from it, the
// same settings applied to a chart of the dataset and a new chart all draw the period clamped to the data.
TEST(ActogramSettings, EveryRoadToTheSameSettingsDrawsTheSamePicture) {
    // The last sample at 12:00 on the third day.
    TTestDataset data(May1, 3, 300,
                      [](int day, int second) { return day == 2 && second > 43200 ? -1 : second / 400; });
    const std::string dataset =
        "{\"Data.Dataset\":" + std::to_string(data.Identity()) + ",\"Data.Channel\":0}";
    TOffscreenImage newImage;
    TActogram newChart;
    data.Adopt(newChart);
    newChart.AttachImage(&newImage);
    newChart.ApplySettings(dataset);
    TSettingsHandle saved(newChart.SaveSettingsText());
    const std::string dayAfter = std::to_string(May1Day + 3);
    saved.Set("Data.EndDate", dayAfter);
    saved.Set("Axes.EndDate", dayAfter);

    TOffscreenImage reopenedImage;
    TActogram reopened;
    data.Adopt(reopened);
    reopened.AttachImage(&reopenedImage);
    // Restored from the edited text, as a workspace would be.
    reopened.RestoreSettingsText(saved.ToText());

    TOffscreenImage appliedImage;
    TActogram applied;
    data.Adopt(applied);
    applied.AttachImage(&appliedImage);
    applied.ApplySettings(dataset);
    // Data.Dataset is removed, so applying the saved text keeps the dataset already linked and
    // changes only the period and the other settings.
    saved.Delete("Data.Dataset");
    applied.ApplySettings(saved.ToText());

    for (const TActogram* chart : {&newChart, &reopened, &applied}) {
        // The last sample lies on day index 2, so each chart clamps Axes.EndDate to May1Day + 2;
        // each bitmap is then compared with applied's.
        EXPECT_EQ(chart->Number("Axes.EndDate"), May1Day + 2) << "no empty row after the last sample's day";
        const TBitmap& a = chart->Bitmap;
        const TBitmap& b = applied.Bitmap;
        ASSERT_TRUE(a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight());
        EXPECT_TRUE(std::equal(a.Data(), a.Data() + a.GetWidth() * a.GetHeight(), b.Data()));
    }
}

} // namespace
