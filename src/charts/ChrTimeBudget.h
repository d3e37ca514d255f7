#pragma once
// The time budget chart: per data series one quantity of the time-budget analysis day by day (activity or
// rest time of the whole day or of an interval, number or mean duration of peaks or breaks, or the
// diurnality index), with the complete table of the analysis and a summary of it in the log.

#include "analysis/TimeBudget.h"
#include "charts/ChrSeriesChart.h"

#include <string>

class TTimeBudgetSeries : public TStatChartSeries {
public:
    // The analysis code, then (for every code but "duid") the interval index, 0 being the whole day, then for
    // "actt" and "rstt" the unit "h" or "%".
    void ParseAnalysis(const std::string& text) override;

    std::string Code;
    int IntervalIndex = -1;
    bool Percent = false;
    int PeakThreshold = 100;
    int ThresholdType = 0;
    int MinLength = 0;
    double Longitude = 0;
    double Latitude = 0;
};

class TTimeBudgetChart : public TSeriesChart {
public:
    TTimeBudgetChart();

    // Rebuilds every series. Interval positions that are neither clock times nor sun position codes, or a
    // series naming a dataset that is not loaded, are reported; the chart then shows no points.
    void LoadSettings(TSettingsHandle& fragment) override;
    void DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) override;
    void Draw(TRenderTarget& target) override;
    void UpdateTitle() override;
    void UpdateDescription() override { Description.clear(); }
    TStatChartSeries& AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) override;

    // Analyses the series, makes its points and writes its table and summary to the log.
    void BuildBudgetSeries(TTimeBudgetSeries& series);

    TTimeBudgetAnalyzer Analyzer;

private:
    // The interval positions and names and the day and night indices of settings (the fragment's over the
    // chart's); a refused position is reported and leaves no intervals.
    void ConfigureIntervals(const TSettingsHandle& fragment);

    // "24h", then the name of every interval.
    std::vector<std::string> Names;
};
