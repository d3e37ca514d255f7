#pragma once
// The base of the charts that plot values per category along the bottom axis against one or two value
// axes (statistical and time-budget charts). It owns the data series and builds their points bin by bin
// (the grouping), keeps the value and category ranges, draws the series as bars or as lines with dots and
// error bars, the value grid, marker lines and the legend, reads the values under the pointer, zooms over
// dates and saves and restores series with their datasets. Descendants create the series from their
// settings and label the axes.

#include "analysis/Binning.h"
#include "analysis/RestActivity.h"
#include "analysis/TestSample.h"
#include "charts/ChrActivity.h"
#include "charts/StatChartSeries.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A custom range of the bottom axis that would give more categories falls back to the data's own range,
// and a custom axis step that would give more ticks falls back to an automatic one.
constexpr int MaxCategories = 5000;
constexpr int MaxCustomTicks = 2000;

class TSeriesChart : public TActivityChart {
public:
    TSeriesChart();
    ~TSeriesChart() override;

    // Creates a series from the "Data.Series" entry the handle is on, inserts it at index (-1 appends) and
    // builds its points; startDay and endDay are the chart's period (days since 2000-01-01).
    virtual TStatChartSeries& AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) = 0;
    // Unlinks the series' dataset from the chart and removes the series.
    virtual void DeleteSeries(int index);
    // The point of one bin; a bin the analysis yields nothing for is a NaN point at the bin's position.
    virtual TStatChartPoint MakePoint(std::span<const double> values, const TActivityData& dataset,
                                      const TStatChartSeries& series, double x);
    virtual void WriteLogHeader(const TStatChartSeries& series);
    virtual void DrawSeries(TRenderTarget& target, const TRect& area);
    virtual void DrawGridAndMarkers(TRenderTarget& target, const TRect& area);

    bool CanDraw() const override;
    std::string SaveSettingsText() const override;
    // Throws TChartSettingsError, and changes nothing, when a series' dataset is not loaded.
    void RestoreSettingsText(const std::string& json) override;
    void MouseMove(const TShiftState& shift, int x, int y) override;
    void MouseDown(TMouseButton button, const TShiftState& shift, int x, int y) override;
    void MouseUp(TMouseButton button, const TShiftState& shift, int x, int y) override;
    std::function<void()> GetMenuAction(const std::string& caption) override;

    // Stores the grouping and rebuilds every series; throws TGroupingError and changes nothing when the
    // grouping cannot be used.
    void SetGrouping(int kind, int start, const std::string& step, bool overlap);
    // Rebuilds the series' points and its log section.
    void BuildSeriesPoints(TStatChartSeries& series);
    // Value ranges per axis and the categories.
    virtual void ComputeRanges();
    void BuildCategories();
    // Draws the legend at the top of area and returns what remains below it.
    TRect DrawLegend(TRenderTarget& target, const TRect& area);
    // One of the nine dot shapes, all of the area of a square of side 2 · size.
    static void DrawDot(TRenderTarget& target, int shape, double size, double x, double y);
    // The series' own colour, or the automatic one of its index.
    TColor SeriesColorOf(int index, double lightness, double saturation) const;
    // The log section of series index: its description, numbered " (2)", " (3)" … after earlier series of
    // the same description.
    std::string LogSectionName(int index) const;
    int CategoryCount() const { return static_cast<int>(Categories.size()); }
    // The category under a picture column, limited to the categories.
    int CategoryAt(int x) const;
    void ZoomOut();
    void ResetZoom();

    std::vector<std::unique_ptr<TStatChartSeries>> Series;
    TTestSample Sample;
    TGrouping Grouping;
    // Per value axis (0 left, 1 right); NaN while no point uses the axis.
    std::array<double, 2> MinY;
    std::array<double, 2> MaxY;
    double MinX = 0;
    double MaxX = 0;
    std::vector<std::string> Categories;
    double CategoryWidth = 0;
    TRect DataArea;
    std::vector<std::string> ZoomHistory;
    bool Zooming = false;
    int ZoomStartX = 0;
    int ZoomFirstCategory = 0;
    int ZoomCurrentCategory = 0;
    TBitmap ZoomBackup;
    // Whether the legend shows a line series' dot beside its line.
    bool LegendDots = true;

    // The custom step of an axis, or "" (automatic) when it would give more ticks than can be drawn. Date
    // steps are a number of days, months or years; value steps a number.
    static std::string BoundedStep(const std::string& step, double span, bool dates);

protected:
    // The drawing of a series chart inside area: legend, axis titles, ranges, axes and series.
    void DrawLegendAxesAndSeries(TRenderTarget& target, TRect area);
    // Throws TChartSettingsError when an entry under "Data.Series" of source names a dataset not loaded.
    void CheckSeriesDatasets(const TSettingsHandle& source) const;
    // Lays out the value axes from the value ranges and their settings, then the base frame with the bottom
    // axis as the chart set it up; the value ranges become the axes' rounded ones.
    void DrawAxesWithValueAxes(TRenderTarget& target, const TRect& area, TRect& dataArea);
    // Every series of the entries under "Data.Series" of source, made anew for the period (days since
    // 2000-01-01) with AddSeries.
    void RebuildSeries(const TSettingsHandle& source, int startDay, int endDay);
    // Reads the keys every series entry has (dataset, channel, UTC delta, analysis, description, display,
    // axis) and clips its own period to the chart's (days since 2000-01-01).
    void ReadSeriesEntry(const TSettingsHandle& entry, TStatChartSeries& series, int startDay,
                         int endDay) const;
    // Puts the series at index (-1 or past the end appends) and links the chart to its dataset.
    void InsertSeries(std::unique_ptr<TStatChartSeries> series, int index);
    // The entry's value at key, or the series editor's default for it.
    static double EntryNumber(const TSettingsHandle& entry, const TNumberKey& key, double defaultValue);
    // The value's pixel row on axis 0 or 1 of the last data area.
    double ValueY(int axis, double value) const;
    // The header row's "#" and the columns of the bin labels.
    void WriteLabelHeader();
    // The text of a number cell of the log in the formatter's pattern; "NaN" for a missing value.
    static std::string LogNumber(const char* pattern, double value);

    // Reused for every window of every series.
    TActivitySampleArray Extracted;
    std::vector<double> BinValues;
    TRestActivityAnalyzer RestActivityAnalyzer;

private:
    void SetValueAxis(int side, int valueAxis);
    void DrawBars(TRenderTarget& target, const TRect& area);
    void DrawLines(TRenderTarget& target, const TRect& area);
    void DrawErrorBar(TRenderTarget& target, double centre, double whisker, int axis, double lower,
                      double upper) const;
    void DrawZoomBand();
    void RestoreZoomBand();
    void BuildDatePoints(TStatChartSeries& series);
    // The rest–activity metric of the local period [from, to) (seconds since 2000) as a point and its log
    // cells: the value and, for L5 and M10, the clock time the window of the average day starts at.
    TStatChartPoint RestActivityPoint(const TStatChartSeries& series, std::int64_t from, std::int64_t to,
                                      double x);
    // The section "<section>; Summary": every metric over the series' whole period, with its days and hours.
    void WriteRestActivitySummary(const TStatChartSeries& series, const std::string& section);
    void BuildTimePoints(TStatChartSeries& series);
};
