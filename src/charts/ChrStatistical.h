#pragma once
// The statistical chart: one or more series of per-bin statistics by date (a point per day, week, month …),
// by time of day (a point per slice of the day over the whole period) or as rhythm analysis (DFC and
// harmonic part per sliding window). By date and in rhythm analysis a series may also plot a rest–activity
// metric (IS, IV, RA, L5, M10) per window, with a summary of the whole period in the log. It reads its
// grouping, period and series from its settings, labels the axes by grouping and credits the
// rhythm-analysis methods.

#include "analysis/PeriodogramSettings.h"
#include "analysis/RhythmAnalysis.h"
#include "charts/ChrSeriesChart.h"

#include <string>

class TStatisticalChart : public TSeriesChart {
public:
    // variant: "Date", "Time" or "Rhythm", the grouping a new chart starts with.
    explicit TStatisticalChart(const std::string& variant = "Date");

    // Rebuilds every series from the datasets. A grouping that cannot be used, a series naming a dataset
    // that is not loaded, or a rest–activity series on a chart by time of day is reported and changes
    // nothing.
    void LoadSettings(TSettingsHandle& fragment) override;
    void DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) override;
    void Draw(TRenderTarget& target) override;
    void UpdateTitle() override;
    void UpdateDescription() override { Description.clear(); }
    TStatChartSeries& AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) override;
    TStatChartPoint MakePoint(std::span<const double> values, const TActivityData& dataset,
                              const TStatChartSeries& series, double x) override;
    void WriteLogHeader(const TStatChartSeries& series) override;

    // "Date", "Time" or "Rhythm": the grouping's, or the variant the chart was made for while it has none.
    std::string GroupingName() const;
    // The credit line for the rhythm-analysis methods the series use; empty when none does.
    std::string CreditLine() const;
    // The grouping the settings would give, the fragment's members over the chart's; throws TGroupingError.
    TGrouping GroupingOf(const TSettingsHandle& fragment, std::string& groupingText) const;

    TActivityAnalyzer Analyzer;
    // The range, bin and alpha of the period analyses ("Data.Periodogram"; its method is the analysis').
    TPeriodogramSettings Periodogram;

private:
    std::string Variant;
    void HideValueAxes();
    // The significant peak period of the window's samples and its log cells.
    TStatChartPoint PeriodPoint(const TActivityData& dataset, const TStatChartSeries& series, double x);
    // The bottom axis labels of date and time grouping.
    std::vector<std::string> BottomLabels(bool boundary) const;
};
