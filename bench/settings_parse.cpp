// Settings text with one object of 10,000, 40,000 and 200,000 members (a hostile `--settings`, template or
// default.cfg): parsing it and merging it into a tree. The goal: well under a second each at 200,000, where
// member lookup by scanning took 1.8 s at 10,000, 22 s at 40,000 and minutes beyond.

#include "settings/SettingsManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ManyMembers(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += "\"member" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    text.back() = '}';
    return text;
}

void ParseManyMembers(benchmark::State& state) {
    const std::string text = ManyMembers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TSettings settings;
        benchmark::DoNotOptimize(settings.LoadFromText(text));
    }
}
BENCHMARK(ParseManyMembers)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

void MergeManyMembers(benchmark::State& state) {
    const std::string text = ManyMembers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TSettingsHandle handle(text);
        benchmark::DoNotOptimize(handle.Count());
    }
}
BENCHMARK(MergeManyMembers)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
