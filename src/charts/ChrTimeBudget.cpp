/*
 * Builds the time budget chart. Each series plots one quantity of the time-budget analysis per
 * day, and the log gets the analysis' full per-day table and a summary for every series. The
 * constructor merges the default Day and Night intervals into the settings and fixes a one-day
 * date grouping. ConfigureIntervals passes interval positions to the shared Analyzer and keeps
 * their names for the column headers. LoadSettings checks the datasets, sets the intervals, clears
 * the log and rebuilds the series; each series added through AddSeries is analysed at once by
 * BuildBudgetSeries, which reconfigures the one Analyzer from that series, so intervals must be
 * configured before any series is built.
 */
#include "charts/ChrTimeBudget.h"

#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "render/RenderTargets.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The default settings: an interval array named Day and Night, and day and night indices 0 and 1,
// which ConfigureIntervals reads into Analyzer.DayIndex and Analyzer.NightIndex.
std::string TimeBudgetDefaults() {
    const auto interval = [](const char* name, const char* position) {
        return TSettingsFragment()
            .String(Keys::Interval::Name, name)
            .String(Keys::Interval::Position, position)
            .Object();
    };
    // Appended piece by piece: a literal in front of a temporary string trips GCC's -Wrestrict.
    std::string intervals = "[";
    intervals.append(interval("Day", "R")).append(",").append(interval("Night", "S")).append("]");
    return TSettingsFragment()
        .Json(Keys::Data::Intervals, intervals)
        .Number(Keys::Data::DayNightRatio::Day, 0)
        .Number(Keys::Data::DayNightRatio::Night, 1)
        .Object();
}
// The caption of every error message this chart shows.
constexpr const char* Caption = "Time budget chart";

// A column of the per-day table: its header, its row in the summary and its value per day.
struct TBudgetColumn {
    std::string Header;
    std::string SummaryName;
    // The format handed to LogNumber for this column's cells in the per-day table; the summary
    // rows use "ffff" instead.
    const char* Pattern;
    // Reads Analyzer when called, through the captured this, so a column gives the right numbers
    // only while the Analyzer still holds the budget of the series it was made for.
    std::function<double(int day)> Value;
};

} // namespace

// Splits the text with the base parser, then reads the items in order. Items ["actt", "1", "%"]
// give Code actt, IntervalIndex 1 and Percent true; ["duid"] gives IntervalIndex -1 and Percent
// false. A second item that IsNumber refuses also gives -1, which BuildBudgetSeries treats as an
// interval the chart does not have, for every code but duid.
void TTimeBudgetSeries::ParseAnalysis(const std::string& text) {
    TStatChartSeries::ParseAnalysis(text);
    Code = FirstItem();
    IntervalIndex = Items.size() > 1 && IsNumber(Items[1], true, 0, 1e6)
                        ? static_cast<int>(StrToFloatTolerant(Items[1]))
                        : -1;
    Percent = Items.size() > 2 && Items[2] == "%";
}

// The defaults are merged before anything reads the settings, and the intervals are configured
// from the merged settings, so Names and the Analyzer are ready before the first LoadSettings.
TTimeBudgetChart::TTimeBudgetChart() {
    SetChartKind(ChartTimebudget);
    SettingsHandle.Merge(TimeBudgetDefaults());
    Grouping = MakeGrouping(GroupingDate, 0, "1d", false);
    ConfigureIntervals(SettingsHandle);
}

void TTimeBudgetChart::ConfigureIntervals(const TSettingsHandle& fragment) {
    // Intervals in the fragment replace the chart's as a whole; without any, the chart's own are
    // used again.
    const TSettingsHandle& source = fragment.Exists(Keys::Data::Intervals) ? fragment : SettingsHandle;
    std::string positions;
    // Index 0 is the whole day, so interval i of the settings becomes name i + 1, matching
    // IntervalIndex where 0 means the whole day. With the defaults, Names becomes {"24h", "Day",
    // "Night"}.
    Names = {"24h"};
    for (int i = 0; i < source.CountOf(Keys::Data::Intervals); ++i) {
        Names.push_back(source.Get(ElementPath(Keys::Data::Intervals, i, Keys::Interval::Name)).AsString());
        const std::string key = ElementPath(Keys::Data::Intervals, i, Keys::Interval::Position);
        const int type = source.TypeOf(key);
        // A missing or null position is neither a clock time nor a sun position: it is refused below.
        if (i > 0) {
            positions += ',';
        }
        // Numbers and strings are passed as their text, and anything else as an empty quoted
        // string; all of them go to SetIntervals as one comma-separated list of QuoteJSON-quoted
        // values.
        positions += QuoteJSON(type == SettingsNumber || type == SettingsString ? source.Get(key).AsString()
                                                                                : std::string());
    }
    // SetIntervals returns the message for refused positions, empty when all are accepted; the
    // report is shown only after the day and night indices are set too.
    const std::string refused = Analyzer.SetIntervals(positions);
    // A number in the fragment wins; otherwise the chart's stored value is used, -1 when it has
    // none.
    const auto index = [&](const TNumberKey& key) {
        return fragment.TypeOf(key) == SettingsNumber ? fragment.Get(key).AsInteger() : Integer(key, -1);
    };
    Analyzer.DayIndex = index(Keys::Data::DayNightRatio::Day);
    Analyzer.NightIndex = index(Keys::Data::DayNightRatio::Night);
    if (!refused.empty()) {
        UserDialogs().ShowMessage(refused, Caption, TMessageKind::Error);
    }
}

void TTimeBudgetChart::LoadSettings(TSettingsHandle& fragment) {
    // An empty fragment changes nothing, not even the log.
    if (fragment.Count() == 0) {
        return;
    }
    // Series entries in the fragment replace the chart's list; otherwise the chart's own entries
    // are rebuilt with the new intervals and dates.
    TSettingsHandle& seriesSource = fragment.Exists(Keys::Data::Series) ? fragment : SettingsHandle;
    try {
        // A dataset that is not loaded stops the whole load before intervals or series change; the
        // fragment is emptied as well.
        CheckSeriesDatasets(seriesSource);
    } catch (const TChartSettingsError& error) {
        UserDialogs().ShowMessage(error.what(), Caption, TMessageKind::Error);
        fragment.Clear();
        return;
    }
    // Intervals come first, because every series built below reads the Analyzer's intervals and
    // Names.
    ConfigureIntervals(fragment);
    // Dates in the fragment win over the chart's stored ones.
    const auto day = [&](const TNumberKey& key) {
        return fragment.Exists(key) ? fragment.Get(key).AsInteger() : Integer(key);
    };
    const int start = day(Keys::Data::Dates::StartDate);
    const int end = day(Keys::Data::Dates::EndDate);
    // The log is cleared before the rebuild, so it holds exactly the tables of the series built
    // now.
    Log.Clear();
    RebuildSeries(seriesSource, start, end);
    TActivityChart::LoadSettings(fragment);
    // Runs after the rebuild, so the ranges are computed from the new points.
    ComputeRanges();
}

TStatChartSeries& TTimeBudgetChart::AddSeries(TSettingsHandle& entry, int startDay, int index, int endDay) {
    auto created = std::make_unique<TTimeBudgetSeries>();
    TTimeBudgetSeries& series = *created;
    ReadSeriesEntry(entry, series, startDay, endDay);
    // Series defaults: peak threshold 100; threshold type, minimum length, longitude and latitude
    // 0.
    series.PeakThreshold = static_cast<int>(EntryNumber(entry, Keys::SeriesEntry::PeakThreshold, 100));
    series.ThresholdType = static_cast<int>(EntryNumber(entry, Keys::SeriesEntry::ThresholdType, 0));
    series.MinLength = static_cast<int>(EntryNumber(entry, Keys::SeriesEntry::MinLength, 0));
    series.Longitude = EntryNumber(entry, Keys::SeriesEntry::Longitude, 0);
    series.Latitude = EntryNumber(entry, Keys::SeriesEntry::Latitude, 0);
    // The series is inserted before it is built, because BuildBudgetSeries finds the series'
    // position in Series to name its log section.
    InsertSeries(std::move(created), index);
    BuildBudgetSeries(series);
    return series;
}

void TTimeBudgetChart::BuildBudgetSeries(TTimeBudgetSeries& series) {
    // Cleared first, so a rebuild never keeps points of an earlier analysis.
    series.Points.clear();
    const int intervals = Analyzer.IntervalCount();
    // Every code but duid needs an interval. IntervalIndex 0 is the whole day, so with two
    // intervals the indices 0, 1 and 2 are valid, while 3 leaves the series without points and
    // without a log section.
    const bool perInterval = series.Code != "duid";
    // Without valid intervals, or with an interval the chart does not have, there is nothing to plot.
    if (intervals == 0 || !series.Dataset ||
        (perInterval && (series.IntervalIndex < 0 || series.IntervalIndex > intervals))) {
        return;
    }
    // The one Analyzer is reconfigured for every series, so its results hold only until the next
    // series is built; all columns below are read before this method returns.
    Analyzer.Dataset = series.Dataset;
    Analyzer.Channel = series.Channel;
    Analyzer.StartDate = series.StartDate;
    Analyzer.EndDate = series.EndDate;
    Analyzer.Longitude = series.Longitude;
    Analyzer.Latitude = series.Latitude;
    Analyzer.MinLength = series.MinLength;
    Analyzer.SetThreshold(series.ThresholdType, series.PeakThreshold);
    Analyzer.ComputeBudget();

    const std::vector<std::string>& names = Names;
    std::vector<TBudgetColumn> columns;
    // Makes a column whose value is the Analyzer result for the captured quantity and interval on
    // the given day.
    const auto column = [this](const std::string& header, const std::string& summary, const char* pattern,
                               TBudgetQuantity quantity, int interval) {
        return TBudgetColumn{header, summary, pattern, [this, quantity, interval](int day) {
                                 return Analyzer.Result(quantity, interval, day);
                             }};
    };
    // One column per name, whole day first, each header followed by the unit.
    const auto perName = [&](const std::string& header, const std::string& summary, const std::string& unit,
                             const char* pattern, TBudgetQuantity quantity) {
        for (int i = 0; i <= intervals; ++i) {
            columns.push_back(
                column(header + names[i] + unit, summary + names[i] + unit, pattern, quantity, i));
        }
    };
    // Hours and per cent side by side for every interval.
    const auto hoursAndPercent = [&](const std::string& header, const std::string& summary,
                                     TBudgetQuantity hours, TBudgetQuantity percent) {
        for (int i = 0; i <= intervals; ++i) {
            columns.push_back(
                column(header + names[i] + " [h]", summary + names[i] + " [h]", "ffff", hours, i));
            columns.push_back(
                column(header + names[i] + " [%]", summary + names[i] + " [%]", "ffff", percent, i));
        }
    };
    // Column layout for n intervals: activity hours and per cent at 0 to 2n+1, rest at 2n+2 to
    // 4n+3, the diurnality index at 4n+4, then peak count, peak duration, break count and break
    // duration with n+1 columns each. With n = 2 that makes 25 columns.
    hoursAndPercent("Act. time ", "Mean act. time ", TBudgetQuantity::ActivityHours,
                    TBudgetQuantity::ActivityPercent);
    hoursAndPercent("Rest time ", "Mean rest time ", TBudgetQuantity::RestHours,
                    TBudgetQuantity::RestPercent);
    columns.push_back({"Diurnality index", "Mean diurnality index", "ffff",
                       [this](int day) { return Analyzer.Diurnality(day); }});
    perName("Num. peaks ", "Mean number of peaks ", "", "f", TBudgetQuantity::PeakCount);
    perName("Mean dur. of peaks ", "Mean duration of peaks ", " [min]", "ff", TBudgetQuantity::PeakDuration);
    perName("Num. breaks ", "Mean number of breaks ", "", "f", TBudgetQuantity::BreakCount);
    perName("Mean dur. of breaks ", "Mean duration of breaks ", " [min]", "ff",
            TBudgetQuantity::BreakDuration);

    // The series' position among the chart's series names its log section; replacing a section of
    // that name keeps the tables of a rebuilt series from piling up.
    const auto found =
        std::find_if(Series.begin(), Series.end(), [&](const auto& s) { return s.get() == &series; });
    const std::string section = LogSectionName(static_cast<int>(found - Series.begin()));
    Log.BeginSection(section, true);
    Log.AddRow("#");
    Log.AddCell("Date");
    for (const TBudgetColumn& column : columns) {
        Log.AddCell(column.Header);
    }
    // X is in the settings' day numbers: StartDate less the day base, rounded.
    const int firstDay = CheckedInteger(std::lround(series.StartDate - SettingsDayBase));
    // One point per analysed day, with N set to 1 because each point stands for a single day.
    for (int day = 0; day < Analyzer.DayCount(); ++day) {
        TStatChartPoint point;
        point.X = firstDay + day;
        point.N = 1;
        const int i = series.IntervalIndex;
        // The code picks the plotted quantity. Only actt and rstt switch between hours and per
        // cent with Percent; the peak and break quantities ignore it.
        if (series.Code == "actt") {
            point.Value = Analyzer.Result(
                series.Percent ? TBudgetQuantity::ActivityPercent : TBudgetQuantity::ActivityHours, i, day);
        } else if (series.Code == "rstt") {
            point.Value = Analyzer.Result(
                series.Percent ? TBudgetQuantity::RestPercent : TBudgetQuantity::RestHours, i, day);
        } else if (series.Code == "nump") {
            point.Value = Analyzer.Result(TBudgetQuantity::PeakCount, i, day);
        } else if (series.Code == "mdrp") {
            point.Value = Analyzer.Result(TBudgetQuantity::PeakDuration, i, day);
        } else if (series.Code == "numb") {
            point.Value = Analyzer.Result(TBudgetQuantity::BreakCount, i, day);
        } else if (series.Code == "mdrb") {
            point.Value = Analyzer.Result(TBudgetQuantity::BreakDuration, i, day);
        } else if (series.Code == "duid") {
            point.Value = Analyzer.Diurnality(day);
        }
        series.Points.push_back(point);
        // Every row carries all columns, whatever quantity the series plots, so the log holds the
        // complete analysis table.
        Log.AddRow(std::to_string(day + 1));
        Log.AddCell(FormatPattern(LogDatePattern, 0, series.StartDate + day));
        for (const TBudgetColumn& column : columns) {
            Log.AddCell(LogNumber(column.Pattern, column.Value(day)));
        }
    }

    // Summary: the means and deviations of the days, in the order of the table but with activity and rest
    // of one interval side by side.
    Log.BeginSection(section + "; Summary", true);
    Log.AddRow("Parameter");
    Log.AddCells({"Mean", "StdDev"});
    std::vector<std::size_t> order;
    // Reorders the summary rows. For each interval i they list activity hours and per cent (2i,
    // 2i+1), then rest hours and per cent (restStart + 2i and the one after), with restStart being
    // 2(n+1). With n = 2 the order starts 0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(intervals); ++i) {
        const std::size_t restStart = 2 * (static_cast<std::size_t>(intervals) + 1);
        order.insert(order.end(), {2 * i, 2 * i + 1, restStart + 2 * i, restStart + 2 * i + 1});
    }
    // The diurnality index and the peak and break columns, from 4(n+1) onward, keep their table
    // order.
    for (std::size_t c = 4 * (static_cast<std::size_t>(intervals) + 1); c < columns.size(); ++c) {
        order.push_back(c);
    }
    std::vector<double> values(static_cast<std::size_t>(Analyzer.DayCount()));
    for (const std::size_t c : order) {
        for (int day = 0; day < Analyzer.DayCount(); ++day) {
            values[day] = columns[c].Value(day);
        }
        // Mean and standard deviation over all days of one column, written with the pattern ffff
        // whatever the column's own pattern is.
        Sample.SetData(values);
        Log.AddRow(columns[c].SummaryName);
        Log.AddCells({LogNumber("ffff", Sample.Mean()), LogNumber("ffff", Sample.StdDev())});
    }
}

void TTimeBudgetChart::DrawAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    // A continuous date axis from the start of the first day to the end of the last, with its
    // limits not snapped. With start 10 and end 16 it spans 7 days past the day base.
    TAxis& bottom = Axes[AxisBottom];
    bottom.SnapMin = bottom.SnapMax = false;
    bottom.DataFormat = "DD.MM.YY";
    bottom.Continuous = true;
    bottom.SetType(AxisDate);
    bottom.Start = Number(Keys::Data::Dates::StartDate) + SettingsDayBase;
    bottom.End = Number(Keys::Data::Dates::EndDate) + SettingsDayBase + 1;
    // Ticks are aligned on the bottom axis' own start setting when that is a number, otherwise on
    // the day base.
    bottom.SetOrigin(IsNumberKey(Keys::AxisBottom::Start) ? Number(Keys::AxisBottom::Start) + SettingsDayBase
                                                          : SettingsDayBase);
    // The step from the settings, bounded by BoundedStep against the axis span.
    bottom.SetStep(BoundedStep(Text(Keys::AxisBottom::Step), bottom.End - bottom.Start, true));
    DrawAxesWithValueAxes(target, area, dataArea);
}

void TTimeBudgetChart::Draw(TRenderTarget& target) {
    // Without series nothing is drawn, not even the background.
    if (Series.empty()) {
        return;
    }
    // Clears to white before the legend, axes and series are drawn over the whole picture.
    target.Clear(1, 1, 1, 1);
    DrawLegendAxesAndSeries(target, {0, 0, PictureWidth(), PictureHeight()});
}

void TTimeBudgetChart::UpdateTitle() {
    // The title is the start and end dates in DD.MM.YYYY, separated by an en dash, followed by the
    // chart's kind.
    Title = FormatPattern("DD.MM.YYYY", 0, Number(Keys::Data::Dates::StartDate) + SettingsDayBase) +
            " \u2013 " +
            FormatPattern("DD.MM.YYYY", 0, Number(Keys::Data::Dates::EndDate) + SettingsDayBase) +
            ", time budget";
}
