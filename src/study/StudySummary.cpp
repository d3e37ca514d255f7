/*
 * Builds the tab-separated rows of the study summary, one per requested channel of a dataset. The
 * local days of the recording are found first; the same days drive the sample extraction for the
 * cosinor fit and periodograms, the bounds given to the rest-activity analysis, and the date
 * settings of the rhythm and time-budget charts built on the dataset's list, so every number
 * covers the same period. Each cell is turned into text by small helpers that write "NaN" for
 * anything that cannot be computed. The order in which SummaryRows pushes cells must match
 * SummaryColumns: 7 recording cells, 10 cosinor, 7 rest-activity, 6 periodogram and 3 chart means,
 * 33 in all.
 */
#include "study/StudySummary.h"

#include "analysis/Cosinor.h"
#include "analysis/PeriodogramSettings.h"
#include "analysis/RestActivity.h"
#include "analysis/TestSample.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "data/DateTimeFormats.h"
#include "settings/SettingsFragment.h"

#include <charconv>
#include <cstdint>
#include <numbers>

namespace {

// Enough digits to give the number back exactly; "NaN" for what cannot be computed.
std::string NumberText(double value) {
    // Non-finite values (NaN and both infinities) all become "NaN", so a missing result reads the
    // same in every column.
    if (!std::isfinite(value)) {
        return "NaN";
    }
    char buffer[64];
    // Without a format or precision, std::to_chars writes the shortest text that reads back as the
    // same double (0.1 gives "0.1"); if the conversion still fails, the cell falls back to "NaN".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

std::string DateText(double dateTime) {
    return FormatPattern("YYYY-MM-DD", 0, dateTime);
}

// The time of day at which a 24-hour cosine with this acrophase peaks, as the cosinor chart's log gives
// it.
std::string AcrophaseClock(double radians) {
    if (!std::isfinite(radians)) {
        return "NaN";
    }
    // The negated phase as a fraction of a turn, wrapped into [0, 1): -pi/2 gives 0.25 of a day (6
    // hours), and pi/2 gives -0.25, which the floor step lifts to 0.75 (18 hours).
    double fraction = -radians / (2 * std::numbers::pi);
    fraction -= std::floor(fraction);
    return FormatPattern("nn:mm:ss", -1, fraction);
}

std::string ClockOfSeconds(int seconds) {
    // A negative start time marks a metric without one; otherwise the seconds become a fraction of
    // a day for the hour-minute pattern.
    return seconds < 0 ? std::string("NaN") : FormatPattern("HH:mm", 0, seconds / SecondsPerDay);
}

// The mean of the points a chart plots, as its summary takes it: points without a value are left out.
double MeanOfPoints(const TStatChartSeries& series) {
    std::vector<double> values;
    values.reserve(series.Points.size());
    for (const TStatChartPoint& point : series.Points) {
        values.push_back(point.Value);
    }
    TTestSample sample;
    sample.SetData(values);
    // When no point has a usable value, the mean is NaN rather than a mean of nothing.
    return sample.Count() > 0 ? sample.Mean() : std::numeric_limits<double>::quiet_NaN();
}

// A recording's local days, both ends inclusive. Start is the beginning of the first day, and End
// is the beginning of the day after the last: days 100 to 109 give ten days, from 100 to 110 after
// SettingsDayBase.
struct TSummaryPeriod {
    int FirstDay = 0; // days since 2000-01-01, local
    int LastDay = 0;
    double Start() const { return FirstDay + SettingsDayBase; }
    double End() const { return LastDay + SettingsDayBase + 1; }
};

TSummaryPeriod PeriodOf(const TActivityData& dataset, double utcDelta) {
    const TRecordingDays days = RecordingDays(dataset, utcDelta);
    return {days.First, days.Last};
}

// The share of the recording's sampling grid, from the first sample's interval to the last sample, that
// holds no sample; a time stamp recorded twice counts once.
double MissingShare(const TActivityData& dataset) {
    // A dataset without a positive interval or without samples has no grid to measure against.
    if (dataset.Interval <= 0 || dataset.Samples.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The number of sampling intervals between the first and last time, from days converted to
    // seconds: a span of one day at 300-second intervals expects 288 samples.
    const double expected =
        std::round((dataset.LastTime - dataset.FirstTime) * SecondsPerDay / dataset.Interval);
    std::int64_t distinct = 0;
    for (std::size_t i = 0; i < dataset.Samples.size(); ++i) {
        // Only neighbouring equal time stamps are merged, so the count relies on the samples being
        // in time order.
        distinct += i == 0 || dataset.Samples[i].Time != dataset.Samples[i - 1].Time;
    }
    // The share is clamped at zero in case there are more distinct stamps than grid places; 259
    // distinct of 288 expected gives about 0.1007. A span of zero intervals gives NaN.
    return expected > 0 ? std::max(0.0, 1 - static_cast<double>(distinct) / expected)
                        : std::numeric_limits<double>::quiet_NaN();
}

// One series entry of a chart's settings, naming the dataset by its identity in the list, so the
// chart reads the same dataset the summary does.
std::string SeriesEntry(int identity, int channel, double utcDelta, const std::string& analysis) {
    return TSettingsFragment()
        .Number(Keys::SeriesEntry::Dataset, identity)
        .Number(Keys::SeriesEntry::Channel, channel)
        .Number(Keys::SeriesEntry::UTCDelta, utcDelta)
        .String(Keys::SeriesEntry::Analysis, analysis)
        .Object();
}

// The chart's date range as inclusive day numbers, the same ones TSummaryPeriod holds.
std::string DatesObject(const TSummaryPeriod& period) {
    return "{\"StartDate\":" + std::to_string(period.FirstDay) +
           ",\"EndDate\":" + std::to_string(period.LastDay) + "}";
}

// The mean DFC and harmonic part of the windows of a rhythm analysis chart: 10 days sliding by a day.
std::pair<double, double> MeanRhythm(TActivityDataList& list, int identity, int channel,
                                     const TSummaryPeriod& period, double utcDelta) {
    TStatisticalChart chart("Rhythm");
    chart.Datasets = &list;
    // The windows start on the recording's first day; the two series are given DFC first and
    // harmonic part second, which is why Series[0] and Series[1] are read in that order below.
    const std::string grouping = "{\"Type\":\"Date\",\"Start\":" + std::to_string(period.FirstDay) +
                                 ",\"Step\":\"10d\",\"Overlap\":true}";
    try {
        chart.ApplySettings("{\"Data\":{\"Grouping\":" + grouping + ",\"Dates\":" + DatesObject(period) +
                            ",\"Series\":[" + SeriesEntry(identity, channel, utcDelta, "dfc") + "," +
                            SeriesEntry(identity, channel, utcDelta, "harm") + "]}}");
    } catch (const TChartSettingsError&) {
        // Settings the chart refuses leave it without series: no means.
    }
    // Any other series count, including none after refused settings, gives NaN for both means.
    if (chart.Series.size() != 2) {
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }
    return {MeanOfPoints(*chart.Series[0]), MeanOfPoints(*chart.Series[1])};
}

// The mean daily diurnality index of a time budget chart whose day runs from sunrise to sunset.
double MeanDiurnality(TActivityDataList& list, int identity, int channel, const TSummaryPeriod& period,
                      const TSummaryPlace& place) {
    // The sun-bounded day needs a place, so without one no chart is built.
    if (!place.HasLocation()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    TTimeBudgetChart chart;
    chart.Datasets = &list;
    // The same series entry as SeriesEntry, plus the latitude and longitude the time budget needs
    // for sunrise and sunset.
    const std::string entry = TSettingsFragment()
                                  .Number(Keys::SeriesEntry::Dataset, identity)
                                  .Number(Keys::SeriesEntry::Channel, channel)
                                  .Number(Keys::SeriesEntry::UTCDelta, place.UTCDelta)
                                  .String(Keys::SeriesEntry::Analysis, "duid")
                                  .Number(Keys::SeriesEntry::Latitude, place.Latitude)
                                  .Number(Keys::SeriesEntry::Longitude, place.Longitude)
                                  .Object();
    try {
        chart.ApplySettings("{\"Data\":{\"Dates\":" + DatesObject(period) + ",\"Series\":[" + entry + "]}}");
    } catch (const TChartSettingsError&) {
        // A place outside the keys' ranges: no index.
    }
    return chart.Series.size() == 1 ? MeanOfPoints(*chart.Series[0])
                                    : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::string> PeriodogramCells(const TActivitySampleArray& samples, int channel, int interval,
                                          TPeriodogramMethod method) {
    TPeriodogramSettings settings;
    settings.Method = method;
    // Default periodogram settings apart from the method, so both methods are computed under the
    // same remaining settings.
    const TPeriodogramResult result = ComputePeriodogram(samples, channel, interval, settings);
    const bool found = std::isfinite(result.Peak.Period);
    // Three cells: peak period, its p value, and significance. When no peak period was found, the
    // significance is "NaN" rather than "FALSE".
    return {NumberText(result.Peak.Period), NumberText(result.Peak.P),
            found ? (result.Peak.Significant ? "TRUE" : "FALSE") : "NaN"};
}

} // namespace

TRecordingDays RecordingDays(const TActivityData& dataset, double utcDelta) {
    // The UTC correction in days: with +2 hours, a first sample at 22:30 UTC falls at 00:30 local
    // time and counts on the next local day.
    const double shift = utcDelta / 24;
    // The start of the last sample's interval, with the interval converted from seconds to days.
    // It is never earlier than the first time, so Last is never below First, even for a recording
    // shorter than one interval.
    const double lastStart = std::max(dataset.LastTime - dataset.Interval / SecondsPerDay, dataset.FirstTime);
    return {static_cast<int>(std::floor(dataset.FirstTime + shift - SettingsDayBase)),
            static_cast<int>(std::floor(lastStart + shift - SettingsDayBase))};
}

const std::vector<std::string>& SummaryColumns() {
    // Built once on first use. Its order is the order of the cells in SummaryRows.
    static const std::vector<std::string> columns = {"recording",
                                                     "channel",
                                                     "first_day",
                                                     "last_day",
                                                     "days",
                                                     "samples",
                                                     "missing_share",
                                                     "cosinor_p",
                                                     "mesor",
                                                     "mesor_low",
                                                     "mesor_high",
                                                     "amplitude",
                                                     "amplitude_low",
                                                     "amplitude_high",
                                                     "acrophase",
                                                     "acrophase_early",
                                                     "acrophase_late",
                                                     "IS",
                                                     "IV",
                                                     "RA",
                                                     "L5",
                                                     "L5_start",
                                                     "M10",
                                                     "M10_start",
                                                     "chisq_period_h",
                                                     "chisq_p",
                                                     "chisq_significant",
                                                     "ls_period_h",
                                                     "ls_p",
                                                     "ls_significant",
                                                     "DFC_mean",
                                                     "harmonic_part_mean",
                                                     "diurnality_index"};
    return columns;
}

std::string SummaryHeader() {
    std::string text;
    for (const std::string& column : SummaryColumns()) {
        // A tab goes before every name but the first.
        text += (text.empty() ? "" : "\t") + column;
    }
    return text + "\r\n";
}

std::string SummaryRows(const std::string& recording, TActivityDataList& list, TActivityData& dataset,
                        const std::vector<int>& channels, const TSummaryPlace& place) {
    const TSummaryPeriod period = PeriodOf(dataset, place.UTCDelta);
    // The identity the chart series entries use to find this dataset in the list.
    const int identity = list.IdentityOf(&dataset);
    // As the cosinor chart extracts a series' period.
    TActivitySampleArray samples;
    dataset.ExtractSamples(samples, 0, period.Start(),
                           period.End() - (dataset.Interval / 2 - 1) / SecondsPerDay, place.UTCDelta);
    // Samples grouped by their phase in an 86400-second cycle, one group per channel; the cosinor
    // fit below reads the group of each channel.
    const TChannelPhaseGroups groups = GroupSamplesByPhase(samples, 0, 86400);
    // One analyzer serves every channel; Analyze is called again for each one before its metrics
    // are read.
    TRestActivityAnalyzer restActivity;
    std::string rows;
    for (const int channel : channels) {
        // The day count is inclusive: days 100 to 109 give 10. The last-day cell is End() - 1, the
        // start of the last day.
        std::vector<std::string> cells = {recording,
                                          ChannelShortNames[dataset.Mode * ChannelCount + channel],
                                          DateText(period.Start()),
                                          DateText(period.End() - 1),
                                          std::to_string(period.LastDay - period.FirstDay + 1),
                                          std::to_string(dataset.SampleCount()),
                                          NumberText(MissingShare(dataset))};
        TCosinorResult cosinor;
        // Filled with NaN so that a channel without grouped samples still gives its ten cosinor
        // cells, all "NaN".
        cosinor.fill(std::numeric_limits<double>::quiet_NaN());
        if (!groups[channel].empty()) {
            cosinor = CosinorFit(groups[channel], 0.05, 2 * std::numbers::pi);
        }
        // The chart's log gives no amplitude limits where the acrophase has none.
        const bool limits = std::isfinite(cosinor[CosinorAcrophaseEarly]);
        const double noLimit = std::numeric_limits<double>::quiet_NaN();
        // Same order as the columns cosinor_p through acrophase_late.
        for (const std::string& cell :
             {NumberText(cosinor[CosinorP]), NumberText(cosinor[CosinorMesor]),
              NumberText(cosinor[CosinorMesorLow]), NumberText(cosinor[CosinorMesorHigh]),
              NumberText(cosinor[CosinorAmplitude]),
              NumberText(limits ? cosinor[CosinorAmplitudeLow] : noLimit),
              NumberText(limits ? cosinor[CosinorAmplitudeHigh] : noLimit),
              AcrophaseClock(cosinor[CosinorAcrophase]), AcrophaseClock(cosinor[CosinorAcrophaseEarly]),
              AcrophaseClock(cosinor[CosinorAcrophaseLate])}) {
            cells.push_back(cell);
        }
        // The UTC correction is rounded to whole seconds (1.25 hours gives 4500). The bounds run
        // in seconds from the first day's start to the start of the day after the last: days 100
        // to 109 give 8640000 to 9504000.
        restActivity.Analyze(dataset.Samples, channel, dataset.Interval, std::llround(place.UTCDelta * 3600),
                             period.FirstDay * 86400LL, (period.LastDay + 1) * 86400LL);
        const TRestActivityMetrics& metrics = restActivity.Metrics();
        for (const std::string& cell :
             {NumberText(metrics.IS), NumberText(metrics.IV), NumberText(metrics.RA), NumberText(metrics.L5),
              ClockOfSeconds(metrics.L5Start), NumberText(metrics.M10), ClockOfSeconds(metrics.M10Start)}) {
            cells.push_back(cell);
        }
        for (const TPeriodogramMethod method :
             {TPeriodogramMethod::ChiSquare, TPeriodogramMethod::LombScargle}) {
            for (std::string& cell : PeriodogramCells(samples, channel, dataset.Interval, method)) {
                cells.push_back(std::move(cell));
            }
        }
        // Each chart mean builds its own chart from the list, so it is computed again for every
        // channel.
        const auto [dfc, harmonicPart] = MeanRhythm(list, identity, channel, period, place.UTCDelta);
        cells.push_back(NumberText(dfc));
        cells.push_back(NumberText(harmonicPart));
        cells.push_back(NumberText(MeanDiurnality(list, identity, channel, period, place)));
        std::string row;
        for (const std::string& cell : cells) {
            row += (row.empty() ? "" : "\t") + cell;
        }
        // Every row ends with CR LF, like the header.
        rows += row + "\r\n";
    }
    return rows;
}
