/*
 * Computes and draws a periodogram for each series over its dates, with period in hours on the
 * bottom axis and power on the left. LoadSettings first checks the series' datasets and the merged
 * periodogram settings. When a check fails, it reports the error and rebuilds from the settings
 * the chart already had. When all checks pass, it stores Periodogram and rebuilds every series.
 * AddSeries reads an entry, inserts the series and then calls BuildPeriodogram, which extracts
 * samples, fills Result and Points, and writes a section of powers and a section for the peak.
 * Drawing runs through the base's DrawLegendAxesAndSeries, which calls ComputeRanges, DrawAxes and
 * then DrawSeries; DrawSeries records DataArea, and PeriodX maps periods into that area.
 */
#include "charts/ChrPeriodogram.h"

#include "analysis/Binning.h"
#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "render/RenderTargets.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

constexpr const char* Caption = "Periodogram";
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Whole hours under the ticks of the period axis.
const std::string PeriodLabels = "f";

// The numbers come from a default-constructed TPeriodogramSettings, so the settings tree and the
// Periodogram member start out with the same values.
std::string PeriodogramDefaults() {
    const TPeriodogramSettings defaults;
    return TSettingsFragment()
        .String(Keys::Data::Periodogram::Method, "chi2")
        .Number(Keys::Data::Periodogram::MinPeriod, defaults.MinPeriod)
        .Number(Keys::Data::Periodogram::MaxPeriod, defaults.MaxPeriod)
        .Number(Keys::Data::Periodogram::Bin, defaults.Bin)
        .Number(Keys::Data::Periodogram::Alpha, defaults.Alpha)
        .String(Keys::Axes::Bottom::Label, "Period [h]")
        .String(Keys::Axes::Left::Label, "Power")
        .Boolean(Keys::AxisLeft::Visible, true)
        .Boolean(Keys::AxisRight::Visible, false)
        .Object();
}

std::string DateText(double dateTime) {
    return FormatPattern("DD.MM.YYYY", 0, dateTime);
}

// "24:30" of 24.5 hours.
std::string HoursAndMinutes(double hours) {
    // Rounding to whole minutes comes before the split, so the minutes part can never show 60. For
    // example, 24.5 hours gives 1470 minutes, which becomes "24:30", and 7.1 hours gives 426
    // minutes, which becomes "7:06".
    const long long minutes = std::llround(hours * 60);
    const long long rest = minutes % 60;
    return std::to_string(minutes / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

// A polyline of dashes 6 pixels long with gaps of 4, continued across the corners.
void DashedPolyline(TRenderTarget& target, const std::vector<std::pair<double, double>>& points) {
    // The phase carries the path length drawn so far from one segment into the next. For example,
    // a segment 8 pixels long draws a dash from 0 to 6 and a gap from 6 to 8. The next segment
    // then starts at phase 8, so it opens with a 2-pixel gap before its first dash.
    constexpr double Dash = 6, Period = 10;
    double phase = 0;
    target.NewPath();
    // A zero-length segment skips the inner loop, so there is never a division by a zero length.
    // With fewer than two points, an empty path is stroked.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [x0, y0] = points[i - 1];
        const auto [x1, y1] = points[i];
        const double length = std::hypot(x1 - x0, y1 - y0);
        double along = 0;
        while (along < length) {
            const double inPeriod = std::fmod(phase + along, Period);
            const double step =
                std::min(length - along, inPeriod < Dash ? Dash - inPeriod : Period - inPeriod);
            if (inPeriod < Dash) {
                const double from = along / length, to = (along + step) / length;
                // Each dash is a separate subpath of one path, and the whole path is stroked once
                // at the end.
                target.MoveTo(x0 + (x1 - x0) * from, y0 + (y1 - y0) * from);
                target.LineTo(x0 + (x1 - x0) * to, y0 + (y1 - y0) * to);
            }
            along += step;
        }
        phase += length;
    }
    target.StrokePath();
}

} // namespace

std::string PeriodogramLogNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    char text[64];
    // Any number is written with exactly five decimals. For example, 23.9 is written as
    // "23.90000".
    std::snprintf(text, sizeof text, "%.5f", value);
    return text;
}

TPeriodogramSettings ReadPeriodogramSettings(const TSettingsHandle& settings) {
    TPeriodogramSettings result;
    // If the method is missing or not a string, "chi2" is used. Any other string is rejected
    // before any number is read.
    const std::string method = settings.IsString(Keys::Data::Periodogram::Method)
                                   ? settings.Get(Keys::Data::Periodogram::Method).AsString()
                                   : std::string("chi2");
    if (method != "chi2" && method != "lombscargle") {
        throw TChartSettingsError("The periodogram method \"" + method +
                                  "\" is neither \"chi2\" nor \"lombscargle\".");
    }
    result.Method = method == "chi2" ? TPeriodogramMethod::ChiSquare : TPeriodogramMethod::LombScargle;
    // A number key replaces the default only when it holds a number. A value of any other type
    // leaves the struct's default in place.
    const auto number = [&settings](const TNumberKey& key, double& value) {
        if (settings.TypeOf(key) == SettingsNumber) {
            value = settings.Get(key).AsDouble();
        }
    };
    number(Keys::Data::Periodogram::MinPeriod, result.MinPeriod);
    number(Keys::Data::Periodogram::MaxPeriod, result.MaxPeriod);
    number(Keys::Data::Periodogram::Bin, result.Bin);
    number(Keys::Data::Periodogram::Alpha, result.Alpha);
    return result;
}

void CheckPeriodogramSettings(const TPeriodogramSettings& settings, const TSettingsHandle& source,
                              const TActivityChart& chart) {
    // A set holds each distinct sampling interval, so two series with the same interval are
    // checked once. Entries whose dataset is not loaded are skipped here; CheckSeriesDatasets
    // reports those.
    std::set<int> intervals;
    for (int i = 0; i < source.CountOf(Keys::Data::Series); ++i) {
        const std::string key = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset);
        if (const TActivityData* dataset = chart.DatasetOfIdentity(source.Get(key).AsInteger())) {
            intervals.insert(dataset->Interval);
        }
    }
    // Without data the checks that hold for any whole-minute sampling still apply.
    if (intervals.empty()) {
        intervals.insert(60);
    }
    for (const int interval : intervals) {
        // The first interval that gives an error stops the check, and that error's reason becomes
        // the message.
        const std::string error = PeriodogramSettingsError(settings, interval);
        if (!error.empty()) {
            throw TChartSettingsError("The periodogram settings cannot be used: " + error);
        }
    }
}

// The base constructor has already merged the series-chart defaults. These defaults are merged on
// top, and the menu items the base added are removed.
TPeriodogramChart::TPeriodogramChart() {
    SetChartKind(ChartPeriodogram);
    SettingsHandle.Merge(PeriodogramDefaults());
    MenuItems.clear();
    LegendDots = false;
}

void TPeriodogramChart::LoadSettings(TSettingsHandle& fragment) {
    // An empty fragment changes nothing: no series are rebuilt and no ranges are recomputed.
    if (fragment.Count() == 0) {
        return;
    }
    // If the fragment brings its own series list, that list is checked and built; otherwise the
    // chart's current series are used.
    TSettingsHandle& seriesSource = fragment.Exists(Keys::Data::Series) ? fragment : SettingsHandle;
    TPeriodogramSettings settings;
    try {
        CheckSeriesDatasets(seriesSource);
        // This tree holds only Data.Periodogram, built from the current settings and the fragment.
        // That way the reader and the check see the values the change would produce, before
        // anything is applied.
        const TSettingsHandle merged(
            "{\"Data\":{\"Periodogram\":" +
            MergedObjectText(SettingsHandle, fragment, Keys::Data::Periodogram::Object) + "}}");
        settings = ReadPeriodogramSettings(merged);
        CheckPeriodogramSettings(settings, seriesSource, *this);
    } catch (const TChartSettingsError& error) {
        UserDialogs().ShowMessage(error.what(), Caption, TMessageKind::Error);
        // On an error the fragment is emptied and the base LoadSettings is never reached.
        fragment.Clear();
        // The log was cleared for the change; the settings as they are give it back.
        RebuildSeries(SettingsHandle, Integer(Keys::Data::Dates::StartDate),
                      Integer(Keys::Data::Dates::EndDate));
        ComputeRanges();
        return;
    }
    // Periodogram has to be set before RebuildSeries, because BuildPeriodogram reads it for each
    // series.
    Periodogram = settings;
    // The fragment's start and end days take precedence; if it lacks one, the chart's current day
    // is used.
    const auto day = [&](const TNumberKey& key) {
        return fragment.Exists(key) ? fragment.Get(key).AsInteger() : Integer(key);
    };
    RebuildSeries(seriesSource, day(Keys::Data::Dates::StartDate), day(Keys::Data::Dates::EndDate));
    TActivityChart::LoadSettings(fragment);
    ComputeRanges();
}

TStatChartSeries& TPeriodogramChart::AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) {
    auto created = std::make_unique<TPeriodogramSeries>();
    TPeriodogramSeries& series = *created;
    ReadSeriesEntry(entry, series, startDay, endDay);
    // The series must be inserted before BuildPeriodogram runs, because its log section is named
    // after its position in Series. An index of -1, or any index out of range, appends the series.
    InsertSeries(std::move(created), index);
    BuildPeriodogram(series);
    return series;
}

void TPeriodogramChart::BuildPeriodogram(TPeriodogramSeries& series) {
    // The series' old points and result are cleared first, so a series without a dataset keeps
    // none from an earlier build. It still gets its log section with the header row.
    series.Points.clear();
    series.Result = {};
    const auto found =
        std::find_if(Series.begin(), Series.end(), [&](const auto& s) { return s.get() == &series; });
    const std::string section = LogSectionName(static_cast<int>(found - Series.begin()));
    Log.BeginSection(section, true);
    Log.AddRow("Period [h]");
    Log.AddCells({"Power", "Threshold"});
    if (!series.Dataset) {
        return;
    }
    const TActivityData& dataset = *series.Dataset;
    // The samples whose interval lies in the series' period, as a window of the statistical chart takes
    // them; a gap stays a gap.
    const TDateWindow period{std::llround((series.StartDate - DateOf2000) * SecondsPerDay),
                             std::llround((series.EndDate - DateOf2000) * SecondsPerDay), 0};
    // Extracted is a scratch buffer shared by the chart, so series are built one at a time.
    dataset.ExtractSamples(Extracted, 0, WindowFrom(period, dataset.Interval, false),
                           WindowTo(period, dataset.Interval, false), series.UTCDelta);
    series.Result = ComputePeriodogram(Extracted, series.Channel, dataset.Interval, Periodogram);
    const TPeriodogramResult& result = series.Result;
    series.Points.reserve(result.Periods.size());
    for (std::size_t i = 0; i < result.Periods.size(); ++i) {
        TStatChartPoint point;
        point.X = result.Periods[i];
        point.Value = result.Powers[i];
        // Each period counts as one value, so a point never carries an N of zero.
        point.N = 1;
        series.Points.push_back(point);
        Log.AddRow(PeriodogramLogNumber(result.Periods[i]));
        Log.AddCells({PeriodogramLogNumber(result.Powers[i]), PeriodogramLogNumber(result.Thresholds[i])});
    }
    Log.BeginSection(section + "; Peak", true);
    Log.AddRow("Parameter");
    Log.AddCell("Value");
    // A result that is too short still gets its power rows above, but its peak section holds only
    // this note.
    if (result.TooShort) {
        Log.AddRow("Note");
        Log.AddCell("fewer than two whole cycles of the maximum period: nothing was computed");
        return;
    }
    const TPeriodogramPeak& peak = result.Peak;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Period [h]", PeriodogramLogNumber(peak.Period)},   {"Power", PeriodogramLogNumber(peak.Power)},
        {"Threshold", PeriodogramLogNumber(peak.Threshold)}, {"p", PeriodogramLogNumber(peak.P)},
        {"Significant", peak.Significant ? "1" : "0"},
    };
    for (const auto& [name, value] : rows) {
        Log.AddRow(name);
        Log.AddCell(value);
    }
}

void TPeriodogramChart::ComputeRanges() {
    // The base derives the value range from the points and fills Categories; this chart then
    // replaces the bottom-axis part of that work.
    TSeriesChart::ComputeRanges();
    // The bottom axis is the period range asked for, not categories.
    Categories.clear();
    // The settings give periods in minutes, and the axis shows hours. For example, MinPeriod 1200
    // and MaxPeriod 1680 give an axis from 20 to 28.
    MinX = Periodogram.MinPeriod / 60;
    MaxX = Periodogram.MaxPeriod / 60;
    // An equal, reversed or NaN pair of periods falls back to a one-hour span. This keeps PeriodX
    // from dividing by zero or by a negative width.
    if (!(MaxX > MinX)) {
        MaxX = MinX + 1;
    }
    for (const auto& series : Series) {
        const auto& result = static_cast<const TPeriodogramSeries&>(*series).Result;
        // The thresholds are counted in the maximum so that the dashed line stays inside the plot.
        for (const double threshold : result.Thresholds) {
            MaxY[0] = MaxOfValid(MaxY[0], threshold);
        }
    }
    // Power starts at zero: Qp and the normalised power are never negative. Headroom above the highest peak
    // for its mark and label.
    if (!std::isnan(MaxY[0])) {
        MinY[0] = 0;
        // The 10% headroom leaves room for the peak's mark and label. The 1e-5 floor gives an
        // all-zero plot a positive range.
        MaxY[0] = std::max(MaxY[0] * 1.1, 1e-5);
    }
    // The right value axis is never used, and a NaN range makes SetValueAxis hide it.
    MinY[1] = MaxY[1] = NaN;
}

void TPeriodogramChart::DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    TAxis& bottom = Axes[AxisBottom];
    // With snapping off and Continuous set, the bottom axis spans exactly MinX to MaxX, the
    // requested period range.
    bottom.SnapMin = bottom.SnapMax = false;
    bottom.Continuous = true;
    bottom.SetType(AxisReal);
    bottom.DataFormat = PeriodLabels;
    bottom.Start = MinX;
    bottom.End = MaxX;
    bottom.SetOrigin(IsNumberKey(Keys::AxisBottom::Start) ? Number(Keys::AxisBottom::Start) : 0);
    // A custom step that would produce too many ticks over the span is replaced by an empty step.
    bottom.SetStep(BoundedStep(Text(Keys::AxisBottom::Step), MaxX - MinX, false));
    DrawAxesWithValueAxes(target, area, dataArea);
}

double TPeriodogramChart::PeriodX(double hours) const {
    // This is a linear map across the last data area. For example, with MinX 16, MaxX 32, Left 50
    // and width 400, a period of 24 hours maps to 50 + 8/16 × 400 = 250.
    return DataArea.Left + (hours - MinX) / (MaxX - MinX) * DataArea.Width();
}

void TPeriodogramChart::DrawSeries(TRenderTarget& target, const TRect& area) {
    // DataArea must be stored before any call to PeriodX below.
    DataArea = area;
    target.SetFillColor(static_cast<TColor>(Integer(Keys::Axes::BackgroundColor, 16777215)));
    target.Rectangle(DrawFill, area.Left, area.Top, area.Width(), area.Height());
    DrawGridAndMarkers(target, area);
    // When there is no value range, only the background, grid and markers are drawn.
    if (std::isnan(MinY[0]) || std::isnan(MaxY[0])) {
        return;
    }
    target.SaveState();
    for (int i = 0; i < static_cast<int>(Series.size()); ++i) {
        const auto& series = static_cast<const TPeriodogramSeries&>(*Series[i]);
        const TPeriodogramResult& result = series.Result;
        const TColor color = SeriesColorOf(i, 0.5, 1);
        // A width of 0.001 or less hides the power curve, but the series' threshold line and peak
        // mark are still drawn.
        const double lineWidth = Number(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::LineWidth), 1);
        target.SetStrokeColor(color);
        target.SetLineWidth(1);
        std::vector<std::pair<double, double>> threshold;
        for (std::size_t k = 0; k < result.Periods.size(); ++k) {
            // Thresholds that are NaN are left out, so the dashed line bridges them. The power
            // curve below breaks at a NaN instead.
            if (!std::isnan(result.Thresholds[k])) {
                threshold.emplace_back(PeriodX(result.Periods[k]), ValueY(0, result.Thresholds[k]));
            }
        }
        DashedPolyline(target, threshold);
        if (lineWidth > 0.001) {
            target.SetLineWidth(lineWidth);
            target.NewPath();
            // Drawing is reset at each NaN power, so the next valid point starts a new subpath
            // rather than joining across the gap.
            bool drawing = false;
            for (const TStatChartPoint& point : series.Points) {
                if (std::isnan(point.Value)) {
                    drawing = false;
                    continue;
                }
                const double x = PeriodX(point.X), y = ValueY(0, point.Value);
                if (drawing) {
                    target.LineTo(x, y);
                } else {
                    target.MoveTo(x, y);
                }
                drawing = true;
            }
            target.StrokePath();
        }
        const TPeriodogramPeak& peak = result.Peak;
        if (!std::isnan(peak.Period) && !std::isnan(peak.Power)) {
            const double x = PeriodX(peak.Period), y = ValueY(0, peak.Power);
            target.SetFillColor(color);
            // The triangle sits 7 pixels above the peak, and the label is centred 13 pixels above
            // it.
            target.Polygon(3, DrawFill, x, y - 7, 5, 90);
            target.SetFont("Arial", false, false, 10);
            target.SetFillColor(0);
            target.DrawText(HoursAndMinutes(peak.Period), x, y - 13, 0.5, 0, 0);
        }
    }
    target.RestoreState();
}

void TPeriodogramChart::Draw(TRenderTarget& target) {
    // With no series the target is left as it was, not cleared.
    if (Series.empty()) {
        return;
    }
    target.Clear(1, 1, 1, 1);
    DrawLegendAxesAndSeries(target, {0, 0, PictureWidth(), PictureHeight()});
}

void TPeriodogramChart::UpdateTitle() {
    // The settings store days relative to SettingsDayBase, so the base is added back to turn them
    // into date-times.
    Title = DateText(Number(Keys::Data::Dates::StartDate) + SettingsDayBase) + " \u2013 " +
            DateText(Number(Keys::Data::Dates::EndDate) + SettingsDayBase) + ", periodogram, " +
            (Periodogram.Method == TPeriodogramMethod::ChiSquare ? "chi-square" : "Lomb\u2013Scargle");
}
