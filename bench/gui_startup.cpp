// The desktop window on Qt's offscreen platform: start to a shown main window with the two samples
// loaded, and the value list's cell requests while scrolling through five million samples.
#include "app/ValueList.h"
#include "data/ADFFormat.h"
#include "data/ActivityData.h"
#include "platform/ScriptedDialogs.h"
#include "ui/MainWindow.h"
#include "ui/ValueListModel.h"
#include "ui/ValueListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// A 30-day recording at 300 s, written when the repository has no sample files.
std::string WriteRecording(const fs::path& folder, const std::string& name) {
    // Builds a default header, then 30 days of records whose first index is 357696000 / 300 =
    // 1192320, so the start lies on a whole 300-s interval.
    std::vector<std::uint8_t> image = EncodeADFHeader({});
    const std::uint32_t first = 357696000 / 300;
    // 30 × 288 = 8640 records, 288 per day at 300 s; the uint8 casts wrap the channel values, so k
    // = 40 gives 280 → 24 and 120 → 120, with a constant temperature of 120.
    for (std::uint32_t k = 0; k < 30 * 288; ++k) {
        AppendADFRecord(image, first + k, static_cast<std::uint8_t>(k * 7), static_cast<std::uint8_t>(k * 3),
                        120);
    }
    const fs::path path = folder / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path.string();
}

QStringList SampleFiles(const fs::path& scratch) {
    QStringList files;
    // Looks for the samples folder two levels above this source file, through __FILE__.
    const fs::path samples = fs::path(__FILE__).parent_path().parent_path() / "samples";
    std::error_code error;
    // The error_code overload makes a missing folder yield no entries instead of throwing; the
    // first two .adf files in directory order are taken.
    for (const fs::directory_entry& entry : fs::directory_iterator(samples, error)) {
        if (entry.path().extension() == ".adf" && files.size() < 2) {
            files << QString::fromStdString(entry.path().string());
        }
    }
    // With only one file found, both are replaced by generated recordings, so the window always
    // gets exactly two.
    if (files.size() < 2) {
        files = {QString::fromStdString(WriteRecording(scratch, "fox.adf")),
                 QString::fromStdString(WriteRecording(scratch, "badger.adf"))};
    }
    return files;
}

void BM_StartToShownWindowWithTwoSamples(benchmark::State& state) {
    const fs::path scratch = fs::temp_directory_path() / "lumeroc-bench-gui";
    fs::create_directories(scratch);
    // Overwrites XDG_DATA_HOME for this process, pointing it at the scratch folder that remove_all
    // deletes at the end.
    setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    const QStringList files = SampleFiles(scratch);
    TScopedScriptedDialogs dialogs;
    for (auto _ : state) {
        // The window is built and destroyed in every iteration, so each timing includes both.
        TMainWindow window;
        window.StartUp(files);
        window.show();
        // Runs pending events so that showing and loading have finished before the rows are
        // counted.
        QApplication::processEvents();
        // Fewer or more than two rows ends the run: break leaves the loop after the error is
        // recorded.
        if (window.DatasetListBox()->model()->rowCount() != 2) {
            state.SkipWithError("the samples did not load");
            break;
        }
    }
    fs::remove_all(scratch);
}
BENCHMARK(BM_StartToShownWindowWithTwoSamples)->Unit(benchmark::kMillisecond);

// Counts the rows whose cells the view asks for.
class TCountingModel : public TValueListModel {
public:
    using TValueListModel::TValueListModel;
    // Only display requests count; Rows keeps absolute sample indices (FirstRow() plus the visible
    // row), so a row asked for in several columns appears once, while Requests counts every cell.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            ++Requests;
            Rows.insert(FirstRow() + index.row());
        }
        return TValueListModel::data(index, role);
    }
    // Mutable because data() is const.
    mutable long long Requests = 0;
    mutable std::set<int> Rows;
};

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    // statm gives total, then resident pages; the result assumes 4096-byte pages and megabytes of
    // 10^6 bytes.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / 1e6;
}

void BM_ScrollValueListOfFiveMillionSamples(benchmark::State& state) {
    constexpr int SampleCount = 5'000'000;
    TActivityData dataset;
    dataset.Samples.resize(SampleCount);
    for (int k = 0; k < SampleCount; ++k) {
        // Sample k is at k × 60 s with channel 1 cycling 0 to 255.
        dataset.Samples[static_cast<std::size_t>(k)] = {k * 60, static_cast<std::int16_t>(k % 256), 0, 20};
    }
    dataset.Interval = 60;
    dataset.Mode = 1;
    dataset.State = TDatasetState::Loaded;

    TValueList values;
    TCountingModel model(values);
    TValueListView view(&model);
    view.resize(600, 800);
    view.show();
    QApplication::processEvents();
    // Measured around Show and Refresh only, so the growth is what showing the dataset costs.
    const double residentBefore = ResidentMegabytes();
    values.Show(&dataset);
    view.Refresh();
    QApplication::processEvents();
    const double residentGrowth = ResidentMegabytes() - residentBefore;
    QScrollBar* scrollBar = view.ScrollBar();

    // Each step jumps a page and a prime number of rows further, so that the steps cover the whole list.
    const int step = scrollBar->pageStep() + 7919;
    int position = 0;
    long long steps = 0;
    std::size_t mostRowsInAStep = 0;
    model.Requests = 0;
    for (auto _ : state) {
        // Wraps modulo maximum + 1, keeping the position inside 0 to maximum.
        position = (position + step) % (scrollBar->maximum() + 1);
        // Cleared per step so its size is one step's rows; Requests instead accumulates and is
        // averaged over steps below.
        model.Rows.clear();
        scrollBar->setValue(position);
        // A synchronous repaint makes the cell requests happen inside the timed iteration.
        view.Table()->viewport()->repaint();
        mostRowsInAStep = std::max(mostRowsInAStep, model.Rows.size());
        ++steps;
    }
    state.counters["rows"] = SampleCount;
    state.counters["rows_on_screen"] = scrollBar->pageStep();
    state.counters["cells_per_step"] = static_cast<double>(model.Requests) / static_cast<double>(steps);
    state.counters["most_rows_asked_in_a_step"] = static_cast<double>(mostRowsInAStep);
    state.counters["MB_grown_on_showing"] = residentGrowth;
}
BENCHMARK(BM_ScrollValueListOfFiveMillionSamples)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    // The last argument 0 keeps a platform already set in the environment; it must come before the
    // QApplication, which picks the platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeroc"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
