#include "charts/ChrStatistical.h"

#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "platform/UserDialogs.h"
#include "render/RenderTargets.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* DfcCredit = "DFC: Scheibe et al. (1999), Biol. Rhythm Res. 30:216-233";
constexpr const char* HarmonicCredit = "Harmonic part: Berger et al. (2003), Behav. Res. Methods 35:458-466";

std::string DateText(double dateTime) {
    return FormatPattern("DD.MM.YYYY", 0, dateTime);
}

double DateOfSeconds(std::int64_t seconds) {
    return DateOf2000 + static_cast<double>(seconds) / SecondsPerDay;
}

// The rest–activity metrics need whole days in each window: a chart by time of day has none.
void CheckRestActivityGrouping(const TSettingsHandle& source, const TGrouping& grouping) {
    if (grouping.Kind != GroupingTime) {
        return;
    }
    for (int i = 0; i < source.CountOf("Data.Series"); ++i) {
        TStatChartSeries series;
        series.ParseAnalysis(source.Get("Data.Series." + std::to_string(i) + ".Analysis").AsString());
        if (series.RestActivity) {
            throw TChartSettingsError(
                "The analysis " + std::string(FindRestActivityAnalysis(series.FirstItem())->Name) +
                " of series " + std::to_string(i + 1) +
                " needs a chart by date or a rhythm analysis chart; a chart by time of day "
                "cannot compute it.");
        }
    }
}

} // namespace

TStatisticalChart::TStatisticalChart(const std::string& variant) : Variant(variant) {
    SetChartKind(ChartStatistical);
    MergeSettings(std::string("\"Axes.Bottom.Label\":") + (variant == "Time" ? "\"Time\"" : "\"Date\""));
}

std::string TStatisticalChart::GroupingName() const {
    return Grouping.Kind == GroupingNone ? Variant : Grouping.GroupingName();
}

TGrouping TStatisticalChart::GroupingOf(const TSettingsHandle& fragment, std::string& groupingText) const {
    TSettingsHandle merged(SettingsHandle.IsObject("Data.Grouping") ? SettingsHandle.Get("Data.Grouping").AsString()
                                                                      : std::string("{}"));
    if (fragment.IsObject("Data.Grouping")) {
        merged.Merge(fragment.Get("Data.Grouping").AsString());
    }
    groupingText = merged.ToText();
    const int kind = merged.Get("Type").AsString() == "Time" ? GroupingTime : GroupingDate;
    const std::string step = merged.IsString("Step") ? merged.Get("Step").AsString()
                                                      : ValueText(merged, "Step");
    return MakeGrouping(kind, merged.Get("Start").AsInteger(), step, merged.Exists("Overlap") &&
                                                                         merged.Get("Overlap").AsBoolean());
}

void TStatisticalChart::LoadSettings(TSettingsHandle& fragment) {
    if (fragment.Count() == 0) {
        return;
    }
    TSettingsHandle& seriesSource = fragment.Exists("Data.Series") ? fragment : SettingsHandle;
    TGrouping grouping = Grouping;
    std::string groupingText;
    try {
        // Checked before anything is torn down.
        if (fragment.Exists("Data.Grouping")) {
            grouping = GroupingOf(fragment, groupingText);
        }
        CheckSeriesDatasets(seriesSource);
        CheckRestActivityGrouping(seriesSource, grouping);
    } catch (const std::runtime_error& error) {
        UserDialogs().ShowMessage(error.what(), "Statistical chart", TMessageKind::Error);
        fragment.Clear();
        // The log was cleared for the change; the settings as they are give it back.
        HideValueAxes();
        RebuildSeries(SettingsHandle, Integer("Data.Dates.StartDate"), Integer("Data.Dates.EndDate"));
        ComputeRanges();
        return;
    }
    const auto day = [&](const char* key) {
        return fragment.Exists(key) ? fragment.Get(key).AsInteger() : Integer(key);
    };
    const int start = day("Data.Dates.StartDate");
    const int end = day("Data.Dates.EndDate");
    if (!groupingText.empty()) {
        SettingsHandle.Set("Data.Grouping", groupingText);
        Grouping = grouping;
    }
    HideValueAxes();
    RebuildSeries(seriesSource, start, end);
    TActivityChart::LoadSettings(fragment);
    // After the merge, which may have brought a custom range of the bottom axis.
    ComputeRanges();
}

void TStatisticalChart::HideValueAxes() {
    // Each series shows the axis it uses as it is added.
    SettingsHandle.Set("AxisLeft.Visible", "false");
    SettingsHandle.Set("AxisRight.Visible", "false");
}

TStatChartSeries& TStatisticalChart::AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) {
    auto created = std::make_unique<TStatChartSeries>();
    TStatChartSeries& series = *created;
    ReadSeriesEntry(entry, series, startDay, endDay);
    SettingsHandle.Set(series.Axis == 1 ? "AxisRight.Visible" : "AxisLeft.Visible", "true");
    InsertSeries(std::move(created), index);
    BuildSeriesPoints(series);
    return series;
}

TStatChartPoint TStatisticalChart::MakePoint(std::span<const double> values, const TActivityData& dataset,
                                             const TStatChartSeries& series, double x) {
    if (!series.Rhythm) {
        return TSeriesChart::MakePoint(values, dataset, series, x);
    }
    Analyzer.Analyze(values, dataset.Interval);
    TStatChartPoint point;
    point.X = x;
    point.Value = series.HasItem("dfc") ? Analyzer.DFC() : Analyzer.HarmonicPart();
    point.N = static_cast<int>(values.size());
    std::vector<std::string> cells{LogNumber("ffffff", Analyzer.DFC()), LogNumber("ffffff", Analyzer.HarmonicPart())};
    for (const SpectralComponent& component : Analyzer.Spectrum()) {
        cells.push_back(FormatFixed(component.Power, 5));
    }
    Log.AddCells(cells);
    return point;
}

void TStatisticalChart::WriteLogHeader(const TStatChartSeries& series) {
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
    bool dfc = false, harm = false;
    for (const auto& series : Series) {
        dfc = dfc || series->FirstItem() == "dfc";
        harm = harm || series->FirstItem() == "harm";
    }
    if (dfc && harm) {
        return std::string(DfcCredit) + "; " + HarmonicCredit;
    }
    return dfc ? DfcCredit : harm ? HarmonicCredit : "";
}

std::vector<std::string> TStatisticalChart::BottomLabels(bool boundary) const {
    std::vector<std::string> labels;
    if (Categories.empty()) {
        return labels;
    }
    const std::string format = SettingsHandle.IsString("AxisBottom.DataFormat") ? Text("AxisBottom.DataFormat") : Axes[AxisBottom].DataFormat;
    if (Grouping.Kind == GroupingTime) {
        for (std::int64_t t = Grouping.Start; t <= Grouping.Start + 86400; t += Grouping.StepSeconds) {
            labels.push_back(FormatPattern(format, 0, t / SecondsPerDay));
        }
        return labels;
    }
    const std::int64_t anchor = Grouping.AnchorSeconds();
    const long long last = std::llround(MaxX) + (boundary ? 1 : 0);
    for (long long k = std::llround(MinX); k <= last; ++k) {
        labels.push_back(FormatPattern(format, 0,
                                       DateOfSeconds(Grouping.AdvanceGridTime(anchor, k * Grouping.Stride()))));
    }
    return labels;
}

void TStatisticalChart::DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    TAxis& bottom = Axes[AxisBottom];
    bottom.SnapMin = bottom.SnapMax = false;
    // The base layout takes "AxisBottom.DataFormat" when it is set.
    bottom.DataFormat = Grouping.Kind == GroupingTime ? "HH:mm" : "DD.MM.YY";
    if (Grouping.Kind == GroupingTime) {
        bottom.Continuous = false;
        bottom.SetType(AxisTimeOfDay);
        bottom.SetLabels(BottomLabels(false));
        bottom.SetStep(std::to_string(std::max(Grouping.StepSeconds / 60, 30)) + "m");
        bottom.SetOrigin(0);
    } else {
        const bool continuous = Grouping.OneDayStep() || Grouping.Overlap;
        const std::int64_t anchor = Grouping.AnchorSeconds();
        bottom.Continuous = continuous;
        bottom.SetType(AxisDate);
        bottom.Start = DateOfSeconds(Grouping.AdvanceGridTime(anchor, std::llround(MinX) * Grouping.Stride()));
        bottom.End = DateOfSeconds(Grouping.AdvanceGridTime(anchor, std::llround(MaxX) * Grouping.Stride())) + 1;
        if (!continuous) {
            bottom.SetLabels(BottomLabels(true));
        }
        bottom.SetOrigin(IsNumberKey("AxisBottom.Start") ? Number("AxisBottom.Start") + SettingsDayBase
                                                          : SettingsDayBase);
        bottom.SetStep(BoundedStep(Text("AxisBottom.Step"), bottom.End - bottom.Start, true));
    }
    DrawAxesWithValueAxes(target, area, dataArea);
}

void TStatisticalChart::Draw(TRenderTarget& target) {
    if (Series.empty()) {
        return;
    }
    target.Clear(1, 1, 1, 1);
    TRect area{0, 0, PictureWidth(), PictureHeight()};
    const std::string credit = CreditLine();
    if (!credit.empty()) {
        target.SetFont("Arial", false, false, 10);
        target.SetFillColor(0);
        target.DrawText(credit, area.Right, area.Bottom, 1, -1, 0);
        area.Bottom -= 10;
    }
    DrawLegendAxesAndSeries(target, area);
}

void TStatisticalChart::UpdateTitle() {
    const double start = Number("Data.Dates.StartDate") + SettingsDayBase;
    const double end = Number("Data.Dates.EndDate") + SettingsDayBase;
    if (Grouping.Kind == GroupingTime) {
        Title = DateText(start) + " \u2013 " + DateText(end) + ", statistical by time";
    } else if (Grouping.Kind == GroupingDate && Grouping.Overlap) {
        Title = DateText(start) + " \u2013 " + DateText(end) + ", rhythm analysis";
    } else if (Grouping.Kind == GroupingDate) {
        // From the first window's start to the last day of the last window.
        bool found = false;
        std::int64_t first = 0, last = 0;
        for (const auto& series : Series) {
            if (!series->Points.empty()) {
                first = found ? std::min(first, std::int64_t{series->FirstWindowStart}) : series->FirstWindowStart;
                last = found ? std::max(last, std::int64_t{series->LastWindowEnd}) : series->LastWindowEnd;
                found = true;
            }
        }
        Title = found ? DateText(DateOfSeconds(first)) + " \u2013 " + DateText(DateOfSeconds(last) - 1)
                      : DateText(start) + " \u2013 " + DateText(end);
        Title += ", statistical by date";
    }
}
