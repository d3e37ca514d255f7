/*
 * Shared machinery for charts that plot one statistic per window for each series. It owns the
 * series, links each one to its dataset, and builds points through the grouping. A date grouping
 * produces one point per date window, either a sample statistic or a rest-activity metric. A time
 * grouping produces one point per time-of-day bin. Building a series also writes its log table.
 * RebuildSeries deletes every series and then calls the virtual AddSeries for each entry.
 * Implementations of AddSeries rely on ReadSeriesEntry and InsertSeries. Drawing runs through the
 * legend, the axis titles, ComputeRanges, DrawAxes and DrawSeries. The scratch members Extracted,
 * BinValues, Sample and RestActivityAnalyzer are shared by all series, so series are built one
 * after another.
 */
#include "charts/ChrSeriesChart.h"

#include "charts/SeriesDatasets.h"
#include "data/Tools.h"

#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Every axis margin starts at zero, the series list starts empty, and the legend is visible.
std::string SeriesChartDefaults() {
    return TSettingsFragment()
        .Json(Keys::Data::Series, "[]")
        .Number(Keys::Axes::FrameWidth, 0)
        .Boolean(Keys::AxisBottom::Visible, true)
        .Number(Keys::Axes::LowMarginX, 0)
        .Number(Keys::Axes::HighMarginX, 0)
        .Number(Keys::Axes::LowMarginY, 0)
        .Number(Keys::Axes::HighMarginY, 0)
        .Number(Keys::AxisLeft::DistanceV, 4)
        .Number(Keys::AxisRight::DistanceV, 4)
        .Boolean(Keys::Legend::Visible, true)
        .String(Keys::Legend::FontName, "Arial")
        .Number(Keys::Legend::FontSize, 12)
        .String(Keys::Legend::FontStyle, "Regular")
        .Number(Keys::Legend::FontColor, 0)
        .Object();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::int64_t SecondsOfDate(double dateTime) {
    // A date-time counts days, and this turns it into seconds since DateOf2000, rounded to the
    // nearest second. For example, DateOf2000 + 1.5 gives 1.5 × SecondsPerDay.
    return std::llround((dateTime - DateOf2000) * SecondsPerDay);
}

double DateOfSeconds(std::int64_t seconds) {
    return DateOf2000 + static_cast<double>(seconds) / SecondsPerDay;
}

std::int64_t UTCShiftSeconds(const TStatChartSeries& series) {
    // The hour offset becomes seconds, rounded to the nearest whole second. For example, 5.5 hours
    // gives 19800.
    return CheckedInteger<std::int64_t>(std::nearbyint(series.UTCDelta * 3600.0));
}

// "HH:MM" of a number of seconds after midnight; "NaN" for a window that does not exist.
std::string ClockText(int seconds) {
    // FormatPattern takes a fraction of a day, so the seconds are divided by SecondsPerDay.
    return seconds < 0 ? std::string("NaN") : FormatPattern("HH:mm", 0, seconds / SecondsPerDay);
}

bool HasClockColumn(const TStatChartSeries& series) {
    const std::string first = series.FirstItem();
    // Of all the analyses, only L5 and M10 have a start time, so only they get a clock column.
    return first == "l5" || first == "m10";
}

} // namespace

TSeriesChart::TSeriesChart() {
    SettingsHandle.Merge(SeriesChartDefaults());
    // A NaN range means no value axis has data until ComputeRanges has run.
    MinY.fill(NaN);
    MaxY.fill(NaN);
    MenuItems = {"Zoom out", "Reset zoom"};
}

TSeriesChart::~TSeriesChart() {
    for (const auto& series : Series) {
        UnlinkIfLinked(series->Dataset);
    }
}

// An index out of range does nothing. The dataset is unlinked before erase destroys the series.
void TSeriesChart::DeleteSeries(int index) {
    if (index < 0 || index >= static_cast<int>(Series.size())) {
        return;
    }
    TStatChartSeries& series = *Series[index];
    if (series.Dataset) {
        series.Dataset->UnlinkChart(this);
    }
    Series.erase(Series.begin() + index);
}

bool TSeriesChart::CanDraw() const {
    return SettingsHandle.CountOf(Keys::Data::Series) > 0;
}

void TSeriesChart::SetGrouping(int kind, int start, const std::string& step, bool overlap) {
    Grouping = MakeGrouping(kind, start, step, overlap);
    // Every series is rebuilt with the new grouping. Its ranges are recomputed at the next
    // drawing, which runs ComputeRanges.
    for (const auto& series : Series) {
        BuildSeriesPoints(*series);
    }
}

std::string TSeriesChart::LogSectionName(int index) const {
    return SeriesSectionName(Series, static_cast<std::size_t>(index));
}

std::string TSeriesChart::LogNumber(const char* pattern, double value) {
    return std::isnan(value) ? std::string("NaN") : FormatPattern(pattern, 0, value);
}

void TSeriesChart::BuildSeriesPoints(TStatChartSeries& series) {
    // For any other grouping kind this returns before anything is cleared, so the series keeps its
    // old points and log.
    if (Grouping.Kind != GroupingDate && Grouping.Kind != GroupingTime) {
        return;
    }
    const auto found =
        std::find_if(Series.begin(), Series.end(), [&](const auto& s) { return s.get() == &series; });
    Log.BeginSection(LogSectionName(static_cast<int>(found - Series.begin())), true);
    series.Points.clear();
    // A series without bounds starts from none, whatever the previous series had.
    Sample.SetBoundType(series.BoundType, series.BoundFactor);
    // The header is written before the dataset check, so a series without a dataset still has a
    // section with its header.
    WriteLogHeader(series);
    if (!series.Dataset) {
        return;
    }
    if (Grouping.Kind == GroupingDate) {
        BuildDatePoints(series);
        if (series.RestActivity) {
            // The summary gets its own section after the window rows, and covers the series' whole
            // date range rather than a single window.
            WriteRestActivitySummary(series, LogSectionName(static_cast<int>(found - Series.begin())));
        }
    } else {
        BuildTimePoints(series);
    }
}

void TSeriesChart::BuildDatePoints(TStatChartSeries& series) {
    const TActivityData& dataset = *series.Dataset;
    const int interval = dataset.Interval;
    // The windows cover the series' start and end in whole seconds; the end date is exclusive.
    const std::vector<TDateWindow> windows =
        DateWindows(Grouping, SecondsOfDate(series.StartDate), SecondsOfDate(series.EndDate));
    // With no windows the points stay empty, and FirstWindowStart and LastWindowEnd keep their
    // earlier values.
    if (windows.empty()) {
        return;
    }
    series.Points.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TDateWindow& window = windows[i];
        // Rows are numbered from 1, in window order.
        Log.AddRow(std::to_string(i + 1));
        // Each window is labelled by its own dates: month steps clamp the day as the windows advance.
        // ISO dates, so that whatever reads the saved log need not guess the century.
        if (Grouping.OneDayStep()) {
            Log.AddCell(FormatPattern(LogDatePattern, 0, DateOfSeconds(window.Start)));
        } else {
            // The window's end is exclusive, so one day is taken off to show its last included
            // date.
            Log.AddCells({FormatPattern(LogDatePattern, 0, DateOfSeconds(window.Start)),
                          FormatPattern(LogDatePattern, 0, DateOfSeconds(window.End) - 1)});
        }
        if (series.RestActivity) {
            // A rest-activity metric is computed from the dataset's samples over the window
            // itself, so extraction and binning are skipped.
            series.Points.push_back(RestActivityPoint(series, window.Start, window.End, window.X));
            continue;
        }
        // Each window takes its samples by time: a slot grid shared by overlapping windows would carry the
        // misalignment of a duplicated time stamp into every later window.
        dataset.ExtractSamples(Extracted, series.Rhythm ? 1 : 0, WindowFrom(window, interval, series.Rhythm),
                               WindowTo(window, interval, series.Rhythm), series.UTCDelta);
        if (series.Rhythm) {
            // A rhythm series extracts with a different flag, and its values come from RhythmSlots
            // within the window instead of straight from the channel.
            RhythmSlots(Extracted, series.Channel, interval, window, BinValues);
        } else {
            ChannelValues(Extracted, series.Channel, BinValues);
        }
        series.Points.push_back(MakePoint(BinValues, dataset, series, window.X));
    }
    // The bounds come from the first and last window, not from the dates the series asked for.
    series.FirstWindowStart = windows.front().Start;
    series.LastWindowEnd = windows.back().End;
}

TStatChartPoint TSeriesChart::RestActivityPoint(const TStatChartSeries& series, std::int64_t from,
                                                std::int64_t to, double x) {
    const TActivityData& dataset = *series.Dataset;
    // Every window runs the analysis again over its own seconds, shifted by the series' UTC
    // offset.
    RestActivityAnalyzer.Analyze(dataset.Samples, series.Channel, dataset.Interval, UTCShiftSeconds(series),
                                 from, to);
    const TRestActivityMetrics& metrics = RestActivityAnalyzer.Metrics();
    const std::string first = series.FirstItem();
    TStatChartPoint point;
    point.X = x;
    point.N = metrics.BinsUsed;
    // Each first item picks its metric; any item other than is, iv, ra or l5 selects M10.
    point.Value = first == "is"   ? metrics.IS
                  : first == "iv" ? metrics.IV
                  : first == "ra" ? metrics.RA
                  : first == "l5" ? metrics.L5
                                  : metrics.M10;
    // These cells join the row that BuildDatePoints opened with the window's number and dates.
    Log.AddCell(LogNumber("ffffff", point.Value));
    if (HasClockColumn(series)) {
        Log.AddCell(ClockText(first == "l5" ? metrics.L5Start : metrics.M10Start));
    }
    return point;
}

void TSeriesChart::WriteRestActivitySummary(const TStatChartSeries& series, const std::string& section) {
    const TActivityData& dataset = *series.Dataset;
    // This is the same analysis as RestActivityPoint uses, but over the series' full span, so the
    // summary can differ from every single window.
    RestActivityAnalyzer.Analyze(dataset.Samples, series.Channel, dataset.Interval, UTCShiftSeconds(series),
                                 SecondsOfDate(series.StartDate), SecondsOfDate(series.EndDate));
    const TRestActivityMetrics& metrics = RestActivityAnalyzer.Metrics();
    Log.BeginSection(section + "; Summary", true);
    Log.AddRow("Parameter");
    Log.AddCell("Value");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"IS", LogNumber("ffffff", metrics.IS)},
        {"IV", LogNumber("ffffff", metrics.IV)},
        {"L5", LogNumber("ffffff", metrics.L5)},
        {"L5 start", ClockText(metrics.L5Start)},
        {"M10", LogNumber("ffffff", metrics.M10)},
        {"M10 start", ClockText(metrics.M10Start)},
        {"RA", LogNumber("ffffff", metrics.RA)},
        {"Days", std::to_string(metrics.Days)},
        {"Bins used", std::to_string(metrics.BinsUsed)},
        {"Bins missing", std::to_string(metrics.BinsMissing)},
    };
    for (const auto& [name, value] : rows) {
        Log.AddRow(name);
        Log.AddCell(value);
    }
    // The metrics are still written; the note only marks them as undefined when there are fewer
    // than two days.
    if (metrics.Days < 2) {
        Log.AddRow("Note");
        Log.AddCell("fewer than two days with data: the metrics are undefined");
    }
}

void TSeriesChart::BuildTimePoints(TStatChartSeries& series) {
    const TActivityData& dataset = *series.Dataset;
    // The end is moved earlier by (Interval/2 − 1) seconds. For example, with a 60-second interval
    // it moves 29 seconds earlier.
    dataset.ExtractSamples(Extracted, 0, series.StartDate,
                           series.EndDate - (dataset.Interval / 2 - 1) / SecondsPerDay, series.UTCDelta);
    std::vector<std::vector<double>> bins =
        TimeOfDayBins(Extracted, series.Channel, Grouping.Start, Grouping.StepSeconds);
    series.Points.reserve(bins.size());
    for (std::size_t j = 0; j < bins.size(); ++j) {
        // Bin j covers the seconds from Start + j × StepSeconds to one step later. For example,
        // with Start 0 and a step of 3600, bin 2 covers 02:00 to 03:00.
        const double from = Grouping.Start + static_cast<double>(j) * Grouping.StepSeconds;
        Log.AddRow(std::to_string(j + 1));
        Log.AddCells({FormatPattern("nn:mm", 0, from / SecondsPerDay),
                      FormatPattern("nn:mm", 0, (from + Grouping.StepSeconds) / SecondsPerDay)});
        series.Points.push_back(MakePoint(bins[j], dataset, series, static_cast<double>(j)));
        // Swapping with an empty vector frees each bin's storage as soon as its point is made,
        // rather than when all bins are done.
        std::vector<double>().swap(bins[j]);
    }
}

TStatChartPoint TSeriesChart::MakePoint(std::span<const double> values, const TActivityData&,
                                        const TStatChartSeries& series, double x) {
    TStatChartPoint point;
    point.X = x;
    const bool mean = series.HasItem("mean");
    // The bounds follow the type that BuildSeriesPoints set on Sample for this series.
    if (mean || series.HasItem("median")) {
        Sample.SetData(values);
        point.Value = mean ? Sample.Mean() : Sample.Median();
        point.Lower = mean ? Sample.MeanLowerBound() : Sample.MedianLowerBound();
        point.Upper = mean ? Sample.MeanUpperBound() : Sample.MedianUpperBound();
        point.N = Sample.Count();
        // All five statistics are logged whether mean or median is plotted, so the row matches the
        // header's columns.
        Log.AddCells({LogNumber("ffffff", Sample.Mean()), LogNumber("fff", Sample.Median()),
                      LogNumber("ffffff", Sample.StdDev()), LogNumber("f", Sample.Count()),
                      LogNumber("ffffff", Sample.StdErr())});
        // Only the columns the header names, so that the table reads into other programs.
        if (series.HasBounds) {
            Log.AddCells({LogNumber("ffffff", point.Lower), LogNumber("ffffff", point.Upper)});
        }
    } else if (series.HasItem("count")) {
        // A count point gets only its value; no log cells are added.
        point.Value = static_cast<double>(values.size());
    }
    return point;
}

void TSeriesChart::WriteLabelHeader() {
    Log.AddRow("#");
    // One column per label cell of the rows: a one-day step writes one date.
    if (Grouping.OneDayStep()) {
        Log.AddCell("Date");
    } else {
        Log.AddCells({"Start", "End"});
    }
}

// A rest-activity series gets the label columns, the analysis name and, for L5 or M10, a clock
// column. Other series get a header only when their first item is mean, median or count.
void TSeriesChart::WriteLogHeader(const TStatChartSeries& series) {
    if (series.RestActivity) {
        WriteLabelHeader();
        Log.AddCell(FindRestActivityAnalysis(series.FirstItem())->Name);
        if (HasClockColumn(series)) {
            Log.AddCell("Clock");
        }
        return;
    }
    const std::string first = series.FirstItem();
    if (first != "mean" && first != "median" && first != "count") {
        return;
    }
    WriteLabelHeader();
    Log.AddCells({"Mean", "Median", "StdDev", "Count", "StdErr"});
    if (series.HasBounds) {
        Log.AddCells({"Lower bound", "Upper bound"});
    }
}

void TSeriesChart::ComputeRanges() {
    MinY.fill(NaN);
    MaxY.fill(NaN);
    for (const auto& series : Series) {
        // Any axis value other than 1 puts the series on the left axis.
        const int axis = series->Axis == 1 ? 1 : 0;
        for (const TStatChartPoint& point : series->Points) {
            // A point with both bounds widens the range to its interval; a point without them
            // widens it to its value alone.
            const bool bounded = !std::isnan(point.Lower) && !std::isnan(point.Upper);
            MinY[axis] = MinOfValid(MinY[axis], bounded ? point.Lower : point.Value);
            MaxY[axis] = MaxOfValid(MaxY[axis], bounded ? point.Upper : point.Value);
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        // A range narrower than 1e-5 is widened by 1 on each side. For example, values that are
        // all 5 give a range from 4 to 6.
        if (!std::isnan(MinY[axis]) && !std::isnan(MaxY[axis]) && MaxY[axis] - MinY[axis] < 1e-5) {
            MaxY[axis] += 1;
            MinY[axis] -= 1;
        }
    }
    BuildCategories();
}

void TSeriesChart::BuildCategories() {
    Categories.clear();
    bool found = false;
    for (const auto& series : Series) {
        if (series->Points.empty()) {
            continue;
        }
        // Only the first and last points of each series are read, so their X values are taken as
        // the series' extent.
        const double first = series->Points.front().X;
        const double last = series->Points.back().X;
        MinX = found ? std::min(MinX, first) : first;
        MaxX = found ? std::max(MaxX, last) : last;
        found = true;
    }
    if (!found) {
        MinX = MaxX = 0;
        return;
    }
    // A custom range may only widen the data's, and not beyond what can be labelled.
    const double low =
        IsNumberKey(Keys::AxisBottom::Min) ? std::min(MinX, Number(Keys::AxisBottom::Min)) : MinX;
    const double high =
        IsNumberKey(Keys::AxisBottom::Max) ? std::max(MaxX, Number(Keys::AxisBottom::Max)) : MaxX;
    // The widened range is kept only when its rounded width stays below MaxCategories; otherwise
    // the data's own range stays.
    if (std::round(high) - std::round(low) < MaxCategories) {
        MinX = low;
        MaxX = high;
    }
    // There is one category for each whole number from the rounded MinX to the rounded MaxX. For
    // example, a range from 0 to 6 gives seven categories, "0" to "6".
    for (long long k = std::llround(MinX); k <= std::llround(MaxX); ++k) {
        Categories.push_back(std::to_string(k));
    }
}

std::string TSeriesChart::SaveSettingsText() const {
    // When unresolved settings text is held, it is returned as it is; otherwise the settings are
    // saved with their series IDs.
    return UnresolvedSettings.empty() ? SettingsWithSeriesIDs(Settings, Datasets) : UnresolvedSettings;
}

void TSeriesChart::RestoreSettingsText(const std::string& json) {
    ApplyRestoredSettings(json, ResolveSeriesDatasetKeys(json));
    Redraw();
}

void TSeriesChart::RebuildSeries(const TSettingsHandle& source, int startDay, int endDay) {
    // A copy of the entries: adding a series may write into the chart's own tree.
    TSettingsHandle entries(std::string("{}"));
    if (source.Exists(Keys::Data::Series)) {
        entries.Set(Keys::Data::Series, source.Get(Keys::Data::Series).AsString());
    }
    // Deleting from the back keeps the indexes still to be deleted valid.
    for (int i = static_cast<int>(Series.size()) - 1; i >= 0; --i) {
        DeleteSeries(i);
    }
    for (int i = 0; i < entries.CountOf(Keys::Data::Series); ++i) {
        // Each entry is entered before AddSeries reads it relative to the handle, and left
        // afterwards. Entry i is inserted at index i.
        entries.Enter(ElementPath(Keys::Data::Series, i));
        AddSeries(entries, startDay, i, endDay);
        entries.Leave();
    }
}

void TSeriesChart::ReadSeriesEntry(const TSettingsHandle& entry, TStatChartSeries& series, int startDay,
                                   int endDay) const {
    // Dataset may be null when no dataset has that identity. Later builds check for that case and
    // produce no points.
    series.Dataset = DatasetOfIdentity(entry.Get(Keys::SeriesEntry::Dataset).AsInteger());
    series.Channel =
        std::clamp(static_cast<int>(EntryNumber(entry, Keys::SeriesEntry::Channel, 0)), 0, ChannelCount - 1);
    series.UTCDelta = EntryNumber(entry, Keys::SeriesEntry::UTCDelta, 0);
    const std::string analysis = entry.Get(Keys::SeriesEntry::Analysis).AsString();
    series.ParseAnalysis(analysis);
    series.Description = entry.IsString(Keys::SeriesEntry::Description)
                             ? entry.Get(Keys::SeriesEntry::Description).AsString()
                             : std::string();
    if (series.Description.empty()) {
        series.Description = AutomaticSeriesDescription(series.Dataset, series.Channel, analysis);
    }
    series.Display = entry.IsString(Keys::SeriesEntry::Display)
                         ? entry.Get(Keys::SeriesEntry::Display).AsString()
                         : "line";
    series.Axis = EntryNumber(entry, Keys::SeriesEntry::Axis, 0) == 1 ? 1 : 0;
    const int ownStart = static_cast<int>(EntryNumber(entry, Keys::SeriesEntry::StartDate, -1));
    const int ownEnd = static_cast<int>(EntryNumber(entry, Keys::SeriesEntry::EndDate, -1));
    // A series' own days can only narrow the chart's days, and a negative own day means none was
    // set. For example, chart days 10 to 20 with own days 12 and 25 give SettingsDayBase + 12 up
    // to SettingsDayBase + 21. The +1 on the end makes the last day inclusive and the end
    // exclusive.
    series.StartDate = SettingsDayBase + (ownStart < 0 ? startDay : std::max(ownStart, startDay));
    series.EndDate = SettingsDayBase + 1 + (ownEnd < 0 ? endDay : std::min(ownEnd, endDay));
}

void TSeriesChart::InsertSeries(std::unique_ptr<TStatChartSeries> series, int index) {
    // An index out of range, including −1, appends the series.
    if (index < 0 || index > static_cast<int>(Series.size())) {
        index = static_cast<int>(Series.size());
    }
    if (series->Dataset) {
        series->Dataset->LinkChart(this);
    }
    Series.insert(Series.begin() + index, std::move(series));
}

double TSeriesChart::EntryNumber(const TSettingsHandle& entry, const TNumberKey& key, double defaultValue) {
    return entry.TypeOf(key) == SettingsNumber ? entry.Get(key).AsDouble() : defaultValue;
}

TColor TSeriesChart::SeriesColorOf(int index, double lightness, double saturation) const {
    const double color = Number(ElementPath(Keys::Data::Series, index, Keys::SeriesEntry::Color), -1);
    // A negative or missing colour means the series gets a generated colour built from its index.
    return color < 0 ? SeriesColor(index, SeriesHueOffset, lightness, saturation)
                     : static_cast<TColor>(color);
}

std::string TSeriesChart::BoundedStep(const std::string& step, double span, bool dates) {
    if (step.empty()) {
        return step;
    }
    // A trailing letter counts as a unit only for date axes. On other axes a trailing letter makes
    // the step fail the number check, so the step is returned unchanged.
    const bool unit = dates && std::isalpha(static_cast<unsigned char>(step.back()));
    const std::string number = unit ? step.substr(0, step.size() - 1) : step;
    if (!IsNumber(number, false)) {
        return step;
    }
    double days = std::fabs(StrToFloatTolerant(number));
    if (unit) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(step.back())));
        // For example, "2m" counts as 56 days, "1y" as 365 days and "3d" as 3 days.
        days *= letter == 'm' ? 28 : letter == 'y' ? 365 : 1;
    }
    // The step is dropped when it is zero, or when the span divided by it exceeds MaxCustomTicks.
    // For example, a span of 560 days with "2m" gives 10 ticks.
    return days > 0 && span / days <= MaxCustomTicks ? step : std::string();
}

void TSeriesChart::SetValueAxis(int side, int valueAxis) {
    TAxis& axis = Axes[side];
    const TAxisKeys& keys = AxisSettingsKeys[side];
    const TNumberKey& minKey = side == AxisLeft ? Keys::AxisLeft::Min : Keys::AxisRight::Min;
    const TNumberKey& maxKey = side == AxisLeft ? Keys::AxisLeft::Max : Keys::AxisRight::Max;
    const bool visible = !std::isnan(MinY[valueAxis]) && !std::isnan(MaxY[valueAxis]);
    // The axis's visibility is written into the settings, so an axis whose range is NaN is hidden.
    SettingsHandle.Set(keys.Visible, visible ? "true" : "false");
    axis.Continuous = true;
    axis.SetType(AxisReal);
    if (!visible) {
        axis.Start = 0;
        axis.End = 1;
        axis.SnapMin = axis.SnapMax = false;
        axis.SetStep("");
        return;
    }
    // A fixed minimum or maximum can only widen the data's range; it never cuts data off.
    axis.SnapMax = !IsNumberKey(maxKey);
    axis.SnapMin = !IsNumberKey(minKey);
    axis.End = axis.SnapMax ? MaxY[valueAxis] : std::max(Number(maxKey), MaxY[valueAxis]);
    axis.Start = axis.SnapMin ? MinY[valueAxis] : std::min(Number(minKey), MinY[valueAxis]);
    const std::string step = SettingsHandle.Exists(keys.Step) ? Text(keys.Step) : std::string();
    axis.SetStep(BoundedStep(step, axis.End - axis.Start, false));
    axis.SetOrigin(Number(keys.Start, 0));
}

void TSeriesChart::DrawAxesWithValueAxes(TRenderTarget& target, const TRect& area, TRect& dataArea) {
    SetValueAxis(AxisLeft, 0);
    SetValueAxis(AxisRight, 1);
    TActivityChart::DrawAxes(target, area, dataArea);
    // After layout the value ranges take the axes' final limits, so that values map onto the axes
    // as drawn. Ranges that are NaN stay NaN.
    for (const int valueAxis : {0, 1}) {
        const TAxis& axis = Axes[valueAxis == 0 ? AxisLeft : AxisRight];
        if (!std::isnan(MinY[valueAxis]) && !std::isnan(MaxY[valueAxis])) {
            MinY[valueAxis] = axis.Min;
            MaxY[valueAxis] = axis.Max;
        }
    }
}

void TSeriesChart::CheckSeriesDatasets(const TSettingsHandle& source) const {
    for (int i = 0; i < source.CountOf(Keys::Data::Series); ++i) {
        const std::string key = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset);
        // The first entry whose dataset is not loaded throws, and no entry after it is checked.
        if (!DatasetOfIdentity(source.Get(key).AsInteger())) {
            throw TChartSettingsError("The dataset " + source.Get(key).AsString() + " of series " +
                                      std::to_string(i + 1) + " is not loaded.");
        }
    }
}

void TSeriesChart::DrawLegendAxesAndSeries(TRenderTarget& target, TRect area) {
    area = DrawLegend(target, area);
    DrawAxisTitles(target, area, area);
    // Ranges are recomputed for every drawing, after the legend and titles have taken their space.
    ComputeRanges();
    // Descendants set labels, which measure their text, before the base lays the axes out; the target
    // of an earlier drawing (an export's) may be gone by now.
    for (TAxis& axis : Axes) {
        axis.SetTarget(&target);
    }
    TRect dataArea;
    DrawAxes(target, area, dataArea);
    // This run's data area replaces any rectangles left from an earlier drawing.
    PlotRects = {dataArea};
    DrawSeries(target, dataArea);
    if (Image) {
        Image->Repaint();
    }
}
