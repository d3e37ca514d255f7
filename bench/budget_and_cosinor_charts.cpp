// The points and logs of the time budget and cosinor charts (the drawing is separate): a time budget with
// day and night bounded by sunrise and sunset over a year of 300-s data, and a cosinor chart of three
// series (the three channels) over ten years of 64-s data with a 24-hour period.
// Goals: each under 50 ms.

#include "BenchRecordings.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrTimeBudget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Entry(const TActivityData& data, int channel, const std::string& more) {
    return R"({"Dataset":)" + std::to_string(BenchDatasets().IdentityOf(&data)) + R"(,"Channel":)" +
           std::to_string(channel) + more + "}";
}

void BM_TimeBudgetYearSunBounded(benchmark::State& state) {
    const TActivityData* data = BenchRecording(false);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed");
        return;
    }
    const std::string settings =
        R"({"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[)" +
        Entry(*data, 0, R"(,"Analysis":"actt,1,h","Latitude":51.3,"Longitude":9.5,"MinLength":900)") + "]}";
    for (auto _ : state) {
        TTimeBudgetChart chart;
        chart.Datasets = &BenchDatasets();
        chart.ApplySettings(settings);
        benchmark::DoNotOptimize(chart.Log.SectionCount());
    }
}
BENCHMARK(BM_TimeBudgetYearSunBounded)->Unit(benchmark::kMillisecond);

void BM_CosinorThreeSeriesTenYears(benchmark::State& state) {
    const TActivityData* data = BenchRecording(true);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed");
        return;
    }
    const std::string settings = R"({"Data.Dates":{"StartDate":3653,"EndDate":7304},"Data.Series":[)" +
                                 Entry(*data, 0, "") + "," + Entry(*data, 1, "") + "," + Entry(*data, 2, "") +
                                 "]}";
    for (auto _ : state) {
        TCosinorChart chart;
        chart.Datasets = &BenchDatasets();
        chart.ApplySettings(settings);
        benchmark::DoNotOptimize(chart.Series.size());
    }
}
BENCHMARK(BM_CosinorThreeSeriesTenYears)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
