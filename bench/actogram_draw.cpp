// Drawing an actogram on the screen target: one year of 300-s data and ten years of 64-s data, single and
// double plot, overlays off and on, at 600 x 500 and 1200 x 1000; one Clear of the canvas and the frame
// alone (legend, titles, axes) as references. Goals: the year under 8 ms at 600 x 500 (fluid live
// preview), the ten years double-plotted with overlays under 100 ms at 1200 x 1000.
// Exporting the ten years from a 600 x 500 canvas to 1200 x 1000 as the graphic export does (drawn at the
// output size, then written as PNG or EPS; the counter "bytes" is the file size).

#include "BenchRecordings.h"
#include "charts/ChrActogram.h"
#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"
#include "render/RTAGG.h"
#include "render/RTPNGWriter.h"
#include "render/RTPostScript.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void SetUpChart(TActogram& chart, TActivityData& data, int width, int height, int daysPerLine, bool overlays,
                const std::string& stopAt) {
    chart.ApplySettings(std::string("{\"Canvas.Width\":") + std::to_string(width) +
                        ",\"Canvas.Height\":" + std::to_string(height) + "}");
    const std::string overlaySettings =
        overlays ? ",\"Overlay.DayGridVisible\":true,\"Overlay.HourGridVisible\":true,"
                   "\"Overlay.SunLinesVisible\":true,\"Data.Latitude\":51.3,\"Data.Longitude\":9.9"
                 : "";
    chart.Datasets = &BenchDatasets();
    chart.ApplySettings(std::string("{\"Data.Dataset\":") +
                        std::to_string(BenchDatasets().IdentityOf(&data)) +
                        ",\"Data.Channel\":0,\"Data.DaysPerLine\":" + std::to_string(daysPerLine) +
                        overlaySettings + ",\"StopAt\":\"" + stopAt + "\"}");
}

void DrawActogram(benchmark::State& state, bool decade, int width, int height, int daysPerLine, bool overlays,
                  const std::string& stopAt) {
    TActivityData* data = BenchRecording(decade);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed (build the lumeroc-cli target first)");
        return;
    }
    TOffscreenImage image;
    TActogram chart;
    chart.AttachImage(&image);
    SetUpChart(chart, *data, width, height, daysPerLine, overlays, stopAt);
    for (auto _ : state) {
        chart.Redraw();
        benchmark::DoNotOptimize(chart.Bitmap.Data());
    }
    state.counters["samples"] = static_cast<double>(chart.Samples.size());
}

template <typename TTarget> void ExportActogram(benchmark::State& state, const std::string& extension) {
    TActivityData* data = BenchRecording(true);
    if (!data) {
        state.SkipWithError("lumeroc-cli generate failed (build the lumeroc-cli target first)");
        return;
    }
    TActogram chart;
    SetUpChart(chart, *data, 600, 500, 2, true, "None");
    chart.Bitmap.SetSize(600, 500);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lumeroc-bench-export." + extension)).string();
    for (auto _ : state) {
        TScopedScriptedDialogs dialogs;
        dialogs.SaveFileNames.push_back(file);
        TTarget target;
        target.InitForBitmap(chart.Bitmap, 1200, 1000);
        chart.Draw(target);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void ClearCanvas(benchmark::State& state, int width, int height) {
    TBitmap bitmap(width, height);
    TRTAGG target;
    for (auto _ : state) {
        target.Attach(bitmap);
        target.Clear(1, 1, 1, 1);
        benchmark::DoNotOptimize(bitmap.Data());
    }
}

const bool Registered = [] {
    for (const auto& [width, height] : {std::pair{600, 500}, std::pair{1200, 1000}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        benchmark::RegisterBenchmark(("Clear/" + size).c_str(), ClearCanvas, width, height)
            ->Unit(benchmark::kMillisecond);
        // Legend, titles and axes without the cells: what the data costs on top of the frame.
        benchmark::RegisterBenchmark(("DrawFrameOnly/Year300s/" + size).c_str(), DrawActogram, false, width,
                                     height, 1, false, "Axes")
            ->Unit(benchmark::kMillisecond);
        for (const bool decade : {false, true}) {
            for (const int daysPerLine : {1, 2}) {
                for (const bool overlays : {false, true}) {
                    const std::string name = std::string("Draw/") + (decade ? "TenYears64s/" : "Year300s/") +
                                             size + "/DaysPerLine" + std::to_string(daysPerLine) +
                                             (overlays ? "/Overlays" : "/NoOverlays");
                    benchmark::RegisterBenchmark(name.c_str(), DrawActogram, decade, width, height,
                                                 daysPerLine, overlays, "None")
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    benchmark::RegisterBenchmark("ExportPng/TenYears64s/1200x1000/DaysPerLine2/Overlays",
                                 ExportActogram<TRTPNGWriter>, "png")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ExportEps/TenYears64s/1200x1000/DaysPerLine2/Overlays",
                                 ExportActogram<TRTPostScript>, "eps")
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
