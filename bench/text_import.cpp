// Reading ten years of 1-minute activity data from a CSV file (5.3 million rows, about 150 MB), compared
// in the same run with reading the same bytes and counting their lines (the goals: under 1.5 s, and
// under 10 × the count).

#include "data/DateTimeFormats.h"
#include "data/TextRecording.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Ten years of minutes from 2010-01-01.
constexpr std::int64_t RowCount = 5'259'600;
// The read size per piece, 4 MiB.
constexpr std::size_t PieceSize = 4 << 20;

// Writes the CSV once per process, on first use, to a file named by process id; main removes it at
// the end.
const std::string& RecordingFile() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("lumeroc-bench-" + std::to_string(::getpid()) + ".csv"))
                                     .string();
        std::ofstream stream(file, std::ios::binary);
        stream << "timestamp,activity-x,activity-y,temperature\n";
        std::uint32_t random = 12345;
        char line[64];
        TDateTimeParts date;
        for (std::int64_t k = 0; k < RowCount; ++k) {
            // A linear congruential step. Its middle and top bits feed the columns below, and the
            // seed keeps every run's file the same.
            random = random * 1664525u + 1013904223u;
            // The date is decoded once per 1440 rows, i.e. once a day; the minute of the day gives
            // the clock time.
            if (k % 1440 == 0) {
                date = DecodeDateTime(EncodeDate(2010, 1, 1) + static_cast<double>(k / 1440));
            }
            const int minuteOfDay = static_cast<int>(k % 1440);
            // Column values: x from 0 to 255, y from 0 to 99, and temperature 10 plus the top four
            // bits, from 10 to 25.
            const int length =
                std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:00,%u,%u,%u\n", date.Year,
                              date.Month, date.Day, minuteOfDay / 60, minuteOfDay % 60, (random >> 8) % 256,
                              (random >> 16) % 100, 10 + (random >> 28));
            stream.write(line, length);
        }
        return file;
    }();
    return path;
}

std::uintmax_t FileSize() {
    return std::filesystem::file_size(RecordingFile());
}

// Reads the file in pieces as the reader does and counts its line breaks.
std::int64_t CountLines() {
    // The last short read ends the loop but still counts its gcount bytes.
    std::ifstream file(RecordingFile(), std::ios::binary);
    // The buffer is left uninitialised, since only the gcount bytes actually read are scanned.
    const auto piece = std::make_unique_for_overwrite<char[]>(PieceSize);
    std::int64_t lines = 0;
    while (file) {
        file.read(piece.get(), PieceSize);
        lines += std::count(piece.get(), piece.get() + file.gcount(), '\n');
    }
    return lines;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of several counts, taken in the same run as the reads it is compared with.
double CountSeconds() {
    // Computed on the first call only, as the best of 10 counts, and printed once, so both
    // counters below share one baseline.
    static const double seconds = [] {
        double best = 1e9;
        for (int run = 0; run < 10; ++run) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(CountLines());
            best = std::min(best, Seconds(start));
        }
        std::printf("Reading the %ju bytes and counting their lines: %.1f ms\n", FileSize(), best * 1e3);
        return best;
    }();
    return seconds;
}

void BM_CountLines(benchmark::State& state) {
    // Makes the file before timing so that writing it never falls inside an iteration.
    RecordingFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountLines());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize()));
}

// Times reading the file into datasets, not freeing them.
void BM_ReadTextRecording(benchmark::State& state) {
    RecordingFile();
    double total = 0;
    std::int64_t samples = 0;
    for (auto _ : state) {
        // Construction happens before the timer starts, and the recording is destroyed after the
        // time is taken, so only the read is measured.
        TTextRecording recording;
        TTextImportError error;
        const auto start = std::chrono::steady_clock::now();
        const bool read = ReadTextRecordingFile(RecordingFile(), {}, recording, error);
        const double seconds = Seconds(start);
        if (!read) {
            std::fprintf(stderr, "the benchmark file was refused: %s\n", error.Message.c_str());
            std::exit(1);
        }
        // Reports the sample count of the first dataset from the last read.
        samples = recording.Datasets[0].Data->SampleCount();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["count_ms"] = CountSeconds() * 1e3;
    // The mean read time over the baseline: for example, 1.2 s against a 0.2-s count gives 6.
    state.counters["x_count"] = total / static_cast<double>(state.iterations()) / CountSeconds();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize()));
}

} // namespace

BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);
// With manual time, only the spans passed to SetIterationTime count.
BENCHMARK(BM_ReadTextRecording)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Calling RecordingFile here makes the file if no benchmark did, then removes it.
    std::filesystem::remove(RecordingFile());
    return 0;
}
