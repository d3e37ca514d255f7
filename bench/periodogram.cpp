// Periodograms of a year of 300-s data (105,120 samples) with a 24.5-hour rhythm: chi-square on 5-minute
// bins over 16 to 32 hours (193 trial periods), Lomb–Scargle on the samples themselves over the same range
// (1,369 frequencies), and the chi-square peak of every 10-day window sliding by one day (356 windows): from
// the analysis alone, and through the rhythm chart's "period,chi2" series, which extracts each window's
// samples and writes its log row as well.
// Goals: chi-square under 10 ms, Lomb–Scargle under 200 ms, the windows (through the chart) under 300 ms.

#include "analysis/PeriodogramSettings.h"
#include "charts/ChrStatistical.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// The year as a loaded dataset of its own list, for the chart.
TActivityDataList& YearDatasets() {
    static TActivityDataList datasets;
    if (datasets.Count() == 0) {
        auto dataset = std::make_unique<TActivityData>();
        dataset->Samples = Year();
        dataset->Interval = Interval;
        dataset->Mode = 1;
        dataset->FirstTime = SampleDateTime(dataset->Samples.front().Time - Interval);
        dataset->LastTime = SampleDateTime(dataset->Samples.back().Time);
        dataset->BuildSegments(60);
        dataset->SetTitle("year.adf");
        dataset->State = TDatasetState::Loaded;
        datasets.Add(std::move(dataset), "{\"ADF\":{\"ID\":\"year\",\"Filename\":\"year.adf\"}}");
    }
    return datasets;
}

void BM_PeriodChi2YearOfWindowsThroughTheChart(benchmark::State& state) {
    TActivityDataList& datasets = YearDatasets();
    TStatisticalChart chart("Rhythm");
    chart.Datasets = &datasets;
    chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
                        R"("Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[{"Dataset":)" +
                        std::to_string(datasets.IdentityOf(&datasets[0])) +
                        R"(,"Channel":0,"Analysis":"period,chi2"}]})");
    std::size_t points = 0;
    for (auto _ : state) {
        chart.Log.Clear();
        chart.BuildSeriesPoints(*chart.Series[0]);
        points += chart.Series[0]->Points.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["windows"] = static_cast<double>(points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PeriodChi2YearOfWindowsThroughTheChart)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
