/*
 * Runs a study: the charts of a design workspace are made again for each recording file and drawn
 * into an output folder, and then a summary and a list of messages are written. RunStudy first
 * checks the format, the design, the data and the output folder. Worker threads then take
 * recordings by an atomic index. Each dataset of a recording takes the place of the design's first
 * dataset in a fresh workspace, and its charts and logs are written. Rows and messages are kept
 * per recording index, so summary.tsv and failed.txt follow the order of the files, whichever
 * thread finished first.
 */
#include "study/Study.h"

#include "app/GraphicExport.h"
#include "charts/ChrActivity.h"
#include "data/RecordingFile.h"
#include "data/Tools.h"
#include "platform/SafeFile.h"
#include "platform/ScriptedDialogs.h"
#include "study/ChartOutputFiles.h"
#include "study/StudySummary.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What every recording shares: the options, the place of the summary and the picture format.
struct TStudyPlan {
    // A reference to the caller's options, so a plan must not outlive them; RunStudy holds both
    // for the whole run.
    const TStudyOptions& Options;
    TSummaryPlace Place;
    TOutputFormat Format = TOutputFormat::PNG;
};

// The summary's clock and place: those of the design's first actogram, then the options.
TSummaryPlace SummaryPlace(const TWorkspaceContent& design, const TStudyOptions& options) {
    TSummaryPlace place;
    const auto actogram =
        std::find_if(design.Charts.begin(), design.Charts.end(),
                     [](const TWorkspaceChartRecord& record) { return record.Kind == ChartActogram; });
    // Without an actogram, the place keeps its defaults and only the options can change it.
    if (actogram != design.Charts.end()) {
        try {
            const TSettingsHandle settings(actogram->Settings);
            // Each value is taken only when it is stored as a number. Latitude and longitude are
            // taken only as a pair, so a chart with just one of them keeps the default place.
            if (settings.TypeOf(Keys::Data::UTCDelta) == SettingsNumber) {
                place.UTCDelta = settings.Get(Keys::Data::UTCDelta).AsDouble();
            }
            if (settings.TypeOf(Keys::Data::Latitude) == SettingsNumber &&
                settings.TypeOf(Keys::Data::Longitude) == SettingsNumber) {
                place.Latitude = settings.Get(Keys::Data::Latitude).AsDouble();
                place.Longitude = settings.Get(Keys::Data::Longitude).AsDouble();
            }
        } catch (const TSettingsError&) {
            // The chart itself refuses such settings when it is made; the summary keeps UTC and no place.
        }
    }
    // The options override the design, each of the two on its own.
    if (options.UTCDelta) {
        place.UTCDelta = *options.UTCDelta;
    }
    if (options.Location) {
        place.Latitude = options.Location->first;
        place.Longitude = options.Location->second;
    }
    return place;
}

// The channel of the recording a chart draws that the recording does not have: -1 when there is none.
int MissingChannel(const TActivityChart& chart, const TActivityData& recording) {
    // Channels outside 0 to ChannelCount-1 never count as lacking.
    const auto lacks = [&](int channel) {
        return channel >= 0 && channel < ChannelCount && !recording.HasChannel(channel);
    };
    if (chart.ChartKind == ChartActogram) {
        const int channel = chart.Integer(Keys::Data::Channel);
        // An actogram is checked only when it draws this very recording. One that draws another
        // dataset of the design reports nothing.
        return chart.Dataset == &recording && lacks(channel) ? channel : -1;
    }
    // Series name their dataset by the number DatasetIdentity gives, and series for other datasets
    // are skipped. A series without a numeric channel counts as channel 0.
    const int identity = chart.DatasetIdentity(&recording);
    const TSettingsHandle& settings = chart.SettingsHandle;
    for (int i = 0; i < settings.CountOf(Keys::Data::Series); ++i) {
        const std::string datasetKey = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset);
        const std::string channelKey = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Channel);
        if (settings.TypeOf(datasetKey) != SettingsNumber ||
            settings.Get(datasetKey).AsInteger() != identity) {
            continue;
        }
        const int channel =
            settings.TypeOf(channelKey) == SettingsNumber ? settings.Get(channelKey).AsInteger() : 0;
        if (lacks(channel)) {
            return channel;
        }
    }
    return -1;
}

// Whether the saved settings of a chart draw the dataset of that ID: the actogram's dataset, or the
// dataset of any series.
bool DrawsDataset(const TWorkspaceChartRecord& record, const TSettingsHandle& settings,
                  const std::string& id) {
    // Saved settings name datasets by their ID string, unlike MissingChannel, which reads the
    // chart once it has been made.
    if (record.Kind == ChartActogram) {
        return settings.IsString(Keys::Data::Dataset) && settings.Get(Keys::Data::Dataset).AsString() == id;
    }
    for (int i = 0; i < settings.CountOf(Keys::Data::Series); ++i) {
        const std::string key = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset);
        if (settings.IsString(key) && settings.Get(key).AsString() == id) {
            return true;
        }
    }
    return false;
}

// A design chart that draws the whole of the design's recording draws the whole of each recording: its
// period moves to the recording's days. A period chosen within the design's recording stays as it is.
void FitPeriodsToRecording(std::vector<TWorkspaceChartRecord>& charts, const TActivityData& design,
                           const TActivityData& recording, double utcDelta) {
    const TRecordingDays designDays = RecordingDays(design, utcDelta);
    const TRecordingDays days = RecordingDays(recording, utcDelta);
    for (TWorkspaceChartRecord& record : charts) {
        try {
            TSettingsHandle settings(record.Settings);
            const bool actogram = record.Kind == ChartActogram;
            // Actograms keep their period directly under Keys::Data; other charts keep it under
            // Keys::Data::Dates.
            const TNumberKey& startKey = actogram ? Keys::Data::StartDate : Keys::Data::Dates::StartDate;
            const TNumberKey& endKey = actogram ? Keys::Data::EndDate : Keys::Data::Dates::EndDate;
            if (!DrawsDataset(record, settings, design.ID()) || settings.TypeOf(startKey) != SettingsNumber ||
                settings.TypeOf(endKey) != SettingsNumber) {
                continue;
            }
            // A day either way: the design's period may be that of local days.
            if (settings.Get(startKey).AsDouble() <= designDays.First + 1 &&
                settings.Get(endKey).AsDouble() >= designDays.Last - 1) {
                // The record's text is rewritten only when the period has moved; untouched charts
                // keep their saved text exactly.
                settings.Set(startKey, std::to_string(days.First));
                settings.Set(endKey, std::to_string(days.Last));
                record.Settings = settings.ToText();
            }
        } catch (const TSettingsError&) {
            // The chart refuses such settings itself when it is made, and says so.
        }
    }
}

std::string ChartName(const TActivityChart& chart, int number) {
    return "chart " + std::to_string(number) + (chart.Title.empty() ? "" : " (\"" + chart.Title + "\")");
}

// Draws the chart on its canvas into the file and writes its log sections into their folder, as
// render --all does. Returns "" or what went wrong.
std::string WriteChart(TActivityChart& chart, TOutputFormat format, const fs::path& out,
                       const fs::path& logFolder, TScriptedDialogs& dialogs) {
    // The canvas is 600 by 500 when the settings give no size.
    chart.Bitmap.SetSize(chart.Integer(Keys::Canvas::Width, 600), chart.Integer(Keys::Canvas::Height, 500));
    if (chart.Bitmap.IsEmpty()) {
        return "the canvas has no area.";
    }
    // New messages are counted from here, so only the first one this chart's export shows is
    // returned.
    const std::size_t messages = dialogs.Messages.size();
    // The scripted save dialog answers with this path. It is cleared afterwards, so the next
    // export cannot pick it up.
    dialogs.SaveFileNames.push_back(out.string());
    // pixels is false only for EPS and PDF.
    const bool pixels = format != TOutputFormat::EPS && format != TOutputFormat::PDF;
    const bool prepared =
        ExportChart(chart, format, chart.Bitmap.GetWidth(), chart.Bitmap.GetHeight(), pixels);
    dialogs.SaveFileNames.clear();
    // A message shown during export outranks the returned flag, since it says what went wrong.
    if (dialogs.Messages.size() > messages) {
        return dialogs.Messages[messages].Text;
    }
    if (!prepared) {
        return "the chart could not be drawn.";
    }
    return WriteLogSections(chart.Log, logFolder.string());
}

// One dataset of a recording file: the design's charts made again for it into `folder`, its summary rows.
std::string ProcessDataset(const TStudyPlan& plan, std::unique_ptr<TActivityData> dataset,
                           const std::string& label, const fs::path& folder, TStudyRecording& result) {
    // Messages shown while the design is read and the workspace is built collect here. They are
    // copied into the recording's messages below.
    TThreadScriptedDialogs dialogs;
    TWorkspaceContent content;
    TWorkProgress progress;
    // The design is read again for every dataset, so each dataset gets charts and settings that no
    // other dataset or thread touches.
    if (const std::string message = TWorkspace::ReadFile(plan.Options.Design, content, progress);
        !message.empty()) {
        result.Messages.push_back("The design cannot be read: " + message);
        return "";
    }
    if (content.Datasets.empty()) {
        result.Messages.push_back("The design has no dataset whose place the recording could take.");
        return "";
    }
    // The recording takes the design's first dataset's place, and its ID for as long as the charts look
    // their datasets up by ID.
    TActivityData& recording = *dataset;
    // Kept so that it can be restored once the workspace is built.
    const std::string ownID = recording.ID();
    // Periods are fitted before the swap, while the design's first dataset is still there to
    // compare with.
    FitPeriodsToRecording(content.Charts, *content.Datasets.front(), recording, plan.Place.UTCDelta);
    recording.SetID(content.Datasets.front()->ID());
    content.Datasets.front() = std::move(dataset);
    // The first entry of Links and the rejected images are emptied before the content is handed to
    // the workspace.
    content.Links.front().clear();
    content.RejectedImages.clear();
    TWorkspace workspace;
    workspace.Replace(std::move(content), nullptr);
    // From here on the recording carries its own ID again.
    recording.SetID(ownID);
    for (const TShownMessage& message : dialogs.Messages) {
        result.Messages.push_back(message.Text);
    }

    std::error_code error;
    fs::create_directories(folder, error);
    // Chart file names need to be unique only within this dataset's folder.
    std::set<std::string> used;
    TChartList& charts = workspace.Charts();
    for (int i = 0; i < charts.Count(); ++i) {
        TActivityChart& chart = charts[i];
        const std::string base = UniqueChartFileBase(chart, i + 1, used);
        // A chart that draws a channel the recording lacks is reported and gets no file.
        if (const int channel = MissingChannel(chart, recording); channel >= 0) {
            result.Messages.push_back(ChartName(chart, i + 1) + " draws channel " +
                                      std::to_string(channel + 1) + ", which " + label +
                                      " does not have; it was not drawn.");
            continue;
        }
        // The format text serves as the extension, so "png" gives for example "chart 1.png".
        const fs::path out = folder / (base + "." + plan.Options.Format);
        // The logs go into a folder named like the picture without its extension.
        if (const std::string message = WriteChart(chart, plan.Format, out, folder / base, dialogs);
            !message.empty()) {
            result.Messages.push_back(ChartName(chart, i + 1) + ": " + message);
        }
    }
    std::vector<int> channels;
    // Only the first two channel indices can enter the summary, and only those the recording has.
    for (const int channel : {0, 1}) {
        if (recording.HasChannel(channel)) {
            channels.push_back(channel);
        }
    }
    return SummaryRows(label, workspace.Datasets(), recording, channels, plan.Place);
}

// A recording file: its datasets (one for an ADF file, one per animal of a text recording), each into the
// recording's folder or, when there are several, a folder of its own in it.
std::string ProcessRecording(const TStudyPlan& plan, TStudyRecording& recording) {
    // A load failure or an empty file yields no rows, only a message, which later goes into
    // failed.txt.
    TRecordingFile file = LoadRecordingFile(recording.Path, TTextImportSettings());
    if (!file.Message.empty()) {
        recording.Messages.push_back(file.Message);
        return "";
    }
    std::vector<std::unique_ptr<TActivityData>>& datasets = file.Datasets;
    if (datasets.empty()) {
        recording.Messages.push_back("The file holds no dataset.");
        return "";
    }
    const fs::path folder = fs::path(plan.Options.OutDir) / recording.Name;
    std::string rows;
    std::set<std::string> used;
    for (std::unique_ptr<TActivityData>& dataset : datasets) {
        // A lone dataset goes straight into the recording's folder, and its label is the
        // recording's name.
        if (datasets.size() == 1) {
            rows += ProcessDataset(plan, std::move(dataset), recording.Name, folder, recording);
            continue;
        }
        // Several datasets get subfolders named after their titles, made unique without regard to
        // case: two datasets titled "Mouse" become "Mouse" and "Mouse (2)".
        std::string sub = SafeFileNameText(dataset->Title());
        for (int k = 2; used.count(LowerCase(sub)) > 0; ++k) {
            sub = SafeFileNameText(dataset->Title()) + " (" + std::to_string(k) + ")";
        }
        used.insert(LowerCase(sub));
        rows += ProcessDataset(plan, std::move(dataset), recording.Name + "/" + sub, folder / sub, recording);
    }
    return rows;
}

// The design is read here only to check it; each dataset reads it again for itself.
std::string CheckDesign(const TStudyOptions& options, TWorkspaceContent& design) {
    TWorkProgress progress;
    if (const std::string message = TWorkspace::ReadFile(options.Design, design, progress);
        !message.empty()) {
        return "The design workspace \"" + options.Design + "\" cannot be read: " + message;
    }
    if (design.Charts.empty()) {
        return "The design workspace \"" + options.Design +
               "\" has no charts: a study makes the design's charts again for every recording.";
    }
    if (design.Datasets.empty()) {
        return "The design workspace \"" + options.Design +
               "\" has no dataset whose place the recordings could take.";
    }
    return "";
}

std::string CheckOutputFolder(const std::string& folder) {
    std::error_code error;
    // An error from making the folder is not reported by itself; is_directory decides.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        return "The output folder \"" + folder + "\" does not exist and cannot be made.";
    }
    // access with W_OK asks whether this process may write into the folder.
    if (::access(folder.c_str(), W_OK) != 0) {
        return "The output folder \"" + folder + "\" cannot be written.";
    }
    return "";
}

std::string WriteTextFile(const fs::path& path, const std::string& text) {
    std::string reason;
    if (!ReplaceFileContents(path.string(), text, TFileAccess::Shared, reason)) {
        return SaveFailureMessage(path.string(), reason);
    }
    return "";
}

} // namespace

int TStudyResult::FailedCount() const {
    return static_cast<int>(
        std::count_if(Recordings.begin(), Recordings.end(),
                      [](const TStudyRecording& recording) { return recording.Failed(); }));
}

std::string ExpandRecordingArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string>& files) {
    files.clear();
    for (const std::string& argument : arguments) {
        std::error_code error;
        // A folder is read one level deep, and its files are sorted by path, so their order does
        // not depend on how the file system lists them.
        if (fs::is_directory(argument, error)) {
            std::vector<std::string> found;
            for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
                if (entry.is_regular_file(error) && IsRecordingFileName(entry.path().string())) {
                    found.push_back(entry.path().string());
                }
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(argument, error)) {
            files.push_back(argument);
        } else {
            // Anything else, including a path that does not exist, ends the expansion with this
            // message.
            return "\"" + argument + "\" is neither a recording file nor a folder.";
        }
    }
    return "";
}

std::vector<std::string> RecordingNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (const std::string& file : files) {
        // Names come from the file's stem, so "a/day1.csv" and "b/day1.adf" become "day1" and
        // "day1 (2)".
        std::string base = SafeFileNameText(fs::path(file).stem().string());
        if (base.empty() || base.find_first_not_of('.') == std::string::npos) {
            base = "recording";
        }
        std::string name = base;
        for (int k = 2; used.count(LowerCase(name)) > 0; ++k) {
            name = base + " (" + std::to_string(k) + ")";
        }
        used.insert(LowerCase(name));
        names.push_back(name);
    }
    return names;
}

TStudyResult RunStudy(const TStudyOptions& options, const TStudyProgress& progress,
                      const std::atomic<bool>* cancelled) {
    TStudyResult result;
    TWorkspaceContent design;
    std::vector<std::string> files;
    // The lookup takes an extension with a leading dot, so "png" is looked up as ".png".
    const std::optional<TOutputFormat> format = OutputFormatOfExtension("." + options.Format);
    if (!format) {
        result.Error = "\"" + options.Format + "\" is not a picture format: png, eps, pdf or svg.";
        return result;
    }
    if (result.Error = CheckDesign(options, design); !result.Error.empty()) {
        return result;
    }
    if (result.Error = ExpandRecordingArguments(options.Data, files); !result.Error.empty()) {
        return result;
    }
    if (files.empty()) {
        result.Error = "No recording files were found in the data given.";
        return result;
    }
    if (result.Error = CheckOutputFolder(options.OutDir); !result.Error.empty()) {
        return result;
    }
    const TStudyPlan plan{options, SummaryPlace(design, options), *format};
    // The design is released once the plan holds what it needs from it.
    design = {};

    const std::vector<std::string> names = RecordingNames(files);
    // Sized before any thread starts, so each worker writes only its own element and the vector
    // never reallocates.
    result.Recordings.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        result.Recordings[i].Path = files[i];
        result.Recordings[i].Name = names[i];
    }
    std::vector<std::string> rows(files.size());
    // next hands out indices: each worker takes the next one until they run out or cancellation is
    // seen. The mutex guards only done and the progress callback.
    std::atomic<std::size_t> next{0};
    std::mutex finished;
    int done = 0;
    const auto work = [&] {
        for (;;) {
            if (cancelled && cancelled->load()) {
                return;
            }
            const std::size_t i = next++;
            if (i >= files.size()) {
                return;
            }
            TStudyRecording& recording = result.Recordings[i];
            try {
                rows[i] = ProcessRecording(plan, recording);
            } catch (const std::bad_alloc&) {
                recording.Messages.push_back("There was not enough memory to process the recording.");
            } catch (const std::exception& error) {
                recording.Messages.push_back(error.what());
            }
            // Under the lock, the callback gets done counts one call at a time, rising by one each
            // time.
            std::lock_guard lock(finished);
            ++done;
            if (progress) {
                progress(done, static_cast<int>(files.size()), recording);
            }
        }
    };
    // hardware_concurrency may report 0, which is taken as one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Jobs sets the thread count, or else one per core, but never more than there are files: 3
    // files on 8 cores give 3 jobs.
    const int jobs = std::clamp(options.Jobs > 0 ? options.Jobs : cores, 1, static_cast<int>(files.size()));
    std::vector<std::jthread> threads;
    // The calling thread is the last worker, so only jobs minus one threads are started.
    for (int j = 1; j < jobs; ++j) {
        threads.emplace_back(work);
    }
    work();
    // Clearing the vector joins every jthread before any result is read.
    threads.clear();
    // A cancelled run writes neither the summary nor the failure list.
    if (cancelled && cancelled->load()) {
        result.Cancelled = true;
        return result;
    }

    std::string summary = SummaryHeader();
    std::string failed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        summary += rows[i];
        const TStudyRecording& recording = result.Recordings[i];
        for (const std::string& message : recording.Messages) {
            // Each message becomes one line ended by CR LF and prefixed with its file's path.
            failed += recording.Path + ": " + message + "\r\n";
        }
    }
    const fs::path folder(options.OutDir);
    // Both files are always attempted; the message from the first one that fails is returned.
    result.Error = WriteTextFile(folder / "summary.tsv", summary);
    if (const std::string message = WriteTextFile(folder / "failed.txt", failed);
        result.Error.empty() && !message.empty()) {
        result.Error = message;
    }
    return result;
}

TStudyResult RunStudyWork(IBackgroundWork& work, const TStudyOptions& options) {
    TStudyResult result;
    work.Run("Study", true, [&](TWorkProgress& progress) {
        result = RunStudy(
            options,
            [&progress](int done, int total, const TStudyRecording&) {
                // Progress is given in thousandths: 3 of 8 recordings gives 375. total is never 0,
                // since a run with no files returns before the workers start.
                progress.Permille = 1000 * done / total;
            },
            &progress.Cancelled);
    });
    return result;
}
