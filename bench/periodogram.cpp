// Periodograms of a year of 300-s data (105,120 samples) with a 24.5-hour rhythm: chi-square on 5-minute
// bins over 16 to 32 hours (193 trial periods), Lomb–Scargle on the samples themselves over the same range
// (1,369 frequencies), and the chi-square peak of every 10-day window sliding by one day (356 windows), as
// the period-over-time analysis takes them.
// Goals: chi-square under 10 ms, Lomb–Scargle under 200 ms, the windows under 300 ms.

#include "analysis/PeriodogramSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr int Interval = 300;
constexpr int SamplesPerDay = 86400 / Interval;
constexpr int WindowDays = 10;
// 2011-01-01 00:00 in seconds since 2000-01-01.
constexpr std::int32_t January2011 = 4018 * 86400;

// Activity with a free-running rhythm and bouts: deterministic, so that every run does the same work.
const TActivitySampleArray& Year() {
    static const TActivitySampleArray samples = [] {
        std::mt19937 random(1);
        TActivitySampleArray year;
        for (int k = 1; k <= 365 * SamplesPerDay; ++k) {
            const double hours = k * Interval / 3600.0;
            const double propensity = 0.4 + 0.35 * std::cos(2 * std::numbers::pi * hours / 24.5);
            const bool active = static_cast<double>(random() % 1000) / 1000 < propensity;
            const auto value = static_cast<std::int16_t>(active ? 40 + random() % 120 : random() % 5);
            year.push_back({January2011 + k * Interval, value, 0, 0});
        }
        return year;
    }();
    return samples;
}

void BM_ChiSquareYear(benchmark::State& state) {
    const TActivitySampleArray& year = Year();
    const TPeriodogramSettings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputePeriodogram(year, 0, Interval, settings));
    }
}
BENCHMARK(BM_ChiSquareYear)->Unit(benchmark::kMillisecond);

void BM_LombScargleYear(benchmark::State& state) {
    const TActivitySampleArray& year = Year();
    TPeriodogramSettings settings;
    settings.Method = TPeriodogramMethod::LombScargle;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputePeriodogram(year, 0, Interval, settings));
    }
}
BENCHMARK(BM_LombScargleYear)->Unit(benchmark::kMillisecond);

void BM_ChiSquareYearOfSlidingWindows(benchmark::State& state) {
    const TActivitySampleArray& year = Year();
    const TPeriodogramSettings settings;
    const int windows = 365 - WindowDays + 1;
    TActivitySampleArray window;
    for (auto _ : state) {
        for (int day = 0; day < windows; ++day) {
            const auto first = year.begin() + day * SamplesPerDay;
            window.assign(first, first + WindowDays * SamplesPerDay);
            benchmark::DoNotOptimize(
                SignificantPeakPeriod(ComputePeriodogram(window, 0, Interval, settings)));
        }
    }
}
BENCHMARK(BM_ChiSquareYearOfSlidingWindows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
