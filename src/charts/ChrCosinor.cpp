/*
 * Fits a cosinor model to activity samples and draws the result as a polar chart with a legend
 * table of mesor, amplitude and acrophase. LoadSettings checks the period and origin, drops every
 * series and rebuilds them through AddSeries, which links each dataset, extracts and phase-groups
 * its samples and fits one channel. Draw then runs DrawLegend, DrawAxisTitles and DrawPlot in that
 * order, each taking the rectangle the previous one left. Drawing stores PlotRect, PlotRadius and
 * RadiusMax, which MouseMove reads to turn a pointer position into a radius and an angle. Datasets
 * linked in AddSeries are unlinked again in DeleteSeries and in the destructor.
 */
#include "charts/ChrCosinor.h"

#include "charts/SeriesDatasets.h"
#include "charts/StatChartSeries.h"
#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "render/RTAGG.h"
#include "render/RenderTargets.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Defaults merged in the constructor: an empty series list and a visible legend in 12-point
// regular Arial of colour 0.
std::string CosinorDefaults() {
    return TSettingsFragment()
        .Json(Keys::Data::Series, "[]")
        .Boolean(Keys::Legend::Visible, true)
        .String(Keys::Legend::FontName, "Arial")
        .Number(Keys::Legend::FontSize, 12)
        .String(Keys::Legend::FontStyle, "Regular")
        .Number(Keys::Legend::FontColor, 0)
        .Object();
}

// Multiplying converts radians to degrees for display; dividing turns the grid spoke angles in
// degrees back into radians.
constexpr double RadiansToDegrees = 180 / std::numbers::pi;

// "%0.5f" with "." whatever the locale; "N/A" for a value that is not a number.
std::string Fixed5(double value) {
    if (!std::isfinite(value)) {
        return "N/A";
    }
    // Sixty-four bytes hold any ordinary value, but a huge finite one such as 1e300 needs over 300
    // digits in fixed notation, so to_chars reports an error and the result is "N/A".
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
    return error == std::errc() ? std::string(buffer, end) : std::string("N/A");
}

// Only the AGG raster target counts as raster; DrawPlot uses this to round the centre and shift
// lines by half a pixel so that they fall on whole pixels.
bool IsRaster(const TRenderTarget& target) {
    return dynamic_cast<const TRTAGG*>(&target) != nullptr;
}

} // namespace

// The cosinor chart offers no menu items of its own, so the inherited list is emptied.
TCosinorChart::TCosinorChart() {
    SetChartKind(ChartCosinor);
    SettingsHandle.Merge(CosinorDefaults());
    MenuItems.clear();
}

TCosinorChart::~TCosinorChart() {
    // Every series still holding a dataset is unlinked, so no dataset keeps a reference to this
    // chart after it is gone.
    for (int i = static_cast<int>(Series.size()) - 1; i >= 0; --i) {
        UnlinkIfLinked(Series[i]->Dataset);
    }
}

// An index outside the list is ignored; the dataset is unlinked before the series is erased, while
// its pointer is still reachable.
void TCosinorChart::DeleteSeries(int index) {
    if (index < 0 || index >= static_cast<int>(Series.size())) {
        return;
    }
    if (Series[index]->Dataset) {
        Series[index]->Dataset->UnlinkChart(this);
    }
    Series.erase(Series.begin() + index);
}

std::int64_t TCosinorChart::PeriodSeconds() const {
    // The period text is checked against a sampling interval of 1 second; text that yields no
    // value falls back to 86400 seconds, one day.
    return CosinorPeriodSeconds(PeriodText, 1).value_or(86400);
}

void TCosinorChart::LoadSettings(TSettingsHandle& fragment) {
    // An empty fragment changes nothing, not even the series.
    if (fragment.Count() == 0) {
        return;
    }
    // Series entries come from the fragment when it has them, otherwise from the settings already
    // held.
    TSettingsHandle& seriesSource = fragment.Exists(Keys::Data::Series) ? fragment : SettingsHandle;
    if (fragment.Exists(Keys::Data::Grouping::Step)) {
        // At least one sampling interval of every series' dataset, at most 100 years; otherwise 24 hours.
        int interval = 1;
        // The interval starts at 1 and rises to the coarsest sampling interval among the series'
        // datasets; entries whose dataset cannot be found do not count.
        for (int i = 0; i < seriesSource.CountOf(Keys::Data::Series); ++i) {
            const TActivityData* dataset = DatasetOfIdentity(
                seriesSource.Get(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset)).AsInteger());
            interval = dataset ? std::max(interval, dataset->Interval) : interval;
        }
        PeriodText = fragment.Get(Keys::Data::Grouping::Step).AsString();
        if (!CosinorPeriodSeconds(PeriodText, interval)) {
            PeriodText = "24h";
        }
        // The checked period is written back quoted, so the stored settings always hold the text
        // actually in use.
        fragment.Set(Keys::Data::Grouping::Step, QuoteJSON(PeriodText));
    }
    if (fragment.TypeOf(Keys::Data::Grouping::Start) == SettingsNumber) {
        // The start is a day number like the dates; for example SettingsDayBase + 0.5 gives an
        // origin of 43200 seconds.
        const double seconds =
            (fragment.Get(Keys::Data::Grouping::Start).AsDouble() - SettingsDayBase) * 86400;
        // Far beyond any sample time the origin cannot matter; there it stays as it was.
        if (std::abs(seconds) < 1e15) {
            PeriodStart = std::llround(seconds);
        }
    }
    // Series are deleted from the end so the remaining indices stay valid; the extraction cache is
    // then cleared because the period or origin may have changed.
    for (int i = static_cast<int>(Series.size()) - 1; i >= 0; --i) {
        DeleteSeries(i);
    }
    LastExtraction = {};
    // A date missing from the fragment keeps the chart's current value.
    const auto day = [&](const TNumberKey& key) {
        return fragment.Exists(key) ? fragment.Get(key).AsInteger() : Integer(key);
    };
    const int start = day(Keys::Data::Dates::StartDate);
    const int end = day(Keys::Data::Dates::EndDate);
    TSettingsHandle entries(std::string("{}"));
    if (seriesSource.Exists(Keys::Data::Series)) {
        entries.Set(Keys::Data::Series, seriesSource.Get(Keys::Data::Series).AsString());
    }
    for (int i = 0; i < entries.CountOf(Keys::Data::Series); ++i) {
        entries.Enter(ElementPath(Keys::Data::Series, i));
        // A series' own dates are -1 when absent; they only narrow the chart range, so a chart
        // range of days 10 to 20 with own dates 5 to 25 still gives 10 to 20.
        const int ownStart = entries.TypeOf(Keys::SeriesEntry::StartDate) == SettingsNumber
                                 ? entries.Get(Keys::SeriesEntry::StartDate).AsInteger()
                                 : -1;
        const int ownEnd = entries.TypeOf(Keys::SeriesEntry::EndDate) == SettingsNumber
                               ? entries.Get(Keys::SeriesEntry::EndDate).AsInteger()
                               : -1;
        // Without an own start date the series also ignores any own end date and takes the whole
        // chart range.
        if (ownStart == -1) {
            AddSeries(entries, start, i, end);
        } else {
            AddSeries(entries, std::max(ownStart, start), i, ownEnd == -1 ? end : std::min(ownEnd, end));
        }
        entries.Leave();
    }
    // The base settings are loaded only after the series have been rebuilt from the fragment.
    TActivityChart::LoadSettings(fragment);
}

void TCosinorChart::AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) {
    auto series = std::make_unique<TCosinorSeries>();
    // Every result starts as NaN, so a series without data or without a fit shows "N/A" in the
    // legend and log.
    series->Results.fill(std::numeric_limits<double>::quiet_NaN());
    series->StartTime = startDay + SettingsDayBase;
    // The extra day makes the end date inclusive: a range ending on day 20 runs up to the start of
    // day 21.
    series->EndTime = endDay + SettingsDayBase + 1;
    series->Dataset = DatasetOfIdentity(entry.Get(Keys::SeriesEntry::Dataset).AsInteger());
    // A missing or non-numeric channel means channel 0; any other value is clamped into the valid
    // channel range.
    series->Channel = std::clamp(entry.TypeOf(Keys::SeriesEntry::Channel) == SettingsNumber
                                     ? entry.Get(Keys::SeriesEntry::Channel).AsInteger()
                                     : 0,
                                 0, ChannelCount - 1);
    series->UTCDelta = entry.TypeOf(Keys::SeriesEntry::UTCDelta) == SettingsNumber
                           ? entry.Get(Keys::SeriesEntry::UTCDelta).AsDouble()
                           : 0;
    series->Description = entry.IsString(Keys::SeriesEntry::Description)
                              ? entry.Get(Keys::SeriesEntry::Description).AsString()
                              : AutomaticSeriesDescription(series->Dataset, series->Channel, "cosinor");
    if (TActivityData* dataset = series->Dataset) {
        dataset->LinkChart(this);
        // Series of one dataset, period and offset (the channels of a recording) share their samples, grouped
        // by phase once for all channels.
        const TExtraction extraction{dataset, series->StartTime, series->EndTime, series->UTCDelta};
        // The cache holds only the last extraction, so it is reused only when consecutive entries
        // share dataset, times and UTC offset.
        if (!(extraction == LastExtraction)) {
            TActivitySampleArray samples;
            // The end is pulled back by (Interval / 2 - 1) seconds in integer arithmetic; for a
            // 60-second interval that is 29 seconds.
            dataset->ExtractSamples(samples, 0, series->StartTime,
                                    series->EndTime - (dataset->Interval / 2 - 1) / 86400.0,
                                    series->UTCDelta);
            Groups = GroupSamplesByPhase(samples, PeriodStart, PeriodSeconds());
            LastExtraction = extraction;
        }
        // An empty phase group for the channel leaves the results at NaN instead of fitting.
        if (!Groups[series->Channel].empty()) {
            series->Results = CosinorFit(Groups[series->Channel], 0.05, 2 * std::numbers::pi);
        }
    }
    // A negative or too large index appends the series at the end.
    if (index < 0 || index > static_cast<int>(Series.size())) {
        index = static_cast<int>(Series.size());
    }
    Series.insert(Series.begin() + index, std::move(series));
}

std::string TCosinorChart::SaveSettingsText() const {
    // Settings whose datasets could not be resolved are handed back exactly as they were loaded;
    // otherwise the current settings are saved with series dataset IDs.
    return UnresolvedSettings.empty() ? SettingsWithSeriesIDs(Settings, Datasets) : UnresolvedSettings;
}

void TCosinorChart::RestoreSettingsText(const std::string& json) {
    // Dataset keys in the text are resolved first and the outcome passed along with the JSON, then
    // the chart is redrawn.
    ApplyRestoredSettings(json, ResolveSeriesDatasetKeys(json));
    Redraw();
}

TColor TCosinorChart::SeriesColorOf(int index) const {
    // A missing colour reads as -1, which selects a generated colour from the series index and the
    // hue offset.
    const double color = Number(ElementPath(Keys::Data::Series, index, Keys::SeriesEntry::Color), -1);
    return color < 0 ? SeriesColor(index, SeriesHueOffset, 0.5, 1) : static_cast<TColor>(color);
}

void TCosinorChart::Draw(TRenderTarget& target) {
    // The picture is cleared to white; the legend takes a strip at the bottom and the axis titles
    // leave a square for the plot, which MouseMove later needs as PlotRect.
    const TRect area{0, 0, PictureWidth(), PictureHeight()};
    target.Clear(1, 1, 1, 1);
    TRect rest;
    DrawLegend(target, area, rest);
    TRect inner;
    DrawAxisTitles(target, rest, inner);
    PlotRect = inner;
    DrawPlot(target, inner);
    if (Image) {
        Image->Repaint();
    }
}

void TCosinorChart::DrawAxisTitles(TRenderTarget& target, const TRect& area, TRect& inner) {
    double fontSize = 12;
    // Without an axes object the labels use 12-point Arial in colour 0.
    if (SettingsHandle.IsObject(Keys::Axes::Object)) {
        const std::string style = Text(Keys::Axes::FontStyle);
        fontSize = Number(Keys::Axes::FontSize, 12);
        target.SetFont(Text(Keys::Axes::FontName), style.find("Bold") != std::string::npos,
                       style.find("Italic") != std::string::npos, fontSize);
        target.SetFillColor(static_cast<TColor>(Integer(Keys::Axes::FontColor)));
    } else {
        target.SetFont("Arial", false, false, fontSize);
        target.SetFillColor(0);
    }
    // Labels are placed clockwise from the top: degrees by default, clock times for a one-day
    // period and month names for a one-year period.
    std::array<std::string, 4> labels{"0\u00b0", "90\u00b0", "180\u00b0", "270\u00b0"};
    if (PeriodText == "24h" || PeriodText == "1d") {
        labels = {"00:00", "06:00", "12:00", "18:00"};
    } else if (PeriodText == "1y") {
        labels = {"January", "April", "July", "October"};
    }
    const int f = static_cast<int>(fontSize);
    const int w1 = CheckedInteger(std::ceil(target.TextWidth(labels[1])));
    const int w3 = CheckedInteger(std::ceil(target.TextWidth(labels[3])));
    // Room is left for one font height above and below and for the widest side labels; for a 400
    // by 300 area, 12-point font and side labels 30 wide, h is 276, w is 340 and the circle's
    // diameter is 276.
    const int h = area.Bottom - area.Top - 2 * f;
    const int w = area.Right - area.Left - w3 - w1;
    const int d = std::max(0, std::min(h, w));
    const int cx = area.Left + w3 + w / 2;
    const int cy = area.Top + f + h / 2;
    const int r = d / 2;
    inner = {cx - r, cy - r, cx + r, cy + r};
    target.DrawText(labels[0], cx, cy - r, 0.5, -1, 0);
    target.DrawText(labels[1], cx + r, cy, 0, 0.5, 0);
    target.DrawText(labels[2], cx, cy + r, 0.5, 1, 0);
    target.DrawText(labels[3], cx - r, cy, 1, 0.5, 0);
}

namespace {
constexpr double SmallestLegendFontSize = 6;
}

void TCosinorChart::DrawLegend(TRenderTarget& target, const TRect& area, TRect& rest) {
    // Without a visible legend the whole area stays available for the plot.
    rest = area;
    if (!Boolean(Keys::Legend::Visible)) {
        return;
    }
    const bool hasLegend = SettingsHandle.IsObject(Keys::Legend::Object);
    const std::string style = hasLegend ? Text(Keys::Legend::FontStyle) : std::string();
    const TColor fontColor = static_cast<TColor>(hasLegend ? Integer(Keys::Legend::FontColor) : 0);
    const auto setFont = [&](double size) {
        target.SetFont(hasLegend ? Text(Keys::Legend::FontName) : "Arial",
                       style.find("Bold") != std::string::npos, style.find("Italic") != std::string::npos,
                       size);
    };
    const std::array<std::string, 4> headers{"Series", "Mesor", "Amplitude", "Acrophase"};
    const int entries = SettingsHandle.CountOf(Keys::Data::Series);
    // Only series that both exist and have a settings entry get a row; further series still take a
    // row's height but stay blank.
    const int rows = std::min(entries, static_cast<int>(Series.size()));
    std::vector<std::array<std::string, 4>> cells;
    for (int i = 0; i < rows; ++i) {
        const TCosinorResult& r = Series[i]->Results;
        cells.push_back({Series[i]->Description, Fixed5(r[CosinorMesor]), Fixed5(r[CosinorAmplitude]),
                         std::isnan(r[CosinorAcrophase])
                             ? "N/A"
                             : Fixed5(r[CosinorAcrophase] * RadiansToDegrees) + "\u00b0"});
    }
    std::array<double, 4> widths{};
    const auto measure = [&](double size) {
        setFont(size);
        for (int c = 0; c < 4; ++c) {
            widths[c] = target.TextWidth(headers[c]);
        }
        for (const std::array<std::string, 4>& row : cells) {
            // The first column also holds a 20-pixel colour line and a 5-pixel gap, hence the
            // extra 25.
            widths[0] = std::max(widths[0], target.TextWidth(row[0]) + 25);
            for (int c = 1; c < 4; ++c) {
                widths[c] = std::max(widths[c], target.TextWidth(row[c]));
            }
        }
        // Three 20-pixel gaps separate the four columns; widths are rounded the same way as when
        // the table is drawn.
        double total = 3 * 20;
        for (const double width : widths) {
            total += std::round(width);
        }
        return total;
    };
    // A table wider than the picture is set in smaller text; one that does not fit even so, or that would
    // leave the plot less than half the height, gives way to a note.
    double fontSize = hasLegend ? Number(Keys::Legend::FontSize, 12) : 12;
    // The font shrinks one point at a time, never below 6, until the table fits the width.
    while (measure(fontSize) > area.Width() && fontSize > SmallestLegendFontSize) {
        fontSize = std::max(SmallestLegendFontSize, fontSize - 1);
    }
    const double h = std::ceil(1.3 * fontSize);
    // The note is also chosen when the header and series rows would take over half the height: at
    // 12 points a row is 16 pixels, so ten series need 176 pixels, too much for a 300-pixel area.
    if (measure(fontSize) > area.Width() || (Series.size() + 1) * h > area.Height() / 2.0) {
        setFont(SmallestLegendFontSize);
        target.SetFillColor(fontColor);
        target.DrawText("Legend omitted: the picture is too small", area.Left, area.Bottom, 0, 1, 0);
        rest.Bottom = area.Bottom - static_cast<int>(std::ceil(1.3 * SmallestLegendFontSize)) - 5;
        return;
    }
    // The table sits at the bottom of the area; the plot keeps everything above it less a 15-pixel
    // margin.
    const double y0 = area.Bottom - (Series.size() + 1) * h;
    rest.Bottom = static_cast<int>(y0) - 15;
    target.SaveState();
    target.Translate(0, y0);
    target.SetFillColor(fontColor);
    double x = 0;
    for (int c = 0; c < 4; ++c) {
        target.DrawText(headers[c], x, 0, 0, 1, 0);
        x += std::round(widths[c]) + 20;
    }
    for (int i = 0; i < static_cast<int>(Series.size()); ++i) {
        // Each row moves down one row height first, so row i lies i + 1 rows below the header.
        target.Translate(0, h);
        if (i >= rows) {
            continue;
        }
        const TColor color = SeriesColorOf(i);
        target.SetStrokeColor(color);
        target.SetFillColor(color);
        target.SetLineWidth(Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::LineWidth), 1));
        target.Line(0, h / 2, 20, h / 2);
        target.SetFillColor(fontColor);
        target.DrawText(cells[i][0], 25, h / 2, 0, 0.5, 0);
        double right = std::round(widths[0]);
        for (int c = 1; c < 4; ++c) {
            // Columns 1 to 3 are right-aligned at their column's right edge, found by adding gap
            // and width column by column.
            right += 20 + std::round(widths[c]);
            target.DrawText(cells[i][c], right, h / 2, 1, 0.5, 0);
        }
    }
    target.RestoreState();
}

std::string TCosinorChart::AcrophaseText(double radians) const {
    if (std::isnan(radians)) {
        return "N/A";
    }
    std::string text = Fixed5(radians * RadiansToDegrees);
    // The negative angle is turned into a fraction of the period in [0, 1); for example -π/2 gives
    // 0.25, which in a 24-hour period is 06:00:00.
    double f = -radians / (2 * std::numbers::pi);
    f -= std::floor(f);
    if (PeriodText == "24h") {
        return text + "\u00b0; " + FormatPattern("nn:mm:ss", -1, f);
    }
    if (PeriodText == "1y") {
        // Counted from 1 January (of a leap year, so that 366 days fit).
        return text + "\u00b0; " + FormatPattern("MMMM, D", -1, EncodeDate(2000, 1, 1) + f * 366);
    }
    return text + "\u00b0";
}

void TCosinorChart::DrawPlot(TRenderTarget& target, const TRect& area) {
    const bool raster = IsRaster(target);
    target.SaveState();
    double cx = (area.Left + area.Right) / 2.0;
    double cy = (area.Top + area.Bottom) / 2.0;
    if (raster) {
        cx = std::round(cx);
        cy = std::round(cy);
    }
    target.Translate(cx, cy);
    // The circle keeps a 10-pixel margin inside the square and never gets a negative radius.
    const double radius = std::max(0.0, std::min(area.Width(), area.Height()) / 2.0 - 10);
    PlotRadius = radius;
    target.SetFillColor(static_cast<TColor>(Integer(Keys::Axes::BackgroundColor, 16777215)));
    target.Circle(DrawFill, 0, 0, radius);

    double largest = 0;
    for (const auto& series : Series) {
        const TCosinorResult& r = series->Results;
        // The scale covers the upper confidence limit of each amplitude, or the amplitude where no
        // limit exists, with 10% to spare.
        largest = MaxOfValid(largest, std::isnan(r[CosinorAmplitudeHigh]) ? r[CosinorAmplitude]
                                                                          : r[CosinorAmplitudeHigh]);
    }
    RadiusMax = 1.1 * largest;
    if (IsNumberKey(Keys::AxisTop::Max)) {
        // A custom maximum can widen the scale but not shrink it below the data.
        RadiusMax = MaxOfValid(RadiusMax, Number(Keys::AxisTop::Max));
    }
    // An all-zero series or a custom maximum of 0 leaves no scale: the rim stands for 1.
    if (!(RadiusMax > 0) || !std::isfinite(RadiusMax)) {
        RadiusMax = 1;
    }

    TAxis axis(AxisRight);
    axis.SetTarget(&target);
    axis.SetMarkLength(3);
    axis.Start = 0;
    axis.End = RadiusMax;
    axis.SetOrigin(IsNumberKey(Keys::AxisTop::Start) ? Number(Keys::AxisTop::Start) : 0);
    axis.SetStep(SettingsHandle.Exists(Keys::AxisTop::Step) && !SettingsHandle.IsNull(Keys::AxisTop::Step)
                     ? Text(Keys::AxisTop::Step)
                     : std::string());
    axis.DistanceV = 2.5;
    axis.SnapMax = axis.SnapMin = axis.EndLabel = false;
    axis.SetDataFormat("ff");
    axis.Visible = true;
    const std::string style =
        SettingsHandle.IsObject(Keys::Axes::Object) ? Text(Keys::Axes::FontStyle) : std::string();
    axis.Font.Name = "Arial";
    axis.Font.Color = 0;
    axis.Font.Size = SettingsHandle.IsObject(Keys::Axes::Object) ? Number(Keys::Axes::FontSize, 12) : 12;
    axis.Font.Bold = style.find("Bold") != std::string::npos;
    axis.Font.Italic = style.find("Italic") != std::string::npos;
    // The radius axis runs from the centre to the rim, two pixels longer than the rounded radius.
    axis.SetLength(CheckedInteger(std::round(radius)) + 2);
    axis.UpdateTicks();

    target.SetStrokeColorRGBA(0.8, 0.8, 0.8, 1);
    target.SetLineWidth(1);
    // A grey circle is drawn at each tick of the radius axis; on raster targets it is moved onto
    // the middle of a pixel.
    for (int k = 0; k < axis.LabelCount(); ++k) {
        const double r = axis.LabelPixelPos(k);
        target.Circle(DrawOutlineOnly, 0, 0, raster ? std::round(r) + 0.5 : r);
    }
    // Spokes every 30 degrees leave out 0 and 90, which become the black axes drawn last.
    for (const double degrees : {30.0, 60.0, 120.0, 150.0}) {
        const double a = degrees / RadiansToDegrees;
        target.Line(radius * std::cos(a) - 0.5, radius * std::sin(a), -radius * std::cos(a) - 0.5,
                    -radius * std::sin(a));
    }
    target.SetStrokeColor(0);
    target.SetLineWidth(1.5);
    target.Circle(DrawOutlineOnly, 0, 0, radius + 0.5);
    target.SetLineCap(1);

    // Pixels per unit of amplitude; the rim stands for RadiusMax.
    const double scale = radius / RadiusMax;
    for (int i = 0; i < static_cast<int>(Series.size()) && i < SettingsHandle.CountOf(Keys::Data::Series);
         ++i) {
        const TCosinorResult& r = Series[i]->Results;
        // Every series with a settings entry is written to the log, even one whose vector cannot
        // be drawn.
        Log.BeginSection(SeriesSectionName(Series, static_cast<std::size_t>(i)), true);
        // Amplitude limits are logged only when the acrophase has a lower limit.
        const bool limits = !std::isnan(r[CosinorAcrophaseEarly]);
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Parameter", "Value"},
                 {"p", Fixed5(r[CosinorP])},
                 {"Mesor, CI low", Fixed5(r[CosinorMesorLow])},
                 {"Mesor", Fixed5(r[CosinorMesor])},
                 {"Mesor, CI high", Fixed5(r[CosinorMesorHigh])},
                 {"Amplitude, CI low", limits ? Fixed5(r[CosinorAmplitudeLow]) : "N/A"},
                 {"Amplitude", Fixed5(r[CosinorAmplitude])},
                 {"Amplitude, CI high", limits ? Fixed5(r[CosinorAmplitudeHigh]) : "N/A"},
                 {"Acrophase, CI low", AcrophaseText(r[CosinorAcrophaseEarly])},
                 {"Acrophase", AcrophaseText(r[CosinorAcrophase])},
                 {"Acrophase, CI high", AcrophaseText(r[CosinorAcrophaseLate])}}) {
            Log.AddRow(name);
            Log.AddCell(value);
        }
        const double amplitude = r[CosinorAmplitude];
        if (!std::isfinite(amplitude) || !std::isfinite(r[CosinorAcrophase])) {
            continue;
        }
        target.SaveState();
        target.SetLineWidth(Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::LineWidth), 1));
        target.SetStrokeColor(SeriesColorOf(i));
        // An acrophase of 0 points straight up and negative values turn clockwise: -π/2 gives a
        // tip at the amplitude on the right, matching the "90°" label.
        const double tipX = -amplitude * std::sin(r[CosinorAcrophase]) * scale;
        const double tipY = -amplitude * std::cos(r[CosinorAcrophase]) * scale;
        target.Line(-0.5, -0.5, tipX, tipY);
        // No ellipse where the fit has no confidence region (residuals of zero, or no test).
        if (std::isfinite(r[CosinorMajorAxis]) && std::isfinite(r[CosinorMinorAxis]) &&
            std::isfinite(r[CosinorAxisAngle])) {
            // The ellipse is centred on the vector's tip, with the minor axis as horizontal and
            // the major axis as vertical half-width, turned by the axis angle.
            target.Ellipse(DrawOutlineOnly, tipX, tipY, r[CosinorMinorAxis] * scale,
                           r[CosinorMajorAxis] * scale, r[CosinorAxisAngle] * RadiansToDegrees);
        }
        target.RestoreState();
    }

    target.SetStrokeColorRGBA(0, 0, 0, 1);
    target.SetLineWidth(1);
    // The horizontal axis crosses the full circle, while the vertical one runs only from the
    // centre down to the rim, below the radius axis.
    const double y = raster ? -0.5 : 0;
    target.Line(-radius, y, radius, y);
    target.Line(-0.5, 0, -0.5, radius);
    axis.Draw(0, 0, 0, std::round(radius), 0, 0);
    target.RestoreState();
}

// With no image attached the event is ignored.
void TCosinorChart::MouseMove(const TShiftState&, int x, int y) {
    if (!Image) {
        return;
    }
    const double cx = (PlotRect.Left + PlotRect.Right) / 2.0;
    const double cy = (PlotRect.Top + PlotRect.Bottom) / 2.0;
    const double d = std::hypot(x - cx, y - cy);
    std::string hint;
    // Outside the circle, or before a plot with a radius has been drawn, the hint is emptied.
    if (d <= PlotRadius && PlotRadius > 0) {
        // The angle is measured from the top and turned clockwise into (-360°, 0]: a point to the
        // right gives -90°, one to the left gives -270°.
        double a = -std::atan2(x - cx, cy - y);
        while (a > 0) {
            a -= 2 * std::numbers::pi;
        }
        while (a < -2 * std::numbers::pi) {
            a += 2 * std::numbers::pi;
        }
        // The distance from the centre is converted back to data units, so the rim reads as
        // RadiusMax.
        hint = "R: " + FormatFixed(RadiusMax * d / PlotRadius, 2) +
               "\r\nA: " + FormatFixed(a * RadiansToDegrees, 2) + "\u00b0|";
    }
    Image->SetHint(hint, true);
}

void TCosinorChart::UpdateTitle() {
    // The title shows the chart's start and end dates as day numbers offset by SettingsDayBase,
    // followed by the period text.
    Title = FormatPattern("DD.MM.YYYY", 0, Number(Keys::Data::Dates::StartDate) + SettingsDayBase) +
            " \u2013 " +
            FormatPattern("DD.MM.YYYY", 0, Number(Keys::Data::Dates::EndDate) + SettingsDayBase) +
            ", Cosinor, " + PeriodText;
}
