// Building the points (and the log) of statistical chart series from generated recordings:
// - a rhythm series over a year of 300-s data, 10-day windows sliding by one day (356 windows), DFC;
// - a time-of-day chart by hour over ten years of 64-s data, one mean and one median series, both with
//   confidence bounds.
// Goals: the year of rhythm windows under 50 ms, the ten years by hour under 300 ms. The literal cosine-sum
// spectrum of one window, the reference, is BM_LiteralSpectrumOneWindow of bench_rhythm_analysis.

#include "BenchRecordings.h"
#include "charts/ChrStatistical.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BuildPoints(benchmark::State& state, bool decade, const std::string& settings) {
    TActivityData* data = BenchRecording(decade);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed (build the lumeroc-cli target first)");
        return;
    }
    TStatisticalChart chart;
    chart.Datasets = &BenchDatasets();
    const std::string identity = std::to_string(BenchDatasets().IdentityOf(data));
    std::string json = settings;
    for (std::size_t at = json.find("@"); at != std::string::npos; at = json.find("@", at)) {
        json.replace(at, 1, identity);
    }
    chart.ApplySettings(json);
    std::size_t points = 0;
    for (auto _ : state) {
        chart.Log.Clear();
        for (const auto& series : chart.Series) {
            chart.BuildSeriesPoints(*series);
            points += series->Points.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}

// 2011-01-01 to 2011-12-31.
BENCHMARK_CAPTURE(BuildPoints, RhythmYear300s10DayWindows, false,
                  R"({"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
                  R"("Data.Dates":{"StartDate":4018,"EndDate":4382},)"
                  R"("Data.Series":[{"Dataset":@,"Channel":0,"Analysis":"dfc"}]})")
    ->Unit(benchmark::kMillisecond);

// 2010-01-01 to 2019-12-31.
BENCHMARK_CAPTURE(BuildPoints, TimeOfDayTenYears64sHourlyMeanAndMedian, true,
                  R"({"Data.Grouping":{"Type":"Time","Start":0,"Step":"60"},)"
                  R"("Data.Dates":{"StartDate":3653,"EndDate":7304},)"
                  R"("Data.Series":[{"Dataset":@,"Channel":0,"Analysis":"mean,alpha,0.05"},)"
                  R"({"Dataset":@,"Channel":0,"Analysis":"median,alpha,0.05"}]})")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
