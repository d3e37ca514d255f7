// Cosinor fits of three series (the three channels) over ten years of 64-s samples (4.9 million each) with
// a 24-hour period, from a dataset in memory: one extraction, one grouping of all channels by the offset
// within the period, and the three fits. The fit of one series' samples one by one (a cosine and sine per
// sample) is the reference.
// Goal: the three series in under 50 ms.

#include "analysis/Cosinor.h"
#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr std::int64_t Interval = 64;
constexpr std::int64_t Period = 86400;
constexpr int Days = 3652;

const TActivityData& TenYears() {
    static TActivityData data;
    if (data.Samples.empty()) {
        data.Interval = Interval;
        const std::int64_t first = std::llround((EncodeDate(2010, 1, 1) - 36526) * 86400);
        for (std::int64_t time = first + Interval; time <= first + Days * Period; time += Interval) {
            const double phase = 2 * std::numbers::pi * static_cast<double>(time % Period) / Period;
            TActivitySample sample;
            sample.Time = static_cast<std::int32_t>(time);
            sample.Channel1 = static_cast<std::int16_t>(60 + 40 * std::cos(phase) + time * 7919 % 50);
            sample.Channel2 = static_cast<std::int16_t>(0.65 * sample.Channel1 + time * 104729 % 20);
            sample.Temperature = static_cast<std::int16_t>(8 + 5 * std::cos(phase - 1));
            data.Samples.push_back(sample);
        }
    }
    return data;
}

void BM_CosinorThreeSeriesTenYears(benchmark::State& state) {
    const TActivityData& data = TenYears();
    TActivitySampleArray samples;
    for (auto _ : state) {
        double sum = 0;
        data.ExtractSamples(samples, 0, EncodeDate(2010, 1, 1), EncodeDate(2010, 1, 1) + Days - 1.0 / 2700,
                            0);
        const TChannelPhaseGroups groups = GroupSamplesByPhase(samples, 0, Period);
        for (int channel = 0; channel < 3; ++channel) {
            sum += CosinorFit(groups[channel], 0.05, 2 * std::numbers::pi)[CosinorAmplitude];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CosinorThreeSeriesTenYears)->Unit(benchmark::kMillisecond);

void BM_CosinorOneSeriesSampleBySample(benchmark::State& state) {
    const TActivityData& data = TenYears();
    std::vector<double> phases;
    std::vector<double> values;
    for (const TActivitySample& sample : data.Samples) {
        phases.push_back(CosinorPhase(sample.Time, 0, Period));
        values.push_back(sample.Channel1);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CosinorFit(phases, values, 0.05, 2 * std::numbers::pi));
    }
}
BENCHMARK(BM_CosinorOneSeriesSampleBySample)->Unit(benchmark::kMillisecond);

// The two passes over the samples that dominate a series: extraction from the dataset and grouping.
void BM_ExtractTenYears(benchmark::State& state) {
    const TActivityData& data = TenYears();
    TActivitySampleArray samples;
    for (auto _ : state) {
        data.ExtractSamples(samples, 0, EncodeDate(2010, 1, 1), EncodeDate(2010, 1, 1) + Days - 1.0 / 2700,
                            0);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_ExtractTenYears)->Unit(benchmark::kMillisecond);

void BM_GroupTenYears(benchmark::State& state) {
    const TActivityData& data = TenYears();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GroupSamplesByPhase(data.Samples, 0, Period));
    }
}
BENCHMARK(BM_GroupTenYears)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
