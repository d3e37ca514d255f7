#pragma once
// One way in for every recording file, whatever its kind: an ADF file becomes one dataset, a text
// recording (CSV, TSV) one per individual. Qt-free and silent, so that it runs on any thread; the caller
// shows the message.

#include "data/ActivityData.h"
#include "data/TextRecording.h"

#include <memory>
#include <string>
#include <vector>

struct TRecordingFile {
    // In file order; titled by the file name, or by the individual. Their links are set when they join a
    // list (AddRecordingDatasets).
    std::vector<std::unique_ptr<TActivityData>> Datasets;
    // "" or the message for the user: the ADF reader's, or the text reader's naming file, line and column.
    std::string Message;
    bool IsText = false;
};

// The file name's extension in lower case, with its dot (".adf"); empty without one.
std::string LowerExtension(const std::string& path);
// Whether a folder's file is taken for a recording: its extension is .adf, .csv, .tsv or .txt.
bool IsRecordingFileName(const std::string& path);

// An ADF file carries its magic bytes from offset 4, whatever its name; every other file that can be
// opened is taken as text. A file that cannot be opened counts as ADF, whose reader says why.
bool IsTextRecordingFile(const std::string& path);

// Reads the file as ADF or as a text recording (by its content, see IsTextRecordingFile); textSettings
// apply to text recordings only. On failure there are no datasets.
TRecordingFile LoadRecordingFile(const std::string& path, const TTextImportSettings& textSettings);

// Adds the datasets of the file at `path` to the list with the link of their kind; returns them in file
// order (their indices move as the list keeps title order).
std::vector<TActivityData*> AddRecordingDatasets(TActivityDataList& list, TRecordingFile& file,
                                                 const std::string& path);
