#pragma once
// A study: every chart of a design workspace made again for each recording, the recording's dataset in
// the place of the design's first dataset, each recording's pictures and logs in a folder of its own, and
// one table of numbers (summary.tsv) over all of them. Recordings are processed on several threads, each
// with its own copy of the design; the output does not depend on their number.

#include "platform/BackgroundWork.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TStudyOptions {
    std::string Design;
    // Recording files and folders (read for the files IsRecordingFileName takes), in the order given.
    std::vector<std::string> Data;
    std::string OutDir;
    // "png", "eps", "pdf" or "svg".
    std::string Format = "png";
    // 0: one per processor core.
    int Jobs = 0;
    // Override the design's first actogram for the summary only: hours, and latitude and longitude.
    std::optional<double> UTCDelta;
    std::optional<std::pair<double, double>> Location;
};

struct TStudyRecording {
    std::string Path;
    // The recording's folder under the output folder and its name in the summary: the file name without
    // extension, numbered " (2)", " (3)" … where an earlier recording has it.
    std::string Name;
    // What went wrong, in the order it happened; the recording failed when there is any.
    std::vector<std::string> Messages;
    bool Failed() const { return !Messages.empty(); }
};

struct TStudyResult {
    // Why the study could not run or its summary could not be written; empty otherwise.
    std::string Error;
    std::vector<TStudyRecording> Recordings;
    bool Cancelled = false;
    int FailedCount() const;
};

// Called once per recording finished, one call at a time, on the thread that processed it.
using TStudyProgress = std::function<void(int done, int total, const TStudyRecording& recording)>;

// The files the arguments name, folders read for their recording files (sorted by name). Returns "" or the
// message naming an argument that is neither a file nor a folder.
std::string ExpandRecordingArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string>& files);
// The folder names of the files, in order: the file name without extension, repeats numbered.
std::vector<std::string> RecordingNames(const std::vector<std::string>& files);

// Runs the study; `cancelled`, when given and set, stops it after the recordings being processed, writing
// no summary. Nothing is written when the design, the recordings or the output folder are refused.
TStudyResult RunStudy(const TStudyOptions& options, const TStudyProgress& progress,
                      const std::atomic<bool>* cancelled = nullptr);

// The study as the window runs it: as background work with its progress (per mille of the recordings
// finished) and its cancel.
TStudyResult RunStudyWork(IBackgroundWork& work, const TStudyOptions& options);
