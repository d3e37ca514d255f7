#pragma once
// Recordings of lumeroc-cli generate (next to the bench folder of the build) for the chart benchmarks: one
// year at 300 s (mode 1) and ten years at 64 s (mode 3; the ADF modes have no 60-s interval, 64 s is the
// nearest). Loaded once per program into the benchmarks' own dataset list; null when the tool failed.

#include "data/ActivityData.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The datasets the benchmarks' charts look their datasets up in.
inline TActivityDataList& BenchDatasets() {
    static TActivityDataList datasets;
    return datasets;
}

inline TActivityData* BenchRecording(bool decade) {
    static TActivityData* loaded[2] = {nullptr, nullptr};
    TActivityData*& slot = loaded[decade];
    if (!slot) {
        const std::filesystem::path cli =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lumeroc-cli";
        const std::string file = (std::filesystem::temp_directory_path() /
                                  (decade ? "lumeroc-bench-ten-years.adf" : "lumeroc-bench-year.adf"))
                                     .string();
        const std::string arguments = decade
                                          ? " --start 2010-01-01 --days 3652 --mode 3 --seed 3"
                                          : " --start 2011-01-01 --days 365 --mode 1 --interval 300 --seed 1";
        std::string command = "'";
        command += cli.string();
        command += "' generate --out '" + file + "'" + arguments;
        if (std::system(command.c_str()) != 0) {
            return nullptr;
        }
        const int index = BenchDatasets().LoadFile(file, "");
        std::filesystem::remove(file);
        slot = index >= 0 ? &BenchDatasets()[index] : nullptr;
    }
    return slot;
}
