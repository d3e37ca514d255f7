/*
 * The statistical chart: a series chart whose points come from the base's per-bin analysis, from a
 * rhythm analysis (DFC or harmonic part) of the bin's values, or from a periodogram of the
 * window's extracted samples. LoadSettings checks a settings fragment before anything is torn
 * down: its grouping, the series' datasets, what rest–activity and period analyses need, and the
 * merged periodogram settings. It then stores the grouping and periodogram settings, hides both
 * value axes, rebuilds every series (each re-shows the axis it uses), merges the fragment and
 * recomputes the ranges. Drawing sets up the bottom axis by grouping kind, then the value axes,
 * legend and series, with a credit line when a series uses DFC or the harmonic part.
 */
#include "charts/ChrStatistical.h"

#include "charts/ChrPeriodogram.h"

#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "platform/UserDialogs.h"
#include "render/RenderTargets.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cmath>

namespace {

// Drawn at the picture's bottom right by Draw when the first analysis item of some series is "dfc"
// or "harm".
constexpr const char* DfcCredit = "DFC: Scheibe et al. (1999), Biol. Rhythm Res. 30:216-233";
constexpr const char* HarmonicCredit = "Harmonic part: Berger et al. (2003), Behav. Res. Methods 35:458-466";

std::string DateText(double dateTime) {
    return FormatPattern("DD.MM.YYYY", 0, dateTime);
}

// Seconds since 2000 on the date-time scale, for example three days' worth of seconds gives
// DateOf2000 + 3.
double DateOfSeconds(std::int64_t seconds) {
    return DateOf2000 + static_cast<double>(seconds) / SecondsPerDay;
}

// The rest–activity metrics need whole days in each window: a chart by time of day has none.
void CheckRestActivityGrouping(const TSettingsHandle& source, const TGrouping& grouping) {
    // Date grouping always passes; only grouping by time of day is checked.
    if (grouping.Kind != GroupingTime) {
        return;
    }
    for (int i = 0; i < source.CountOf(Keys::Data::Series); ++i) {
        // A scratch series that only parses the entry's analysis text; it is never added to the
        // chart.
        TStatChartSeries series;
        series.ParseAnalysis(
            source.Get(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Analysis)).AsString());
        if (series.RestActivity) {
            // Series are numbered from 1 in the message.
            throw TChartSettingsError(
                "The analysis " + std::string(FindRestActivityAnalysis(series.FirstItem())->Name) +
                " of series " + std::to_string(i + 1) +
                " needs a chart by date or a rhythm analysis chart; a chart by time of day "
                "cannot compute it.");
        }
    }
}

// The period analyses need the windows of date grouping, a known method and periodogram settings that suit
// their dataset.
void CheckPeriodAnalyses(const TSettingsHandle& source, const TGrouping& grouping,
                         TPeriodogramSettings settings, const TActivityChart& chart) {
    for (int i = 0; i < source.CountOf(Keys::Data::Series); ++i) {
        TStatChartSeries series;
        series.ParseAnalysis(
            source.Get(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Analysis)).AsString());
        // Only entries whose first analysis item is "period" are checked.
        if (series.FirstItem() != "period") {
            continue;
        }
        const std::string number = std::to_string(i + 1);
        if (series.PeriodMethod.empty()) {
            throw TChartSettingsError("The analysis of series " + number +
                                      " is neither \"period,chi2\" nor \"period,ls\".");
        }
        if (grouping.Kind == GroupingTime) {
            throw TChartSettingsError("The period analysis of series " + number +
                                      " needs a chart by date or a rhythm analysis chart.");
        }
        // settings is this function's own copy, so setting the method per series leaves the
        // caller's settings as they are.
        settings.Method =
            series.PeriodMethod == "chi2" ? TPeriodogramMethod::ChiSquare : TPeriodogramMethod::LombScargle;
        const TActivityData* dataset = chart.DatasetOfIdentity(
            source.Get(ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset)).AsInteger());
        // An identity that names no loaded dataset is checked with an interval of 60.
        const std::string error = PeriodogramSettingsError(settings, dataset ? dataset->Interval : 60);
        if (!error.empty()) {
            throw TChartSettingsError("The period analysis of series " + number +
                                      " cannot be computed: " + error);
        }
    }
}

} // namespace

// The bottom axis is labelled "Time" for the "Time" variant and "Date" for any other.
TStatisticalChart::TStatisticalChart(const std::string& variant) : Variant(variant) {
    SetChartKind(ChartStatistical);
    MergeSettings(
        TSettingsFragment().String(Keys::Axes::Bottom::Label, variant == "Time" ? "Time" : "Date").Members());
}

std::string TStatisticalChart::GroupingName() const {
    // Without grouping the variant text is the name.
    return Grouping.Kind == GroupingNone ? Variant : Grouping.GroupingName();
}

// Merges the chart's grouping object with the fragment's and hands the merged text back through
// groupingText, so the caller stores it only once every check has passed. A type of "Time" gives
// time grouping and any other date grouping; a numeric step is turned into text.
TGrouping TStatisticalChart::GroupingOf(const TSettingsHandle& fragment, std::string& groupingText) const {
    const TObjectKey& grouping = Keys::Data::Grouping::Object;
    groupingText = MergedObjectText(SettingsHandle, fragment, grouping);
    TSettingsHandle merged("{}");
    merged.Set(grouping, groupingText);
    const int kind = merged.Text(Keys::Data::Grouping::Type) == "Time" ? GroupingTime : GroupingDate;
    const TTextKey& stepKey = Keys::Data::Grouping::Step;
    const std::string step =
        merged.IsString(stepKey) ? merged.Get(stepKey).AsString() : ValueText(merged, stepKey);
    return MakeGrouping(kind, merged.Get(Keys::Data::Grouping::Start).AsInteger(), step,
                        merged.Boolean(Keys::Data::Grouping::Overlap));
}

void TStatisticalChart::LoadSettings(TSettingsHandle& fragment) {
    // An empty fragment changes nothing and triggers no rebuild.
    if (fragment.Count() == 0) {
        return;
    }
    // The fragment's own series list when it has one, else the current one, so the checks test the
    // series that will be built.
    TSettingsHandle& seriesSource = fragment.Exists(Keys::Data::Series) ? fragment : SettingsHandle;
    // Starts as the current grouping, so the checks use it when the fragment brings none.
    TGrouping grouping = Grouping;
    std::string groupingText;
    TPeriodogramSettings periodogram;
    try {
        // Checked before anything is torn down.
        if (fragment.Exists(Keys::Data::Grouping::Object)) {
            grouping = GroupingOf(fragment, groupingText);
        }
        CheckSeriesDatasets(seriesSource);
        CheckRestActivityGrouping(seriesSource, grouping);
        // The merged periodogram object is wrapped in a document so ReadPeriodogramSettings finds
        // it at its usual path.
        const TSettingsHandle merged(
            "{\"Data\":{\"Periodogram\":" +
            MergedObjectText(SettingsHandle, fragment, Keys::Data::Periodogram::Object) + "}}");
        periodogram = ReadPeriodogramSettings(merged);
        CheckPeriodAnalyses(seriesSource, grouping, periodogram, *this);
    } catch (const std::runtime_error& error) {
        UserDialogs().ShowMessage(error.what(), "Statistical chart", TMessageKind::Error);
        fragment.Clear();
        // The log was cleared for the change; the settings as they are give it back.
        HideValueAxes();
        RebuildSeries(SettingsHandle, Integer(Keys::Data::Dates::StartDate),
                      Integer(Keys::Data::Dates::EndDate));
        ComputeRanges();
        return;
    }
    // The fragment's day when it has one, else the current setting.
    const auto day = [&](const TNumberKey& key) {
        return fragment.Exists(key) ? fragment.Get(key).AsInteger() : Integer(key);
    };
    const int start = day(Keys::Data::Dates::StartDate);
    const int end = day(Keys::Data::Dates::EndDate);
    // groupingText stays empty when the fragment had no grouping, so the stored grouping is kept.
    if (!groupingText.empty()) {
        SettingsHandle.Set(Keys::Data::Grouping::Object, groupingText);
        Grouping = grouping;
    }
    // Set before RebuildSeries, because PeriodPoint reads it while the points are built.
    Periodogram = periodogram;
    // Hidden before the rebuild, so an axis that no series uses stays hidden.
    HideValueAxes();
    RebuildSeries(seriesSource, start, end);
    TActivityChart::LoadSettings(fragment);
    // After the merge, which may have brought a custom range of the bottom axis.
    ComputeRanges();
}

void TStatisticalChart::HideValueAxes() {
    // Each series shows the axis it uses as it is added.
    SettingsHandle.Set(Keys::AxisLeft::Visible, "false");
    SettingsHandle.Set(Keys::AxisRight::Visible, "false");
}

TStatChartSeries& TStatisticalChart::AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) {
    auto created = std::make_unique<TStatChartSeries>();
    TStatChartSeries& series = *created;
    ReadSeriesEntry(entry, series, startDay, endDay);
    // Axis 1 shows the right axis; any other value shows the left one.
    SettingsHandle.Set(series.Axis == 1 ? Keys::AxisRight::Visible : Keys::AxisLeft::Visible, "true");
    // Inserted before its points are built, so the series is in Series and linked to its dataset
    // during the build.
    InsertSeries(std::move(created), index);
    BuildSeriesPoints(series);
    return series;
}

TStatChartPoint TStatisticalChart::MakePoint(std::span<const double> values, const TActivityData& dataset,
                                             const TStatChartSeries& series, double x) {
    // A period method is checked first, then non-rhythm analyses go to the base; only rhythm
    // analyses reach the analyzer.
    if (!series.PeriodMethod.empty()) {
        return PeriodPoint(dataset, series, x);
    }
    if (!series.Rhythm) {
        return TSeriesChart::MakePoint(values, dataset, series, x);
    }
    // The value is DFC when the series has the item "dfc", else the harmonic part; both are
    // logged, followed by one cell per spectral component with its power to 5 decimals.
    Analyzer.Analyze(values, dataset.Interval);
    TStatChartPoint point;
    point.X = x;
    point.Value = series.HasItem("dfc") ? Analyzer.DFC() : Analyzer.HarmonicPart();
    point.N = static_cast<int>(values.size());
    std::vector<std::string> cells{LogNumber("ffffff", Analyzer.DFC()),
                                   LogNumber("ffffff", Analyzer.HarmonicPart())};
    for (const SpectralComponent& component : Analyzer.Spectrum()) {
        cells.push_back(FormatFixed(component.Power, 5));
    }
    Log.AddCells(cells);
    return point;
}

TStatChartPoint TStatisticalChart::PeriodPoint(const TActivityData& dataset, const TStatChartSeries& series,
                                               double x) {
    // The chart's periodogram settings with the method of this series.
    TPeriodogramSettings settings = Periodogram;
    settings.Method =
        series.PeriodMethod == "chi2" ? TPeriodogramMethod::ChiSquare : TPeriodogramMethod::LombScargle;
    // The window's own samples, as the base extracted them for the window.
    const TPeriodogramResult result =
        ComputePeriodogram(Extracted, series.Channel, dataset.Interval, settings);
    TStatChartPoint point;
    point.X = x;
    // The logged cells follow the column order WriteLogHeader writes for period analyses:
    // significant period, raw peak period, power, threshold, p.
    point.Value = SignificantPeakPeriod(result);
    // N counts the window's extracted samples, not the bin values.
    point.N = static_cast<int>(Extracted.size());
    Log.AddCells({PeriodogramLogNumber(point.Value), PeriodogramLogNumber(result.Peak.Period),
                  PeriodogramLogNumber(result.Peak.Power), PeriodogramLogNumber(result.Peak.Threshold),
                  PeriodogramLogNumber(result.Peak.P)});
    return point;
}

void TStatisticalChart::WriteLogHeader(const TStatChartSeries& series) {
    // Each branch writes columns that match the cells the matching branch of MakePoint or
    // PeriodPoint logs.
    if (!series.PeriodMethod.empty()) {
        WriteLabelHeader();
        Log.AddCells({"Period [h]", "Peak [h]", "Power", "Threshold", "p"});
        return;
    }
    if (!series.Rhythm) {
        TSeriesChart::WriteLogHeader(series);
        return;
    }
    WriteLabelHeader();
    Log.AddCells({"DFC", "Harm. part"});
    // One column per harmonic of the window: an hour per harmonic.
    const std::int64_t start = std::llround((series.StartDate - DateOf2000) * SecondsPerDay);
    const std::int64_t harmonics = (Grouping.AdvanceGridTime(start, Grouping.StepCount) - start) / 3600;
    std::vector<std::string> columns;
    for (std::int64_t h = 1; h <= harmonics; ++h) {
        columns.push_back(std::to_string(h));
    }
    Log.AddCells(columns);
}

std::string TStatisticalChart::CreditLine() const {
    // Only the first analysis item of each series is looked at.
    bool dfc = false, harm = false;
    for (const auto& series : Series) {
        dfc = dfc || series->FirstItem() == "dfc";
        harm = harm || series->FirstItem() == "harm";
    }
    if (dfc && harm) {
        // When both are used, both credits are joined by "; ".
        return std::string(DfcCredit) + "; " + HarmonicCredit;
    }
    return dfc ? DfcCredit : harm ? HarmonicCredit : "";
}

std::vector<std::string> TStatisticalChart::BottomLabels(bool boundary) const {
    std::vector<std::string> labels;
    if (Categories.empty()) {
        return labels;
    }
    // A text "AxisBottom.DataFormat" setting wins over the axis' own format.
    const std::string format = SettingsHandle.IsString(Keys::AxisBottom::DataFormat)
                                   ? Text(Keys::AxisBottom::DataFormat)
                                   : Axes[AxisBottom].DataFormat;
    if (Grouping.Kind == GroupingTime) {
        // One label per step from Grouping.Start through one day later, inclusive; a start of 0
        // with a 3600 s step gives 25 labels.
        for (std::int64_t t = Grouping.Start; t <= Grouping.Start + 86400; t += Grouping.StepSeconds) {
            labels.push_back(FormatPattern(format, 0, t / SecondsPerDay));
        }
        return labels;
    }
    const std::int64_t anchor = Grouping.AnchorSeconds();
    // One label per window index from MinX to MaxX, plus one for the end of the last window when
    // boundary is set; MinX 0 and MaxX 3 give 5 boundary labels, each the anchor advanced by k
    // strides.
    const long long last = std::llround(MaxX) + (boundary ? 1 : 0);
    for (long long k = std::llround(MinX); k <= last; ++k) {
        labels.push_back(
            FormatPattern(format, 0, DateOfSeconds(Grouping.AdvanceGridTime(anchor, k * Grouping.Stride()))));
    }
    return labels;
}

void TStatisticalChart::DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    TAxis& bottom = Axes[AxisBottom];
    // No snapping, so the axis ends sit exactly on the windows.
    bottom.SnapMin = bottom.SnapMax = false;
    // The base layout takes "AxisBottom.DataFormat" when it is set.
    bottom.DataFormat = Grouping.Kind == GroupingTime ? "HH:mm" : "DD.MM.YY";
    if (Grouping.Kind == GroupingTime) {
        bottom.Continuous = false;
        bottom.SetType(AxisTimeOfDay);
        bottom.SetLabels(BottomLabels(false));
        // The axis step is the grouping step in minutes, at least 30: a 900 s step gives "30m", a
        // 7200 s step "120m".
        bottom.SetStep(std::to_string(std::max(Grouping.StepSeconds / 60, 30)) + "m");
        bottom.SetOrigin(0);
    } else {
        // One-day or overlapping windows get a continuous date axis; other windows get a label at
        // each window boundary.
        const bool continuous = Grouping.OneDayStep() || Grouping.Overlap;
        const std::int64_t anchor = Grouping.AnchorSeconds();
        bottom.Continuous = continuous;
        bottom.SetType(AxisDate);
        bottom.Start =
            DateOfSeconds(Grouping.AdvanceGridTime(anchor, std::llround(MinX) * Grouping.Stride()));
        // One day past the start of the last window.
        bottom.End =
            DateOfSeconds(Grouping.AdvanceGridTime(anchor, std::llround(MaxX) * Grouping.Stride())) + 1;
        if (!continuous) {
            bottom.SetLabels(BottomLabels(true));
        }
        // A custom start setting is offset by SettingsDayBase; without one the origin is
        // SettingsDayBase itself.
        bottom.SetOrigin(IsNumberKey(Keys::AxisBottom::Start)
                             ? Number(Keys::AxisBottom::Start) + SettingsDayBase
                             : SettingsDayBase);
        // The span is End − Start in days, so a custom step that would give too many ticks turns
        // automatic.
        bottom.SetStep(BoundedStep(Text(Keys::AxisBottom::Step), bottom.End - bottom.Start, true));
    }
    DrawAxesWithValueAxes(target, area, dataArea);
}

void TStatisticalChart::Draw(TRenderTarget& target) {
    // With no series the target is not even cleared.
    if (Series.empty()) {
        return;
    }
    target.Clear(1, 1, 1, 1);
    TRect area{0, 0, PictureWidth(), PictureHeight()};
    const std::string credit = CreditLine();
    if (!credit.empty()) {
        target.SetFont("Arial", false, false, 10);
        target.SetFillColor(0);
        // The credit is drawn at the bottom right, and the area shrinks by 10 so the legend and
        // axes stay clear of it.
        target.DrawText(credit, area.Right, area.Bottom, 1, -1, 0);
        area.Bottom -= 10;
    }
    DrawLegendAxesAndSeries(target, area);
}

void TStatisticalChart::UpdateTitle() {
    // The settings' days are offsets from SettingsDayBase.
    const double start = Number(Keys::Data::Dates::StartDate) + SettingsDayBase;
    const double end = Number(Keys::Data::Dates::EndDate) + SettingsDayBase;
    // A grouping of any other kind leaves Title as it was.
    if (Grouping.Kind == GroupingTime) {
        Title = DateText(start) + " \u2013 " + DateText(end) + ", statistical by time";
    } else if (Grouping.Kind == GroupingDate && Grouping.Overlap) {
        Title = DateText(start) + " \u2013 " + DateText(end) + ", rhythm analysis";
    } else if (Grouping.Kind == GroupingDate) {
        // From the first window's start to the last day of the last window.
        bool found = false;
        // Spans the earliest first window and the latest window end over the series that have
        // points; the end shown is the day before that end, so a window ending at midnight shows
        // the previous day. With no points the settings' dates are used.
        std::int64_t first = 0, last = 0;
        for (const auto& series : Series) {
            if (!series->Points.empty()) {
                first = found ? std::min(first, std::int64_t{series->FirstWindowStart})
                              : series->FirstWindowStart;
                last = found ? std::max(last, std::int64_t{series->LastWindowEnd}) : series->LastWindowEnd;
                found = true;
            }
        }
        Title = found ? DateText(DateOfSeconds(first)) + " \u2013 " + DateText(DateOfSeconds(last) - 1)
                      : DateText(start) + " \u2013 " + DateText(end);
        Title += ", statistical by date";
    }
}
