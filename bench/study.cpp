// A study at scale: 200 recordings of a year of 300-s data with a design of six charts (an actogram, the
// statistical chart by date, by time of day and as rhythm analysis, a time budget and a cosinor chart), on
// two threads, against a study of one recording alone. Goal: the 200 in under 30 s on two cores, and the
// time per recording no higher than for one alone (counter per_recording_s).

#include "study/Study.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Recordings = 200;
// Removed when the program ends; empty until the files are made.
fs::path MadeFolder;

struct TStudyFiles {
    fs::path Folder;
    std::string Design;
    std::vector<std::string> Data;
    bool Ready = false;
};

bool Run(const std::string& command) {
    return std::system((command + " > /dev/null").c_str()) == 0;
}

const TStudyFiles& StudyFiles() {
    static TStudyFiles files = [] {
        TStudyFiles made;
        made.Folder = fs::temp_directory_path() / ("lumeroc-bench-study-" + std::to_string(::getpid()));
        fs::create_directories(made.Folder / "data");
        MadeFolder = made.Folder;
        // Appended piece by piece: "'" + path trips a false -Wrestrict warning of GCC 12.
        std::string cli = "'";
        cli += (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lumeroc-cli").string();
        cli += "'";
        const std::string year = (made.Folder / "year.adf").string();
        if (!Run(cli + " generate --out '" + year + "' --start 2011-01-01 --days 365 --mode 1 --seed 1")) {
            return made;
        }
        made.Design = (made.Folder / "design.lmr").string();
        const std::string add = " --adf '" + year + "' --out '" + (made.Folder / "chart.png").string() +
                                "' --add-to-workspace '" + made.Design + "' --settings ";
        const std::string dates = R"("Data.Dates":{"StartDate":4018,"EndDate":4382})";
        const std::vector<std::string> charts = {
            " render" + add + R"('{"Data.UTCDelta":1,"Data.Latitude":51.3,"Data.Longitude":9.5}')",
            " render --kind statistical" + add + "'{" + dates +
                R"(,"Data.Grouping":{"Type":"Date","Start":4018,"Step":"7d","Overlap":false},"Data.Series":[{"Analysis":"mean,alpha,0.05"}]}')",
            " render --kind statistical" + add + "'{" + dates +
                R"(,"Data.Grouping":{"Type":"Time","Start":0,"Step":"30"},"Data.Series":[{"Analysis":"mean,alpha,0.05"}]}')",
            " render --kind statistical" + add + "'{" + dates +
                R"(,"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},"Data.Series":[{"Analysis":"dfc"}]}')",
            " render --kind timebudget" + add + "'{" + dates +
                R"(,"Data.Series":[{"Analysis":"actt,1,h","Latitude":51.3,"Longitude":9.5}]}')",
            " render --kind cosinor" + add + "'{" + dates +
                R"(,"Data.Grouping":{"Step":"24h","Start":36526},"Data.Series":[{"Channel":0},{"Channel":1}]}')"};
        for (const std::string& chart : charts) {
            if (!Run(cli + chart)) {
                return made;
            }
        }
        for (int i = 0; i < Recordings; ++i) {
            const fs::path copy = made.Folder / "data" / ("animal-" + std::to_string(1000 + i) + ".adf");
            fs::copy_file(year, copy, fs::copy_options::overwrite_existing);
            made.Data.push_back(copy.string());
        }
        made.Ready = true;
        return made;
    }();
    return files;
}

void StudyOf(benchmark::State& state, int recordings, int jobs) {
    const TStudyFiles& files = StudyFiles();
    if (!files.Ready) {
        state.SkipWithError("lumeroc-cli could not make the recordings and the design");
        return;
    }
    TStudyOptions options;
    options.Design = files.Design;
    options.Data.assign(files.Data.begin(), files.Data.begin() + recordings);
    options.OutDir = (files.Folder / ("out-" + std::to_string(recordings))).string();
    options.Jobs = jobs;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TStudyResult result = RunStudy(options, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.Error.empty() || result.FailedCount() > 0) {
            state.SkipWithError("the study failed");
            return;
        }
    }
    state.counters["per_recording_s"] = seconds / recordings;
}

void BM_StudyOfOneRecording(benchmark::State& state) {
    StudyOf(state, 1, 1);
}
void BM_StudyOf200RecordingsOnTwoThreads(benchmark::State& state) {
    StudyOf(state, Recordings, 2);
}

BENCHMARK(BM_StudyOfOneRecording)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StudyOf200RecordingsOnTwoThreads)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!MadeFolder.empty()) {
        std::error_code error;
        fs::remove_all(MadeFolder, error);
    }
    return 0;
}
