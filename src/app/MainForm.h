#pragma once
// The main window's state and commands without widgets: start-up and shut-down, the application
// settings, the downloads, the view of the workspace (caption, value list, chart pictures) and the
// commands on it (datasets, charts, workspace files). The workspace itself is a TWorkspace; the Qt window
// forwards its actions here and redraws when the view interface tells it to.

#include "app/ValueList.h"
#include "charts/ChartImage.h"
#include "data/TextRecording.h"
#include "db/DataCache.h"
#include "platform/BackgroundWork.h"
#include "settings/SettingsManager.h"
#include "workspace/Workspace.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the window must redraw after a command; the Qt window implements it, tests record it.
class IMainFormView {
public:
    virtual ~IMainFormView() = default;
    virtual void CaptionChanged(const std::string& caption) = 0;
    // The number of datasets or their order changed: the list box and the value list are redrawn.
    virtual void DatasetListChanged() = 0;
    // The value list shows another dataset, or none.
    virtual void ValueListChanged() = 0;
    // Charts were added, removed, reordered, retitled, shown or hidden: the tree and the panels follow.
    virtual void ChartListChanged() {}
    // The panels are stacked again (a chart was resized, shown, hidden, moved or deleted).
    virtual void PanelsChanged() {}
    // A chart enters the workspace: its panel is made and its picture returned (null: the form keeps an
    // offscreen picture, as headless users have no panels).
    virtual IChartImage* CreateChartPanel(TActivityChart&) { return nullptr; }
    // The chart is about to be freed: its panel and tree node go first.
    virtual void ChartDeleting(TActivityChart&) {}
    // A workspace file was opened.
    virtual void WorkspaceOpened() {}
    // A text recording was dropped or named: the window lets the user check how it is read.
    virtual void ImportTextFile(const std::string&) {}
};

// Runs a function on the UI thread through its event loop.
using TUIThreadPost = std::function<void(std::function<void()>)>;

class TMainForm : private ICacheDatasets {
public:
    explicit TMainForm(IMainFormView* view = nullptr);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Reads "default.cfg" (deleting it silently when corrupted), completes the settings with the
    // section layout and the installation ID, starts a new workspace and opens the command-line
    // arguments. Throws std::runtime_error("No section data found. (1)") for an empty layout.
    void StartUp(const std::string& sectionLayout, const std::vector<std::string>& arguments);
    // Whether the window may close: a modified workspace is saved first when the user wants it.
    bool CloseQuery();
    // Writes the settings back to "default.cfg"; a failure is reported by the writer.
    void ShutDown();

    TSettings& Settings() { return ApplicationSettings; }
    const std::string& InstallationID() const { return ID; }
    TWorkspace& Workspace() { return Document; }
    TActivityDataList& Datasets() { return Document.Datasets(); }
    bool IsModified() const { return Document.IsModified(); }
    const std::string& WorkspaceFile() const { return Document.FileName(); }
    void SetModified(bool modified);
    void SetWorkspaceFile(const std::string& path);
    // The workspace file or "New workspace", "*" when modified, then " – Lumeroc".
    std::string Caption() const;

    // "Load ADF file…": the open dialog in the remembered folder, several files at once.
    void LoadADF();
    // Loads one ADF file unless a dataset with the same link is loaded already.
    void LoadOne(const std::string& path);
    // One workspace file opens that workspace; otherwise every ".adf" file among the paths is loaded, and
    // every ".csv", ".tsv" and ".txt" file goes to the view's import.
    void OpenFiles(const std::vector<std::string>& paths);
    // "Import text data…": the open dialog in the remembered folder; each file chosen goes to the view's
    // import.
    void ImportText();
    // The datasets of a text recording read by the import; refused (with a message) when the file's
    // datasets are loaded already. True when they were added.
    bool AddTextRecording(const std::string& path, TTextRecording& recording);
    // Files dropped on the window: paths that do not name an existing file are ignored.
    void DropFiles(const std::vector<std::string>& paths);
    // "Unload dataset" for the dataset at `index` (-1: no selection); refused while charts use it.
    void UnloadDataset(int index);
    // The dataset list box's selection changed (-1: none).
    void SelectDataset(int index);

    // Database downloads (MainFormDatabase.cpp). Without a post function the loader's answers wait in a
    // queue that ProcessLoaderAnswers empties, for callers without an event loop.
    void SetUIThreadPost(TUIThreadPost post) { PostToUI = std::move(post); }
    TDataCache& DataCache() { return *Cache; }
    // Handles the answers that arrive within `limit`, until one arrived; false when none did.
    bool ProcessLoaderAnswers(std::chrono::milliseconds limit);
    void HandleLoaderAnswer(const TDBLoaderMessage& answer);
    // The connections dialog ended with OK: its array replaces the stored one.
    void ReplaceConnections(const std::string& arrayText);
    // The load dialog ended with OK.
    void CommitLoadDataset(const std::vector<int>& deleted, const std::vector<std::string>& requests,
                           const std::vector<int>& selected);
    void SaveSettings();

    TValueList& ValueList() { return Values; }
    void RefreshDatasetList();
    void ResetValueList();
    // After loading: a value list that shows nothing shows the first dataset.
    void ShowFirstDataset();

    TChartList& ChartList() { return Document.Charts(); }
    // Puts a chart that can draw into the workspace: appends it, gives it a panel and draws it.
    TActivityChart& AddChart(std::unique_ptr<TActivityChart> chart);
    // "Delete chart": the panel and tree node go with the chart, and its dataset is unlinked.
    void DeleteChart(int index);
    // Drag and drop in the chart tree: `to` is the index of the chart dropped on, Count() for empty space.
    void MoveChart(int from, int to);
    // Expanding or collapsing a chart's tree node.
    void SetChartVisible(int index, bool visible);
    void SetChartTitle(int index, const std::string& text);
    void SetChartDescription(int index, const std::string& text);
    // The resize handle: while dragging the chart draws up to its axes; the final size draws it whole.
    // Sizes below 200 pixels stop at 200; a chart without data keeps its size.
    void ResizeChart(int index, int width, int height, bool final);
    // Marks the workspace modified and lets the view stack the panels again.
    void LayoutPanels();

    // Where saving, opening and loading large files do their slow part; in place until the window sets
    // its own.
    void SetBackgroundWork(IBackgroundWork* work) { Background = work ? work : &InPlace; }

    // The workspace commands. Each returns whether it happened.
    bool NewWorkspace();
    bool SaveWorkspaceCommand();
    bool SaveWorkspaceAsCommand();
    bool OpenWorkspaceCommand();
    // Writes the workspace to path, asking for a file when path is empty or names no file. The old file
    // stays as it was when anything fails.
    bool SaveWorkspace(const std::string& path);
    // Replaces the workspace by the file's, asking for a file when path is empty. A file that fails any
    // check is reported and the current workspace stays as it was.
    bool OpenWorkspace(const std::string& path);

    // Chart editing. The window shows a chart's settings dialog through showDialog (modal); the dialog
    // reports through UpdateChart. At most one chart is edited at a time.
    using TShowDialog = std::function<void(TActivityChart&)>;
    // A new chart and its first dialog: it enters the workspace with the first report at which it can
    // draw; a chart that still cannot draw when the dialog has closed is freed.
    void InitNewChart(std::unique_ptr<TActivityChart> chart, const TShowDialog& showDialog);
    // Opens the dialog of the chart at `index` unless a chart is being edited; false when it did not.
    bool EditChart(int index, const TShowDialog& showDialog);
    // A settings dialog applied (""), finished ("Finished"), or cancelled with the chart as it was
    // ("Finished,Unchanged": nothing to draw again, the workspace not modified).
    void UpdateChart(const std::string& text);
    TActivityChart* EditedChart() const { return Edited; }

    // "Clear defaults": after the user agrees, "Charts" becomes empty and "default.cfg" is written at once.
    void ClearDefaults();

private:
    void LoadDownload(const std::string& file, const std::string& link, const std::string& title) override;
    void AddWaiting(const std::string& id, const std::string& title) override;
    void DownloadEnded(const std::string& id, const std::string& file, const std::string& link,
                       const std::string& title) override;
    // Reads and decodes the ADF file through the background work; null after telling the user why.
    std::unique_ptr<TActivityData> ReadADF(const std::string& path);
    void UpdateCaption();
    // Asks whether to save a modified workspace first; false when the user cancels or the save fails.
    bool MayReplaceWorkspace(const std::string& question);
    void AttachChartImage(TActivityChart& chart);
    // A title or description changed: the tree and the panel labels follow.
    void ChangeChartLabel(int index, const std::function<void(TActivityChart&)>& change);
    void ClearCharts();
    void ReconcileDataCache();
    void SendToLoader(const std::string& job);
    void StopLoader();

    IMainFormView* View;
    TSettings ApplicationSettings;
    std::string ID;
    TWorkspace Document;
    TValueList Values;
    TInPlaceWork InPlace;
    IBackgroundWork* Background = &InPlace;
    TActivityChart* Edited = nullptr;
    // A new chart while it is not in the chart list yet.
    std::unique_ptr<TActivityChart> NewChart;
    // Pictures of charts that have no panel of the view.
    std::map<const TActivityChart*, std::unique_ptr<TOffscreenImage>> OffscreenImages;
    // Whether "default.cfg" was there and readable at start: only then are unnamed cache files orphans.
    bool SettingsWereRead = false;
    std::unique_ptr<TDataCache> Cache;
    TUIThreadPost PostToUI;
    TAnswerQueue Answers;
    std::unique_ptr<TDBLoader> Loader;
};
