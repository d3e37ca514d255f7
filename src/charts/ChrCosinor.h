#pragma once
// The cosinor chart: a cosine of one chosen period fitted to each data series, shown as a polar plot whose
// angle is the phase within the period (clockwise from the top) and whose radius is the amplitude; each
// series is a vector to (amplitude, acrophase) with the outline of its confidence ellipse. A legend table
// lists mesor, amplitude and acrophase; the log holds the full table with limits and the test probability.

#include "analysis/Cosinor.h"
#include "charts/ChrActivity.h"
#include "data/ActivityData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TCosinorSeries {
    // Date-time values; the end is exclusive.
    double StartTime = 0;
    double EndTime = 0;
    TActivityData* Dataset = nullptr;
    int Channel = 0;
    double UTCDelta = 0;
    // The entry's "Description", or the automatic text of the series editor.
    std::string Description;
    TCosinorResult Results;
};

class TCosinorChart : public TActivityChart {
public:
    TCosinorChart();
    ~TCosinorChart() override;

    void LoadSettings(TSettingsHandle& fragment) override;
    void DrawAxisTitles(TRenderTarget& target, const TRect& area, TRect& inner) override;
    bool CanDraw() const override { return SettingsHandle.CountOf(Keys::Data::Series) > 0; }
    void UpdateTitle() override;
    void UpdateDescription() override { Description.clear(); }
    std::string SaveSettingsText() const override;
    // Throws TChartSettingsError, and changes nothing, when a series' dataset is not loaded.
    void RestoreSettingsText(const std::string& json) override;
    void Draw(TRenderTarget& target) override;
    // The radius and angle under the pointer as the picture's hint.
    void MouseMove(const TShiftState& shift, int x, int y) override;

    // Unlinks the series' dataset and removes the series.
    virtual void DeleteSeries(int index);
    // Creates a series from the entry the handle is on, fits it and inserts it at index (-1 appends).
    void AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay);
    void DrawLegend(TRenderTarget& target, const TRect& area, TRect& rest);
    void DrawPlot(TRenderTarget& target, const TRect& area);
    // The log's text of an acrophase: degrees, with the time of day for "24h" and the date for "1y".
    std::string AcrophaseText(double radians) const;

    std::string PeriodText = "24h";
    // Seconds since 2000-01-01 00:00 at which phase 0 begins; either side of 2000.
    std::int64_t PeriodStart = 0;
    std::vector<std::unique_ptr<TCosinorSeries>> Series;
    TRect PlotRect;
    double PlotRadius = 0;
    double RadiusMax = 0;

private:
    // Whose samples Groups holds, so that series with the same samples extract and group them once per
    // settings change.
    struct TExtraction {
        const TActivityData* Dataset = nullptr;
        double Start = 0;
        double End = 0;
        double UTCDelta = 0;
        bool operator==(const TExtraction&) const = default;
    };
    TExtraction LastExtraction;
    TChannelPhaseGroups Groups;
    // The period in seconds, within one sampling interval of the series' datasets and 100 years.
    std::int64_t PeriodSeconds() const;
    TColor SeriesColorOf(int index) const;
};
