#pragma once
// The periodogram chart: per data series the power of each trial period (chi-square or Lomb–Scargle) over
// the chart's dates, its significance threshold dashed in the series' colour and its peak marked with the
// period. The log holds the powers per period and the peak of every series.

#include "analysis/PeriodogramSettings.h"
#include "charts/ChrSeriesChart.h"

#include <string>

class TPeriodogramSeries : public TStatChartSeries {
public:
    TPeriodogramResult Result;
};

// A number of the periodogram logs: five decimals, "NaN" for a missing value.
std::string PeriodogramLogNumber(double value);
// The "Data.Periodogram" settings of settings: its members, or the defaults for those it lacks. Throws
// TChartSettingsError for a method that is neither "chi2" nor "lombscargle".
TPeriodogramSettings ReadPeriodogramSettings(const TSettingsHandle& settings);
// Throws TChartSettingsError with the reason when the settings cannot be used with the datasets of the
// entries under "Data.Series" of source (any sampling interval when there is none).
void CheckPeriodogramSettings(const TPeriodogramSettings& settings, const TSettingsHandle& source,
                              const TActivityChart& chart);

class TPeriodogramChart : public TSeriesChart {
public:
    TPeriodogramChart();

    // Rebuilds every series. Periodogram settings that cannot be used, or a series naming a dataset that is
    // not loaded, are reported and change nothing.
    void LoadSettings(TSettingsHandle& fragment) override;
    void DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) override;
    void Draw(TRenderTarget& target) override;
    void DrawSeries(TRenderTarget& target, const TRect& area) override;
    void ComputeRanges() override;
    void UpdateTitle() override;
    void UpdateDescription() override { Description.clear(); }
    TStatChartSeries& AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) override;

    // Computes the series' periodogram over its period, makes its points (period in hours, power) and
    // writes its two log sections.
    void BuildPeriodogram(TPeriodogramSeries& series);

    TPeriodogramSettings Periodogram;

private:
    // The pixel column of a period (hours) in the last data area.
    double PeriodX(double hours) const;
};
