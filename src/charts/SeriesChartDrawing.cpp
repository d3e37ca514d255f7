// Drawing of the series chart: bars, lines, dots and error bars, the value grid and marker lines, the
// legend.

#include "charts/ChrSeriesChart.h"

#include "data/Tools.h"
#include "render/RTAGG.h"

#include <algorithm>
#include <cmath>

namespace {

// True only for a TRTAGG target; the drawing code snaps coordinates to whole pixels only then and
// passes the unrounded values to other targets.
bool OnRaster(const TRenderTarget& target) {
    return dynamic_cast<const TRTAGG*>(&target) != nullptr;
}

} // namespace

// Maps a value of the given axis linearly onto DataArea, MinY at the bottom edge and MaxY at the
// top; with Bottom 300, Height 200, MinY 0 and MaxY 100, the value 25 lands at 300 − 25 × 2 = 250.
// Callers skip an axis whose MinY or MaxY is NaN before calling.
double TSeriesChart::ValueY(int axis, double value) const {
    const double scale = DataArea.Height() / (MaxY[axis] - MinY[axis]);
    return DataArea.Bottom - (value - MinY[axis]) * scale;
}

// Shape 0 is a four-sided polygon turned 45 degrees from shape 6, 1 a circle, 2 to 5 a triangle at
// one of four angles, 7 and 8 a four-pointed star turned 45 or 0 degrees; any other shape draws
// nothing.
void TSeriesChart::DrawDot(TRenderTarget& target, int shape, double size, double x, double y) {
    switch (shape) {
    case 0:
        target.Polygon(4, DrawFill, x, y, size, 45);
        break;
    case 1:
        target.Circle(DrawFill, x, y, 0.7979 * size);
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        // Indexed by shape − 2, so shape 2 takes 30 degrees, 3 takes 120, 4 takes −150 and 5 takes
        // −60.
        constexpr double angles[] = {30, 120, -150, -60};
        target.Polygon(3, DrawFill, x, y, 1.2408 * size, angles[shape - 2]);
        break;
    }
    case 6:
        target.Polygon(4, DrawFill, x, y, size, 0);
        break;
    case 7:
    case 8:
        target.Star(4, DrawFill, x, y, 0.5946 * size, 1.1892 * size, shape == 7 ? 45 : 0);
        break;
    default:
        break;
    }
}

// The caps sit at the upper and lower values, both of the whisker's width and centred on `centre`;
// the top cap extends down by one pixel and the bottom cap up by one, so both stay inside the span
// the one-pixel stem covers.
void TSeriesChart::DrawErrorBar(TRenderTarget& target, double centre, double whisker, int axis, double lower,
                                double upper) const {
    double left = centre - whisker / 2;
    double top = ValueY(axis, upper);
    double bottom = ValueY(axis, lower);
    double stroke = centre - 0.5;
    if (OnRaster(target)) {
        left = std::round(left);
        top = std::round(top);
        bottom = std::round(bottom);
        stroke = std::round(stroke);
        whisker = std::round(whisker);
    }
    target.Rectangle(DrawFill, left, top, whisker, 1);
    target.Rectangle(DrawFill, left, bottom, whisker, -1);
    target.Rectangle(DrawFill, stroke, top, 1, bottom - top);
}

// DataArea is stored first because ValueY, CategoryAt and the zoom band read it afterwards. The
// grid goes down before bars and lines so they cover it; without categories CategoryWidth keeps
// its previous value. With a width of 600 and 12 categories each category is 50 pixels wide.
void TSeriesChart::DrawSeries(TRenderTarget& target, const TRect& area) {
    DataArea = area;
    target.SetFillColor(static_cast<TColor>(Integer(Keys::Axes::BackgroundColor, 16777215)));
    target.Rectangle(DrawFill, area.Left, area.Top, area.Width(), area.Height());
    DrawGridAndMarkers(target, area);
    if (Categories.empty()) {
        return;
    }
    CategoryWidth = static_cast<double>(area.Width()) / CategoryCount();
    DrawBars(target, area);
    DrawLines(target, area);
}

// Every "bars" series shares each category side by side: 30% of the width is a gap split on both
// sides, the rest divided evenly. With a width of 50 and three bar series the gap is 15, each bar
// 35 / 3 ≈ 11.67 wide, the whisker round(8.17) = 8, and bar j starts 7.5 + j × 11.67 into its
// category.
void TSeriesChart::DrawBars(TRenderTarget& target, const TRect& area) {
    std::vector<int> bars;
    for (int i = 0; i < static_cast<int>(Series.size()); ++i) {
        if (Series[i]->Display == "bars") {
            bars.push_back(i);
        }
    }
    if (bars.empty()) {
        return;
    }
    const double w = CategoryWidth;
    const double gap = 0.3 * w;
    const double barWidth = (w - gap) / static_cast<double>(bars.size());
    const double whisker = std::round(0.7 * barWidth);
    const bool raster = OnRaster(target);
    target.SetStrokeColor(0);
    target.SetLineWidth(1);
    for (std::size_t j = 0; j < bars.size(); ++j) {
        const TStatChartSeries& series = *Series[bars[j]];
        // Axis 1 is the right axis; any other value falls to the left one.
        const int axis = series.Axis == 1 ? 1 : 0;
        if (std::isnan(MinY[axis]) || std::isnan(MaxY[axis])) {
            continue;
        }
        const TColor color = SeriesColorOf(bars[j], 0.5, 1);
        // Bars grow from the zero line, held inside the area, so with an axis from 10 to 50 they
        // start at the bottom edge, and negative values extend downwards.
        const double base =
            std::clamp(ValueY(axis, 0), static_cast<double>(area.Top), static_cast<double>(area.Bottom));
        for (const TStatChartPoint& point : series.Points) {
            if (std::isnan(point.Value)) {
                continue;
            }
            double left = (point.X - MinX) * w + area.Left + gap / 2 + static_cast<double>(j) * barWidth;
            double right = left + barWidth;
            double top = ValueY(axis, point.Value);
            double bottom = base;
            if (raster) {
                // Truncating and adding 0.5 puts the one-pixel outline on pixel centres so it is
                // drawn sharp.
                left = std::trunc(left) + 0.5;
                right = std::trunc(right) + 0.5;
                top = std::trunc(top) + 0.5;
                bottom = std::trunc(bottom) + 0.5;
            }
            // Set again for every point because an error bar switches the fill to black.
            target.SetFillColor(color);
            target.Rectangle(DrawFillAndOutline, left, std::min(top, bottom), right - left,
                             std::abs(bottom - top));
            if (!std::isnan(point.Lower) && !std::isnan(point.Upper)) {
                target.SetFillColor(0);
                DrawErrorBar(target, left + barWidth / 2, whisker, axis, point.Lower, point.Upper);
            }
        }
    }
}

// Non-bar series are drawn in three passes over all series, error bars, then lines, then dots, so
// every series' dots lie over every line and every line over the error bars. A category's centre
// is (X − MinX + 0.5) × width + Left: X = MinX + 2, width 50 and Left 40 give 165.
void TSeriesChart::DrawLines(TRenderTarget& target, const TRect& area) {
    const double w = CategoryWidth;
    const auto centreOf = [&](const TStatChartPoint& point) {
        return (point.X - MinX + 0.5) * w + area.Left;
    };
    const auto drawn = [&](int index) {
        const int axis = Series[index]->Axis == 1 ? 1 : 0;
        return Series[index]->Display != "bars" && !std::isnan(MinY[axis]) && !std::isnan(MaxY[axis]);
    };
    const int count = static_cast<int>(Series.size());
    for (int i = 0; i < count; ++i) {
        // Error bars need bounds on the series and Lower, Upper and Value on the point.
        if (!drawn(i) || !Series[i]->HasBounds) {
            continue;
        }
        target.SetFillColor(SeriesColorOf(i, 0.4, 0.5));
        for (const TStatChartPoint& point : Series[i]->Points) {
            if (!std::isnan(point.Value) && !std::isnan(point.Lower) && !std::isnan(point.Upper)) {
                DrawErrorBar(target, centreOf(point), 5, Series[i]->Axis == 1 ? 1 : 0, point.Lower,
                             point.Upper);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const double lineWidth = Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::LineWidth), 1);
        // A width of 0.001 or less turns the line off.
        if (!drawn(i) || lineWidth <= 0.001) {
            continue;
        }
        const TStatChartSeries& series = *Series[i];
        const int axis = series.Axis == 1 ? 1 : 0;
        target.SetStrokeColor(SeriesColorOf(i, 0.5, 1));
        target.SetLineWidth(lineWidth);
        target.NewPath();
        const TStatChartPoint* previous = nullptr;
        for (const TStatChartPoint& point : series.Points) {
            // A missing value breaks the line.
            if (std::isnan(point.Value)) {
                previous = nullptr;
                continue;
            }
            const double x = centreOf(point);
            const double y = ValueY(axis, point.Value);
            // Points more than one category apart are not joined: a gap of 1.5 or more starts a
            // new piece with MoveTo.
            if (previous && std::abs(point.X - previous->X) < 1.5) {
                target.LineTo(x, y);
            } else {
                target.MoveTo(x, y);
            }
            previous = &point;
        }
        target.StrokePath();
    }
    for (int i = 0; i < count; ++i) {
        const double dotSize = Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::DotSize), 2);
        if (!drawn(i) || dotSize <= 0.001) {
            continue;
        }
        const TStatChartSeries& series = *Series[i];
        const int axis = series.Axis == 1 ? 1 : 0;
        const int shape = Integer(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::DotShape), 0);
        target.SetFillColor(SeriesColorOf(i, 0.5, 1));
        for (const TStatChartPoint& point : series.Points) {
            if (!std::isnan(point.Value)) {
                DrawDot(target, shape, dotSize, centreOf(point), ValueY(axis, point.Value));
            }
        }
    }
}

void TSeriesChart::DrawGridAndMarkers(TRenderTarget& target, const TRect& area) {
    // The grid follows the left axis's labels, or the right one's when the left is hidden; with
    // neither visible or no labels this returns before drawing any markers either.
    const int side = VisibleAxes[AxisLeft] ? AxisLeft : VisibleAxes[AxisRight] ? AxisRight : -1;
    if (side < 0 || Axes[side].Labels.empty()) {
        return;
    }
    const TAxis& axis = Axes[side];
    const double width = area.Width();
    const double height = area.Height();
    const double lift = OnRaster(target) ? 1 : 0.5;
    target.SaveState();
    target.SetFillColorRGBA(0.8, 0.8, 0.8, 1);
    // Dots of 1×1 pixels every 4 pixels, so 600 pixels give 150 per grid line.
    const int dots = static_cast<int>(width / 4);
    for (std::size_t i = 0; i < axis.Labels.size(); ++i) {
        const double offset = axis.Labels[i].LabelPos * height;
        // A first label within 2 pixels of the bottom would sit on the frame, so it gets no grid
        // line.
        if (i == 0 && offset < 2) {
            continue;
        }
        const double y = area.Bottom - offset - lift;
        for (int k = 0; k < dots; ++k) {
            target.Rectangle(DrawFill, area.Left + 4.0 * k, y, 1, 1);
        }
    }

    target.SetFillColorRGBA(0.5, 0.5, 0.5, 1);
    // Dashes of 5 every 7 pixels and a last piece of whatever length is left: for 100 pixels, 14
    // dashes start at 0 … 91 and the last starts at 98 with length 2.
    const auto dashes = [&](double along, double length, const std::function<void(double, double)>& dash) {
        const int count = static_cast<int>(length / 7);
        for (int k = 0; k < count; ++k) {
            dash(along + 7.0 * k, 5);
        }
        dash(along + 7.0 * count, std::max(0.0, length - 7.0 * count));
    };
    for (int valueAxis = 0; valueAxis < 2; ++valueAxis) {
        const TListKey& key = valueAxis == 0 ? Keys::AxisLeft::Markers : Keys::AxisRight::Markers;
        if (std::isnan(MinY[valueAxis]) || std::isnan(MaxY[valueAxis])) {
            continue;
        }
        for (int i = 0; i < SettingsHandle.CountOf(key); ++i) {
            const double position = Number(ElementPath(key, i, Keys::Marker::Position), NAN);
            // Value markers outside the axis's current range are not drawn.
            if (std::isnan(position) || position < MinY[valueAxis] || position > MaxY[valueAxis]) {
                continue;
            }
            const double y = ValueY(valueAxis, position);
            dashes(area.Left, width,
                   [&](double x, double length) { target.Rectangle(DrawFill, x, y, length, 1); });
        }
    }
    if (!Categories.empty()) {
        const double w = width / CategoryCount();
        for (int i = 0; i < SettingsHandle.CountOf(Keys::AxisBottom::Markers); ++i) {
            const double position =
                Number(ElementPath(Keys::AxisBottom::Markers, i, Keys::Marker::Position), NAN);
            if (std::isnan(position)) {
                continue;
            }
            // Time grouping places markers by seconds after midnight along the day the axis spans.
            const double x = Grouping.Kind == GroupingTime
                                 ? area.Left + PositiveMod(1, (position - Grouping.Start) / 86400) * width
                                 : area.Left + (position - MinX + 0.5) * w;
            // Category-axis markers that fall outside the area are dropped.
            if (x < area.Left || x > area.Right) {
                continue;
            }
            dashes(area.Top, height,
                   [&](double y, double length) { target.Rectangle(DrawFill, x, y, 1, length); });
        }
    }
    target.RestoreState();
}

// One row per series, left-axis series in a left column and right-axis series in a right column
// mirrored, each row in its own viewport so coordinates are row-local; hidden legend returns the
// area unchanged. Font size 12 gives rows of ceil(18) = 18 and a symbol of floor(18 / 2) × 2 − 5 =
// 13.
TRect TSeriesChart::DrawLegend(TRenderTarget& target, const TRect& area) {
    if (!Boolean(Keys::Legend::Visible)) {
        return area;
    }
    const bool hasLegend = SettingsHandle.IsObject(Keys::Legend::Object);
    const double fontSize = hasLegend ? Number(Keys::Legend::FontSize, 12) : 12;
    const std::string style = hasLegend ? Text(Keys::Legend::FontStyle) : std::string();
    target.SaveState();
    target.SetFont(hasLegend ? Text(Keys::Legend::FontName) : "Arial",
                   style.find("Bold") != std::string::npos, style.find("Italic") != std::string::npos,
                   fontSize);
    const TColor fontColor = static_cast<TColor>(hasLegend ? Integer(Keys::Legend::FontColor) : 0);
    const double h = std::ceil(1.5 * fontSize);
    const double symbol = std::floor(std::min(h, 20.0) / 2) * 2 - 5;
    bool left = false, right = false;
    for (const auto& series : Series) {
        (series->Axis == 1 ? right : left) = true;
    }
    // Only when both axes have series does the area split into two columns, each floor(width / 2)
    // − 5 wide.
    const double columnWidth = left && right ? std::floor(area.Width() / 2.0) - 5 : area.Width();
    std::array<double, 2> rows{0, 0};
    for (int i = 0; i < static_cast<int>(Series.size()); ++i) {
        const TStatChartSeries& series = *Series[i];
        const bool onRight = series.Axis == 1;
        const double columnLeft = onRight ? area.Right - columnWidth : area.Left;
        target.BeginViewport(columnLeft, area.Top + rows[onRight], columnWidth, h);
        const TColor color = SeriesColorOf(i, 0.5, 1);
        const double middle = onRight ? columnWidth - 10 : 10;
        if (series.Display == "bars") {
            target.SetFillColor(color);
            target.SetStrokeColor(0);
            target.SetLineWidth(1);
            target.Rectangle(DrawFillAndOutline, middle - symbol / 2, h / 2 - symbol / 2, symbol, symbol);
        } else {
            const double lineWidth =
                Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::LineWidth), 1);
            if (lineWidth > 0.001) {
                target.SetStrokeColor(color);
                target.SetLineWidth(lineWidth);
                target.Line(onRight ? columnWidth - 21 : 1.5, h / 2, onRight ? columnWidth - 1.5 : 19.5,
                            h / 2);
            }
            const double dotSize = Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::DotSize), 2);
            if (LegendDots && dotSize > 0.001) {
                target.SetFillColor(color);
                DrawDot(target, Integer(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::DotShape), 0),
                        dotSize, middle, h / 2);
            }
        }
        target.SetFillColor(fontColor);
        target.DrawText(series.Description, onRight ? columnWidth - 25 : 25, h / 2, onRight ? 1 : 0, 0.5, 0);
        target.EndViewport();
        rows[onRight] += h;
    }
    target.RestoreState();
    TRect rest = area;
    // The chart area starts 10 below the taller column but never below the bottom: columns of 54
    // and 18 with Top 10 give 74.
    rest.Top = std::min(area.Bottom, area.Top + CheckedInteger(std::max(rows[0], rows[1])) + 10);
    return rest;
}
