// Saving and opening a workspace that holds a 5-million-sample dataset and an actogram, each compared
// with zlib deflating the same "index.dat" bytes once (the goal: within 2 × that).

#include "app/MainForm.h"
#include "charts/ChrActogram.h"
#include "data/ADFFormat.h"
#include "data/ActivityData.h"
#include "platform/ScriptedDialogs.h"
#include "workspace/WorkspaceArchive.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// At 64 s per record, 5 million records span about ten years.
constexpr std::uint32_t RecordCount = 5'000'000;

// Mode 3 (64 s), activity values as a collar gives them: long quiet runs and busy spells.
std::vector<std::uint8_t> MakeImage() {
    // Reserves exactly the header plus all records, so appending never reallocates.
    std::vector<std::uint8_t> bytes = EncodeADFHeader({.Collar = 1, .ModeCode = 3});
    bytes.reserve(ADFHeaderSize + std::size_t{RecordCount} * ADFRecordSize);
    std::uint32_t random = 12345;
    for (std::uint32_t k = 0; k < RecordCount; ++k) {
        random = random * 1664525u + 1013904223u;
        // Every third block of 600 records is a busy spell; the rest are quiet.
        const bool active = (k / 600) % 3 == 0;
        // Busy records draw 0 to 127 from the top seven bits, and quiet ones draw 0 to 3 from the
        // top two.
        const auto activity = static_cast<std::uint8_t>(active ? random >> 25 : (random >> 30));
        // Record k takes the activity, a second value of half the activity plus 0 to 7, and a
        // third of 110 plus 0 to 7.
        AppendADFRecord(bytes, k, activity, static_cast<std::uint8_t>(activity / 2 + (random >> 29)),
                        static_cast<std::uint8_t>(110 + (random >> 29)));
    }
    return bytes;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Built once. It loads the image as the form's only dataset, adds an actogram over days 100 to
// 130, and saves the workspace to Path. It then keeps the archive's index bytes in Index for the
// deflate baseline.
struct TBenchWorkspace {
    TBenchWorkspace() {
        const std::vector<std::uint8_t> image = MakeImage();
        TByteStream stream{image};
        TActivityDataList& datasets = Form.Datasets();
        datasets.LoadStream(stream, "ID000001\r\nCollar 1\r\n\r\nMode 3\r\n", "{}", image.size());
        auto chart = std::make_unique<TActogram>();
        // The chart is adopted before its settings are applied, and only then does ownership move
        // to the form.
        Form.Workspace().Adopt(*chart);
        chart->ApplySettings("{\"Data.Dataset\":" + std::to_string(datasets.IdentityOf(&datasets[0])) +
                             ",\"Data.Channel\":0,\"Data.StartDate\":100,\"Data.EndDate\":130}");
        Form.AddChart(std::move(chart));
        // The queued name answers the scripted save-file dialog, since SaveWorkspace is called
        // here with an empty name.
        Dialogs.SaveFileNames.push_back(Path);
        if (!Form.SaveWorkspace("")) {
            std::fprintf(stderr, "the benchmark workspace was not saved\n");
            std::exit(1);
        }
        ReadWorkspaceArchive(Path, Index);
    }
    ~TBenchWorkspace() { std::filesystem::remove(Path); }

    // Declared before Form, so the scripted dialogs exist for the form's whole life and outlive
    // it.
    TScopedScriptedDialogs Dialogs;
    TMainForm Form;
    // A member initializer, so Path is set before the constructor body queues it.
    const std::string Path =
        (std::filesystem::temp_directory_path() / ("lumeroc-bench-" + std::to_string(::getpid()) + ".lmr"))
            .string();
    std::vector<std::uint8_t> Index;
};

// A function-local static: it is built on first use and its destructor removes the file at exit.
TBenchWorkspace& Workspace() {
    static TBenchWorkspace workspace;
    return workspace;
}

// The best of a few runs of zlib deflating "index.dat" at its default level.
double DeflateSeconds() {
    // The best of three deflates at the default level, computed and printed once.
    static const double seconds = [] {
        const std::vector<std::uint8_t>& index = Workspace().Index;
        std::vector<Bytef> out(compressBound(index.size()));
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            uLongf size = out.size();
            const auto start = std::chrono::steady_clock::now();
            compress2(out.data(), &size, index.data(), index.size(), Z_DEFAULT_COMPRESSION);
            best = std::min(best, Seconds(start));
        }
        std::printf("zlib deflate of the %zu bytes of index.dat: %.1f ms\n", index.size(), best * 1e3);
        return best;
    }();
    return seconds;
}

// Times each call by hand for manual time. x_deflate is the mean call time over the baseline: for
// example, 30 ms against 15 ms gives 2.
template <typename Operation> void TimeAgainstDeflate(benchmark::State& state, Operation operation) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["deflate_ms"] = DeflateSeconds() * 1e3;
    state.counters["x_deflate"] = total / static_cast<double>(state.iterations()) / DeflateSeconds();
}

// The baseline timed through the same harness, so its x_deflate should be near 1.
void BM_Deflate(benchmark::State& state) {
    TimeAgainstDeflate(state, [] {
        const std::vector<std::uint8_t>& index = Workspace().Index;
        std::vector<Bytef> out(compressBound(index.size()));
        uLongf size = out.size();
        compress2(out.data(), &size, index.data(), index.size(), Z_DEFAULT_COMPRESSION);
    });
}

void BM_SaveWorkspace(benchmark::State& state) {
    TimeAgainstDeflate(state, [] {
        // Saves over the same file on every iteration, and any failure ends the program.
        if (!Workspace().Form.SaveWorkspace(Workspace().Path)) {
            std::exit(1);
        }
    });
}

void BM_OpenWorkspace(benchmark::State& state) {
    TimeAgainstDeflate(state, [] {
        // Each open starts from an unmodified form, as after a save.
        Workspace().Form.SetModified(false);
        if (!Workspace().Form.OpenWorkspace(Workspace().Path)) {
            std::exit(1);
        }
    });
}

} // namespace

// Three fixed iterations each, timed only by SetIterationTime.
BENCHMARK(BM_Deflate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SaveWorkspace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenWorkspace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the workspace and takes the baseline before any benchmark runs, so neither falls
    // inside a timed iteration.
    DeflateSeconds();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
