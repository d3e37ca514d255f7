// Rhythm analysis of 10-day windows of 300-s data (2880 samples, 480 bins, 240 harmonics): one window by the
// literal autocorrelation and cosine sum as the reference, one window by the analyzer, and a year of
// windows sliding by one day (356 windows) with the bins computed once and sliced.
// Goal: the year of windows in under 50 ms (the literal method needs about half a second).

#include "analysis/RhythmAnalysis.h"
#include "support/LiteralSpectrum.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int Interval = 300;
constexpr int SamplesPerDay = 86400 / Interval;
constexpr int WindowDays = 10;
constexpr int BinsPerDay = 86400 / RhythmBinSeconds;

// Activity with a daily rhythm and bouts: deterministic, so that every run analyses the same spectra.
std::vector<double> Year() {
    std::mt19937 random(1);
    std::vector<double> values(365 * SamplesPerDay);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double phase = 2 * std::numbers::pi * static_cast<double>(k % SamplesPerDay) / SamplesPerDay;
        const double propensity = 0.4 + 0.3 * std::cos(phase) + 0.2 * std::cos(2 * phase);
        values[k] =
            static_cast<double>(random() % 1000) / 1000 < propensity ? 40 + random() % 120 : random() % 5;
    }
    return values;
}

void BM_LiteralSpectrumOneWindow(benchmark::State& state) {
    const std::vector<double> values = Year();
    const std::vector<double> bins =
        SumIntoBins(std::span(values).first(WindowDays * SamplesPerDay), Interval);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiteralSpectrumPowers(bins));
    }
}
BENCHMARK(BM_LiteralSpectrumOneWindow)->Unit(benchmark::kMillisecond);

void BM_AnalyzeOneWindow(benchmark::State& state) {
    const std::vector<double> values = Year();
    TActivityAnalyzer analyzer;
    for (auto _ : state) {
        analyzer.Analyze(std::span(values).first(WindowDays * SamplesPerDay), Interval);
        benchmark::DoNotOptimize(analyzer.DFC());
    }
}
BENCHMARK(BM_AnalyzeOneWindow)->Unit(benchmark::kMillisecond);

void BM_YearOfSlidingWindows(benchmark::State& state) {
    const std::vector<double> values = Year();
    TActivityAnalyzer analyzer;
    const int windows = 365 - WindowDays + 1;
    for (auto _ : state) {
        const std::vector<double> bins = SumIntoBins(values, Interval);
        double sum = 0;
        for (int day = 0; day < windows; ++day) {
            analyzer.AnalyzeBins(std::span(bins).subspan(day * BinsPerDay, WindowDays * BinsPerDay));
            sum += analyzer.DFC();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["windows"] = windows;
}
BENCHMARK(BM_YearOfSlidingWindows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
