/*
 * Tests how TStatisticalChart draws series, legends, grids and markers. The first part draws into
 * TRecordingTarget with series set point by point, and the last into an offscreen raster built
 * from a dataset. SeriesDrawing pushes series straight into Chart.Series, merges display settings,
 * computes ranges and then overrides the left-axis limits, so pixel positions follow from the 500
 * × 400 area alone. DotShapes measures each dot shape by the area and extent of its recorded
 * outline. StatisticalPicture checks pixels, hover hints, zooming by drag and axis settings on
 * twelve days of six-hourly samples.
 */
#include "charts/ChrStatistical.h"
#include "charts/RecordingTarget.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "render/RTAGG.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A chart whose series are given point by point, drawn into a 500 x 400 data area.
class SeriesDrawing : public ::testing::Test {
protected:
    TStatChartSeries& AddSeries(const std::string& display, const std::vector<TStatChartPoint>& points,
                                int axis = 0) {
        Chart.Series.push_back(std::make_unique<TStatChartSeries>());
        TStatChartSeries& series = *Chart.Series.back();
        series.Display = display;
        series.Points = points;
        series.Axis = axis;
        series.HasBounds = true;
        return series;
    }
    void Draw(const std::string& entries, double min, double max) {
        // The order matters: ranges come from the points, then the left-axis limits are replaced
        // before drawing, so the given min and max decide every pixel.
        Chart.MergeSettings(R"("Data.Series":)" + entries);
        Chart.ComputeRanges();
        Chart.MinY[0] = min;
        Chart.MaxY[0] = max;
        Chart.DrawSeries(Target, {0, 0, 500, 400});
    }
    // Rectangles drawn with exactly this fill; black is 0, since the target masks fills to 24
    // bits.
    std::vector<TRecordingTarget::TRect> RectsOf(std::uint32_t fill) const {
        std::vector<TRecordingTarget::TRect> rects;
        for (const auto& rect : Target.Rects) {
            if (rect.Fill == fill) {
                rects.push_back(rect);
            }
        }
        return rects;
    }

    TStatisticalChart Chart;
    TRecordingTarget Target;
};

TStatChartPoint Point(double x, double value, double lower = NaN, double upper = NaN) {
    TStatChartPoint point;
    point.X = x;
    point.Value = value;
    point.Lower = lower;
    point.Upper = upper;
    return point;
}

TEST_F(SeriesDrawing, BarsShareTheCategoryWidth) {
    std::vector<TStatChartPoint> points;
    for (int x = 0; x < 10; ++x) {
        points.push_back(Point(x, 5, 4, 6));
    }
    AddSeries("bars", points);
    AddSeries("bars", {Point(0, -2), Point(9, 1)});
    // Ten categories over 500 pixels are 50 each, shared by two bar series; the left axis runs
    // from −4 to 6, 40 pixels per unit.
    Draw(R"([{"Color":255},{"Color":65280}])", -4, 6);
    const auto first = RectsOf(255);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_DOUBLE_EQ(Chart.CategoryWidth, 50);
    // 50 − 15 = 35 pixels of bars, split into two of 17.5, the first starting at 7.5.
    EXPECT_DOUBLE_EQ(first[0].X, 7.5) << "half the 15-pixel gap";
    EXPECT_DOUBLE_EQ(first[0].W, 17.5);
    // The value 5 lies one unit below the top of 6, so 40 pixels down; zero lies 6 × 40 = 240
    // down, so the height is 200.
    EXPECT_DOUBLE_EQ(first[0].Y, 40) << "the value 5";
    EXPECT_DOUBLE_EQ(first[0].H, 200) << "down to zero";
    const auto second = RectsOf(65280);
    ASSERT_EQ(second.size(), 2u);
    // The second series' bar follows the first: 7.5 + 17.5 = 25.
    EXPECT_DOUBLE_EQ(second[0].X, 25);
    // −2 runs from the zero line at 240 down to 320, so the height is 80.
    EXPECT_DOUBLE_EQ(second[0].Y, 240) << "a negative value hangs down from the zero line";
    EXPECT_DOUBLE_EQ(second[0].H, 80);
    // Whiskers of round(0.7 × 17.5) = 12 pixels, centred on the bar, in black.
    const auto black = RectsOf(0);
    ASSERT_GE(black.size(), 3u);
    EXPECT_DOUBLE_EQ(black[0].W, 12);
    // The bar's centre (7.5 + 8.75) less half the 12-pixel whisker.
    EXPECT_DOUBLE_EQ(black[0].X, 7.5 + 8.75 - 6);
    EXPECT_DOUBLE_EQ(black[0].Y, 0) << "the upper bound 6 at the top";
    // 6 − 4 = 2 units × 40 pixels = 80.
    EXPECT_DOUBLE_EQ(black[2].H, 80) << "the stroke from 6 down to 4";
}

TEST_F(SeriesDrawing, BarsStartAtTheBottomWhenZeroIsBelowTheAxis) {
    AddSeries("bars", {Point(0, 5)});
    // The range 2..6 excludes zero, so the bar reaches the bottom at 400.
    Draw(R"([{"Color":255}])", 2, 6);
    const auto bars = RectsOf(255);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_DOUBLE_EQ(bars[0].Y + bars[0].H, 400);
}

TEST_F(SeriesDrawing, LinesBreakAtGapsAndDistantPositions) {
    AddSeries("line", {Point(1, 1), Point(2, 2), Point(4, 3), Point(5, NaN), Point(6, 2), Point(7, 3)});
    // Categories 1 to 7, each 500/7 wide, with points at their centres; category 3 has no point,
    // and the one at 5 is NaN.
    Draw(R"([{"Color":255,"LineWidth":2,"DotSize":3,"DotShape":6}])", 0, 4);
    ASSERT_EQ(Target.Strokes.size(), 1u);
    EXPECT_EQ(Target.Path.size(), 5u);
    // The path holds 1, 2, 4, 6, 7: 4 starts anew after the missing 3, and 6 after the NaN.
    EXPECT_EQ(Target.SubPathStarts, (std::vector<std::size_t>{0, 2, 3})) << "1-2 joined; 4 and 6 start anew";
    EXPECT_DOUBLE_EQ(Target.Path[0][0], (1 - 1 + 0.5) * 500 / 7);
    EXPECT_EQ(Target.Dots.size(), 5u) << "a dot for every value";
}

TEST_F(SeriesDrawing, NoLineAndNoDotsLeaveTheErrorBars) {
    AddSeries("line", {Point(0, 2, 1, 3), Point(1, 2, 1, 3)});
    // Two categories of 250, so the first point's centre is at 125.
    Draw(R"([{"Color":255,"LineWidth":0,"DotSize":0}])", 0, 4);
    EXPECT_TRUE(Target.Strokes.empty());
    EXPECT_TRUE(Target.Dots.empty());
    const auto bars = RectsOf(255);
    ASSERT_EQ(bars.size(), 6u) << "two whiskers and a stroke per point";
    EXPECT_DOUBLE_EQ(bars[0].W, 5);
    EXPECT_DOUBLE_EQ(bars[0].X, 125 - 2.5);
}

// Equal values 3 widen the range to 2..4; axis 1 has no series, so its minimum stays NaN.
TEST_F(SeriesDrawing, EqualValuesGetARangeOfTwo) {
    AddSeries("line", {Point(0, 3), Point(1, 3)});
    Chart.ComputeRanges();
    EXPECT_DOUBLE_EQ(Chart.MinY[0], 2);
    EXPECT_DOUBLE_EQ(Chart.MaxY[0], 4);
    EXPECT_TRUE(std::isnan(Chart.MinY[1]));
}

TEST_F(SeriesDrawing, LegendColumnsFollowTheAxes) {
    AddSeries("line", {Point(0, 3)}, 1).Description = "right";
    Chart.MergeSettings(R"("Data.Series":[{"Color":255}])");
    // A single series on the right axis.
    TRect rest = Chart.DrawLegend(Target, {0, 0, 600, 500});
    const TRecordingTarget::TText* text = Target.FindText("right");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->X, 600 - 25) << "one right-aligned column across the whole width";
    EXPECT_EQ(text->AlignX, 1);
    EXPECT_EQ(rest.Top, 18 + 10);
    // Adding a left-axis series splits the legend into two columns; both legends keep one row, so
    // the rest of the area starts at 28.
    AddSeries("bars", {Point(0, 3)}).Description = "left";
    Target.Texts.clear();
    rest = Chart.DrawLegend(Target, {0, 0, 600, 500});
    EXPECT_DOUBLE_EQ(Target.FindText("right")->X, 295 - 25) << "two columns of half the width less 5";
    EXPECT_DOUBLE_EQ(Target.FindText("left")->OriginX, 0);
    EXPECT_EQ(rest.Top, 28);
}

TEST_F(SeriesDrawing, GridFollowsTheValueAxisAndMarkersCrossThePlot) {
    AddSeries("line", {Point(0, 1), Point(3, 3)});
    Chart.VisibleAxes[AxisLeft] = true;
    // Label positions are fractions of the axis: 0.004 × 400 = 1.6 pixels from the start, below 2,
    // so that tick gets no grid line.
    Chart.Axes[AxisLeft].Labels = {{"0", 0.004, true}, {"2", 0.5, true}, {"4", 1, true}};
    Chart.MergeSettings(
        R"("AxisLeft.Markers":[{"Position":1},{"Position":9}],"AxisBottom.Markers":[{"Position":2}])");
    Draw(R"([{"LineWidth":0,"DotSize":0}])", 0, 4);
    const auto grid = RectsOf(MakeColor(204, 204, 204));
    // Two dashed lines of 125 dashes, one every 4 pixels across 500.
    ASSERT_EQ(grid.size(), 2u * 125) << "no line on a first tick less than 2 pixels from the axis start";
    // The label at 0.5 lies at 200, less half a pixel.
    EXPECT_DOUBLE_EQ(grid[0].Y, 200 - 0.5);
    EXPECT_DOUBLE_EQ(grid[1].X, 4);
    const auto markers = RectsOf(MakeColor(128, 128, 128));
    // The left marker at 1 (the one at 9 lies beyond the axis): 71 dashes and the rest to the edge;
    // the bottom one at the centre of category 2: 57 dashes and the rest.
    ASSERT_EQ(markers.size(), 72u + 58u);
    // Position 1 on 0..4 is 400 − 100 = 300.
    EXPECT_DOUBLE_EQ(markers[0].Y, 300);
    EXPECT_DOUBLE_EQ(markers[71].X + markers[71].W, 500);
    // Four categories (x 0 to 3) of 125; the centre of category 2 is at 2.5 × 125.
    EXPECT_DOUBLE_EQ(markers[72].X, 2.5 * 125);
    EXPECT_DOUBLE_EQ(markers.back().Y + markers.back().H, 400);
}

struct TDotCase {
    int Shape;
    std::uint8_t Kind;
    // The drawn extent around the centre, in units of the dot size.
    double Left, Top, Right, Bottom;
};

// Circles use πr²; outlines use the shoelace sum, halved and made positive whichever way the
// vertices run.
double ShapeArea(const TRecordingTarget::TShape& shape) {
    if (shape.Kind == ShapeCircle) {
        return Pi * shape.Radius * shape.Radius;
    }
    double twice = 0;
    for (std::size_t i = 0; i < shape.Vertices.size(); ++i) {
        const TCurvePoint& a = shape.Vertices[i];
        const TCurvePoint& b = shape.Vertices[(i + 1) % shape.Vertices.size()];
        twice += a.X * b.Y - b.X * a.Y;
    }
    return std::abs(twice) / 2;
}

// Every shape covers the area of the square (2 size² at a circumradius of size), pointing its own way.
TEST(DotShapes, EveryShapeHasTheAreaOfTheSquareAndItsOwnOutline) {
    // Each value is an extent per unit of size for an area of 2: a square with corners at ±√0.5, a
    // circle of radius 0.7979 (π × 0.7979² ≈ 2), and equilateral triangles of circumradius 1.2408
    // (3√3/4 × 1.2408² ≈ 2).
    const double corner = std::sqrt(0.5), tip = 1.2408, side = 1.2408 * std::sqrt(3.0) / 2, base = 1.2408 / 2;
    const TDotCase cases[] = {
        {0, ShapePolygon, -corner, -corner, corner, corner},
        {1, ShapeCircle, -0.7979, -0.7979, 0.7979, 0.7979},
        {2, ShapePolygon, -side, -tip, side, base},       // pointing up
        {3, ShapePolygon, -base, -side, tip, side},       // right
        {4, ShapePolygon, -side, -base, side, tip},       // down
        {5, ShapePolygon, -tip, -side, base, side},       // left
        {6, ShapePolygon, -1, -1, 1, 1},                  // the diamond
        {7, ShapeStar, -0.8409, -0.8409, 0.8409, 0.8409}, // points to the corners
        {8, ShapeStar, -1.1892, -1.1892, 1.1892, 1.1892}, // points up, down and to the sides
    };
    const double size = 3, x = 10, y = 20;
    for (const TDotCase& c : cases) {
        SCOPED_TRACE(c.Shape);
        TRecordingTarget target;
        TSeriesChart::DrawDot(target, c.Shape, size, x, y);
        ASSERT_EQ(target.Shapes.size(), 1u);
        const TRecordingTarget::TShape& shape = target.Shapes.front();
        EXPECT_EQ(shape.Kind, c.Kind);
        // The tolerance allows for the constants being rounded.
        EXPECT_NEAR(ShapeArea(shape), 2 * size * size, 2e-3 * size * size);
        // Circles are measured by their radius, every other shape by the bounds of its vertices.
        double left = shape.X - shape.Radius, right = shape.X + shape.Radius;
        double top = shape.Y - shape.Radius, bottom = shape.Y + shape.Radius;
        if (shape.Kind != ShapeCircle) {
            left = top = HUGE_VAL;
            right = bottom = -HUGE_VAL;
            for (const TCurvePoint& vertex : shape.Vertices) {
                left = std::min(left, vertex.X);
                right = std::max(right, vertex.X);
                top = std::min(top, vertex.Y);
                bottom = std::max(bottom, vertex.Y);
            }
        }
        EXPECT_NEAR(left, x + c.Left * size, 1e-3 * size);
        EXPECT_NEAR(top, y + c.Top * size, 1e-3 * size);
        EXPECT_NEAR(right, x + c.Right * size, 1e-3 * size);
        EXPECT_NEAR(bottom, y + c.Bottom * size, 1e-3 * size);
    }
    TRecordingTarget none;
    TSeriesChart::DrawDot(none, 9, size, x, y);
    EXPECT_TRUE(none.Shapes.empty()) << "shape 9 draws no dot";
}

// The chart on a raster target, with its axes, from a dataset.
class StatisticalPicture : public ::testing::Test {
protected:
    StatisticalPicture()
        : Data(EncodeDate(2010, 1, 1), 12, 21600, [](int day, int) { return day < 5 ? 10 : 20; }) {
        Data.Adopt(Chart);
        Chart.AttachImage(&Image);
        Chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":3653,"Step":"1d"},)"
                            R"("Data.Dates":{"StartDate":3654,"EndDate":3663},"Legend.Visible":false,)"
                            R"("Data.Series":[{"Dataset":)" +
                            std::to_string(Data.Identity()) +
                            R"(,"Analysis":"mean,sigma,1","Display":"bars","Color":255}]})");
    }
    TColor PixelColor(int x, int y) const {
        // Pixel gives ARGB, which is repacked with MakeColor to compare against the chart's
        // colours.
        const std::uint32_t argb = Chart.Bitmap.Pixel(x, y);
        return MakeColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
    double Y(double value) const {
        const TRect& area = Chart.DataArea;
        // Maps a value to its pixel row, so positions follow the ranges the chart actually chose.
        return area.Bottom - (value - Chart.MinY[0]) * area.Height() / (Chart.MaxY[0] - Chart.MinY[0]);
    }

    TTestDataset Data;
    TOffscreenImage Image;
    TStatisticalChart Chart;
};

TEST_F(StatisticalPicture, BarsAndErrorBarsAtTheirPixels) {
    ASSERT_EQ(Chart.CategoryCount(), 10);
    const TRect& area = Chart.DataArea;
    const double w = Chart.CategoryWidth;
    // Day 4 (the fourth category) mixes 10 and 20 at midnight: mean 12.5, deviation 5.
    const int middle = area.Left + static_cast<int>(3.5 * w);
    const int inside = middle + static_cast<int>(0.2 * w);
    EXPECT_EQ(PixelColor(inside, static_cast<int>(Y(12.5)) + 3), 0x0000FFu) << "red below the bar's top";
    EXPECT_EQ(PixelColor(inside, static_cast<int>(Y(12.5)) - 3), 0xFFFFFFu) << "white above it";
    EXPECT_EQ(PixelColor(inside, area.Bottom - 2), 0x0000FFu) << "down to the axis";
    // The black stroke of the error bar from 7.5 to 17.5 at the bar's centre.
    const int stroke = static_cast<int>(std::round(area.Left + 3 * w + 0.15 * w + 0.35 * w - 0.5));
    EXPECT_EQ(PixelColor(stroke, static_cast<int>(Y(15))), 0u);
    EXPECT_EQ(PixelColor(stroke, static_cast<int>(Y(17.5)) + 1), 0u) << "the upper whisker";
    EXPECT_EQ(PixelColor(stroke, static_cast<int>(Y(17.5)) - 3), 0xFFFFFFu);
}

TEST_F(StatisticalPicture, HoverReadsTheAxes) {
    const TRect& area = Chart.DataArea;
    // Hovering just inside the bottom-left corner of the data area.
    Chart.MouseMove({}, area.Left + 3, area.Bottom - 2);
    EXPECT_EQ(Image.Hint.rfind("X: ", 0), 0u);
    EXPECT_NE(Image.Hint.find("\nY1: "), std::string::npos);
    EXPECT_EQ(Image.Hint.find("Y2"), std::string::npos);
    EXPECT_EQ(Image.Hint.back(), '|');
}

TEST_F(StatisticalPicture, DraggingZoomsIntoTheDaysAndZoomOutStepsBack) {
    const TRect area = Chart.DataArea;
    const int y = (area.Top + area.Bottom) / 2;
    const auto drag = [&](int from, int to) {
        const double w = Chart.CategoryWidth;
        Chart.MouseDown(TMouseButton::Left, {}, area.Left + static_cast<int>((from + 0.5) * w), y);
        Chart.MouseMove({}, area.Left + static_cast<int>((to + 0.5) * w), y);
        Chart.MouseUp(TMouseButton::Left, {}, area.Left + static_cast<int>((to + 0.5) * w), y);
    };
    // A 10-pixel drag does not zoom.
    Chart.MouseDown(TMouseButton::Left, {}, area.Left + 5, y);
    Chart.MouseUp(TMouseButton::Left, {}, area.Left + 15, y);
    EXPECT_TRUE(Chart.ZoomHistory.empty()) << "10 pixels do not zoom";
    // Dragging from the centre of category 2 to that of 7 selects 3654 + 2 to 3654 + 7, that is
    // six days.
    drag(2, 7);
    EXPECT_EQ(Chart.Integer("Data.Dates.StartDate"), 3656);
    EXPECT_EQ(Chart.Integer("Data.Dates.EndDate"), 3661);
    EXPECT_EQ(Chart.CategoryCount(), 6);
    // Dragging backwards works too: categories 1 to 4 of the range starting at 3656 give 3657 to
    // 3660.
    drag(4, 1);
    EXPECT_EQ(Chart.Integer("Data.Dates.StartDate"), 3657);
    EXPECT_EQ(Chart.Integer("Data.Dates.EndDate"), 3660);
    ASSERT_EQ(Chart.ZoomHistory.size(), 2u);
    // Each Zoom out steps back one range, to 3656 and then to 3654.
    Chart.GetMenuAction("Zoom out")();
    EXPECT_EQ(Chart.Integer("Data.Dates.StartDate"), 3656);
    Chart.GetMenuAction("Zoom out")();
    EXPECT_EQ(Chart.Integer("Data.Dates.StartDate"), 3654);
    EXPECT_EQ(Chart.ZoomHistory.size(), 1u) << "the first range stays";
    drag(0, 3);
    // Reset zoom returns to the full range, and the history again holds only the first range.
    Chart.GetMenuAction("Reset zoom")();
    EXPECT_EQ(Chart.Integer("Data.Dates.EndDate"), 3663);
    EXPECT_EQ(Chart.ZoomHistory.size(), 1u);
}

TEST_F(StatisticalPicture, ValueAxisSettingsOnlyWidenTheData) {
    TRecordingTarget target;
    struct TCase {
        std::string Settings;
        double Max;
    };
    // The data reach 20 (the upper bound of day 4 is 17.5).
    for (const TCase& c :
         std::vector<TCase>{{R"({"AxisLeft.Max":10})", 20}, {R"({"AxisLeft.Max":30})", 30}}) {
        Chart.ApplySettings(c.Settings);
        Chart.Draw(target);
        EXPECT_DOUBLE_EQ(Chart.Axes[AxisLeft].Max, c.Max) << c.Settings;
    }
    // A step that would give millions of ticks falls back to an automatic one.
    Chart.ApplySettings(R"({"AxisLeft.Step":"0.000001"})");
    Chart.Draw(target);
    EXPECT_LT(Chart.Axes[AxisLeft].Labels.size(), 100u);
    // Series on the right axis only hide the left one.
    Chart.ApplySettings(R"({"Data.Series":[{"Dataset":)" + std::to_string(Data.Identity()) +
                        R"(,"Analysis":"mean","Axis":1}]})");
    Chart.Draw(target);
    EXPECT_FALSE(Chart.Boolean("AxisLeft.Visible"));
    EXPECT_TRUE(Chart.Boolean("AxisRight.Visible"));
}

} // namespace
