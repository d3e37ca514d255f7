#pragma once
// The main window's state and commands without widgets: start-up and shut-down, the settings, the
// workspace caption, and the dataset commands (loading ADF files, dropping files, unloading, the value
// list). The Qt window forwards its actions here and redraws when the view interface tells it to.

#include "app/ValueList.h"
#include "db/DataCache.h"
#include "settings/SettingsManager.h"

#include <chrono>
#include <functional>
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
};

// Runs a function on the UI thread through its event loop.
using TUIThreadPost = std::function<void(std::function<void()>)>;

class TMainForm {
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

    // Path of "default.cfg" in AppDataFolder.
    static std::string SettingsFilePath();

    TSettings& Settings() { return ApplicationSettings; }
    const std::string& InstallationID() const { return ID; }
    bool IsModified() const { return Modified; }
    const std::string& WorkspaceFile() const { return Workspace; }
    void SetModified(bool modified);
    void SetWorkspaceFile(const std::string& path);
    // The workspace file or "New workspace", "*" when modified, then " – Lumeroc".
    std::string Caption() const;

    // "Load ADF file…": the open dialog in the remembered folder, several files at once.
    void LoadADF();
    // Loads one ADF file unless a dataset with the same link is loaded already.
    void LoadOne(const std::string& path);
    // One workspace file opens that workspace; otherwise every ".adf" file among the paths is loaded.
    void OpenFiles(const std::vector<std::string>& paths);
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
    void SaveSettings() { WriteApplicationSettings(ApplicationSettings); }
    // Writes "default.cfg" readable by the user alone, in a data folder only the user may enter.
    static bool WriteApplicationSettings(const TSettings& settings);
    static std::string CacheFolder();

    TValueList& ValueList() { return Values; }
    void RefreshDatasetList();
    void ResetValueList();

private:
    // Workspace files are read and written by the workspace commands; false when that did not happen.
    bool OpenWorkspace(const std::string& path);
    bool SaveWorkspace();
    void UpdateCaption();
    void ReconcileDataCache();
    void SendToLoader(const std::string& job);
    void StopLoader();

    IMainFormView* View;
    TSettings ApplicationSettings;
    std::string ID;
    bool Modified = false;
    std::string Workspace;
    TValueList Values;
    // Whether "default.cfg" was there and readable at start: only then are unnamed cache files orphans.
    bool SettingsWereRead = false;
    std::unique_ptr<TDataCache> Cache;
    TUIThreadPost PostToUI;
    TAnswerQueue Answers;
    std::unique_ptr<TDBLoader> Loader;
};
