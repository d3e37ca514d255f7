// The time budget of a year of 300-s data (105 120 samples) with day and night bounded by sunrise and sunset
// (51.3° N 9.5° E), peaks and breaks of at least 15 minutes. The chart's log rows and drawing are separate.
// Goal: under 50 ms.

#include "analysis/TimeBudget.h"
#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

void BM_SunBoundedYear(benchmark::State& state) {
    TActivityData data;
    data.Interval = 300;
    const double start = EncodeDate(2011, 1, 1);
    const std::int64_t first = std::llround((start - 36526) * 86400);
    std::mt19937 random(1);
    bool active = false;
    for (std::int64_t time = first + 300; time <= first + 365 * 86400LL; time += 300) {
        // Bouts of about half an hour.
        if (random() % 6 == 0) {
            active = !active;
        }
        TActivitySample sample;
        sample.Time = static_cast<std::int32_t>(time);
        sample.Channel1 = static_cast<std::int16_t>(active ? 40 + random() % 120 : random() % 5);
        data.Samples.push_back(sample);
    }
    TTimeBudgetAnalyzer analyzer;
    analyzer.Dataset = &data;
    analyzer.StartDate = start;
    analyzer.EndDate = start + 365;
    analyzer.Latitude = 51.3;
    analyzer.Longitude = 9.5;
    analyzer.MinLength = 900;
    analyzer.SetIntervals("R,S");
    analyzer.SetThreshold(1, 100);
    for (auto _ : state) {
        analyzer.ComputeBudget();
        benchmark::DoNotOptimize(analyzer.Diurnality(100));
    }
}
BENCHMARK(BM_SunBoundedYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
