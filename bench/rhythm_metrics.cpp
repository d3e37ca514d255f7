// The rest–activity metrics (IS, IV, L5, M10, RA, all five from one analysis) of a generated year of 300-s
// data (2011):
// - over the whole year; goal under 5 ms;
// - over each of its 356 windows of 10 days sliding by one day; goal under 100 ms;
// - as a rhythm chart with one series per metric, points, log and summaries included (five times the
//   windows), for scale.

#include "BenchRecordings.h"
#include "analysis/Binning.h"
#include "analysis/RestActivity.h"
#include "charts/ChrStatistical.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 2011-01-01 and 2012-01-01 in seconds since 2000.
constexpr std::int64_t YearStart = std::int64_t{4018} * 86400;
constexpr std::int64_t YearEnd = std::int64_t{4383} * 86400;

void WholeYear(benchmark::State& state) {
    TActivityData* data = BenchRecording(false);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed (build the lumeroc-cli target first)");
        return;
    }
    TRestActivityAnalyzer analyzer;
    for (auto _ : state) {
        analyzer.Analyze(data->Samples, 0, data->Interval, 0, YearStart, YearEnd);
        benchmark::DoNotOptimize(analyzer.Metrics().RA);
    }
    state.counters["hours used"] = analyzer.Metrics().BinsUsed;
}
BENCHMARK(WholeYear)->Unit(benchmark::kMillisecond);

void SlidingTenDayWindows(benchmark::State& state) {
    TActivityData* data = BenchRecording(false);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed (build the lumeroc-cli target first)");
        return;
    }
    const std::vector<TDateWindow> windows =
        DateWindows(MakeGrouping(GroupingDate, 4018, "10d", true), YearStart, YearEnd);
    TRestActivityAnalyzer analyzer;
    for (auto _ : state) {
        double sum = 0;
        for (const TDateWindow& window : windows) {
            analyzer.Analyze(data->Samples, 0, data->Interval, 0, window.Start, window.End);
            sum += analyzer.Metrics().IS + analyzer.Metrics().RA;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["windows"] = static_cast<double>(windows.size());
}
BENCHMARK(SlidingTenDayWindows)->Unit(benchmark::kMillisecond);

void RhythmChartOfAllFive(benchmark::State& state) {
    TActivityData* data = BenchRecording(false);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed (build the lumeroc-cli target first)");
        return;
    }
    std::string series;
    for (const char* analysis : {"is", "iv", "ra", "l5", "m10"}) {
        series += std::string(series.empty() ? "" : ",") + R"({"Dataset":)" +
                  std::to_string(BenchDatasets().IdentityOf(data)) + R"(,"Channel":0,"Analysis":")" +
                  analysis + "\"}";
    }
    TStatisticalChart chart("Rhythm");
    chart.Datasets = &BenchDatasets();
    chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
                        R"("Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[)" +
                        series + "]}");
    for (auto _ : state) {
        chart.Log.Clear();
        for (const auto& each : chart.Series) {
            chart.BuildSeriesPoints(*each);
        }
        benchmark::DoNotOptimize(chart.Series.back()->Points.back().Value);
    }
}
BENCHMARK(RhythmChartOfAllFive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
