// Workspace files: new, save and open. Saving builds "index.dat" and the archive in memory and replaces
// the file only when everything worked; opening checks the whole file before the current workspace goes.
#include "app/MainForm.h"

#include "app/WorkspaceArchive.h"
#include "app/WorkspaceIndex.h"
#include "charts/ChartRegistry.h"
#include "charts/Palette.h"
#include "data/ActivityData.h"
#include "platform/SafeFile.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace {

const char* const MessageCaption = "Lumeroc";
const char* const WorkspaceFilter = "Lumeroc files (*.lmr)|*.lmr";
const char* const ObsoleteFormat =
    "This file cannot be opened with this version because its format is obsolete.";

void ShowError(const std::string& text) {
    UserDialogs().ShowMessage(text, MessageCaption, TMessageKind::Error);
}

// The file dialog of the workspace commands, starting in the folder remembered under `folderKey`.
TFileDialogRequest WorkspaceFileRequest(TSettings& settings, const std::string& title,
                                        const std::string& folderKey) {
    TSettingsHandle handle(settings);
    TFileDialogRequest request;
    request.Title = title;
    request.Filter = WorkspaceFilter;
    request.DefaultExtension = "lmr";
    request.InitialFolder = handle.IsString(folderKey) ? handle.Get(folderKey).AsString() : std::string();
    return request;
}

void RememberFolder(TSettings& settings, const std::string& key, const std::string& file) {
    TSettingsHandle(settings).Set(key, QuoteJSON(std::filesystem::path(file).parent_path().string()));
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Settings of the workspace's own format are a JSON object; anything else is an older format.
bool IsSettingsObject(const std::string& text) {
    TSettings settings;
    return settings.LoadFromText(text);
}

// The message for a file that cannot become the workspace, or "" when it can.
std::string CheckRecords(const TWorkspaceIndex& index) {
    for (const TWorkspaceChartRecord& chart : index.Charts) {
        if (!CreateChart(chart.Kind)) {
            return "Unknown chart type.";
        }
        if (!IsSettingsObject(chart.Settings)) {
            return ObsoleteFormat;
        }
    }
    return "";
}

std::string ReadIndex(const std::string& path, TWorkspaceIndex& index) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWorkspaceArchive(path, bytes)) {
    case TArchiveRead::CannotOpen:
        return "Selected file could not be opened. Another application may be blocking it.";
    case TArchiveRead::NoIndexEntry:
        return "Unexpected file structure";
    case TArchiveRead::Corrupted:
        return "Error: File is corrupted.";
    case TArchiveRead::Done:
        break;
    }
    const std::string message = ParseWorkspaceIndex(std::move(bytes), index);
    return message.empty() ? CheckRecords(index) : message;
}

void AddStoredDataset(const TWorkspaceDatasetRecord& record) {
    auto dataset = std::make_unique<TActivityData>();
    TByteStream stream{record.Image};
    const bool loaded = dataset->LoadFromStream(stream, record.Image.size());
    if (!loaded && record.Version == 1) {
        return;
    }
    std::size_t begin = 0;
    for (std::string& text : dataset->Strings) {
        const std::size_t end = std::min(record.Strings.find("\r\n", begin), record.Strings.size());
        text = begin < record.Strings.size() ? record.Strings.substr(begin, end - begin) : std::string();
        begin = end + 2;
    }
    if (!loaded) {
        dataset->WorkspaceRecord.assign(record.Record.begin(), record.Record.end());
    }
    // Version 1 stored no link; one made from its texts would name a file that never existed.
    DatasetList.Add(std::move(dataset), record.Version == 1 ? std::string() : record.Link);
}

} // namespace

bool TMainForm::MayReplaceWorkspace(const std::string& question) {
    if (DatasetList.Count() == 0 || !Modified) {
        return true;
    }
    switch (UserDialogs().AskYesNoCancel(question, MessageCaption)) {
    case TAnswer::Cancel:
        return false;
    case TAnswer::Yes:
        return SaveWorkspace(Workspace);
    case TAnswer::No:
        break;
    }
    return true;
}

bool TMainForm::NewWorkspace() {
    if (!MayReplaceWorkspace("Do you want to save the current workspace?")) {
        return false;
    }
    ClearCharts();
    if (View) {
        View->ChartListChanged();
    }
    while (DatasetList.Count() > 0) {
        DatasetList.Delete(DatasetList.Count() - 1);
    }
    RefreshDatasetList();
    ResetValueList();
    LayoutPanels();
    SetWorkspaceFile("");
    SetModified(false);
    return true;
}

bool TMainForm::SaveWorkspaceCommand() {
    if (!SaveWorkspace(Workspace)) {
        return false;
    }
    SetModified(false);
    return true;
}

bool TMainForm::SaveWorkspaceAsCommand() {
    if (!SaveWorkspace("")) {
        return false;
    }
    SetModified(false);
    return true;
}

bool TMainForm::OpenWorkspaceCommand() {
    if (!OpenWorkspace("")) {
        return false;
    }
    SetModified(false);
    return true;
}

bool TMainForm::SaveWorkspace(const std::string& path) {
    if (DatasetList.Count() == 0) {
        UserDialogs().ShowMessage("Nothing to save!", MessageCaption, TMessageKind::Information);
        return true;
    }
    std::string target = path;
    if (!IsExistingFile(target)) {
        const std::optional<std::string> chosen = UserDialogs().AskSaveFileName(
            WorkspaceFileRequest(ApplicationSettings, "Save workspace", "Application.SaveWorkspacePath"));
        if (!chosen) {
            return false;
        }
        target = *chosen;
        RememberFolder(ApplicationSettings, "Application.SaveWorkspacePath", target);
    }

    TBusyCursor busy;
    try {
        TWorkspaceIndexWriter writer;
        for (int i = 0; i < DatasetList.Count(); ++i) {
            const TActivityData& dataset = DatasetList[i];
            if (dataset.State != TDatasetState::Loaded) {
                if (!dataset.WorkspaceRecord.empty()) {
                    writer.AddDatasetRecord(dataset.WorkspaceRecord);
                }
                continue;
            }
            if (dataset.LinkedChartCount() == 0 &&
                UserDialogs().AskYesNo("Dataset \"" + dataset.Title() +
                                           "\" has no charts associated with it. Do you wish to exclude it "
                                           "from saving? ",
                                       MessageCaption)) {
                continue;
            }
            writer.AddDataset(dataset);
        }
        for (int i = 0; i < Charts.Count(); ++i) {
            const TActivityChart& chart = Charts[i];
            writer.AddChart(chart.ChartKind, chart.AutoTitle ? "(auto)" : chart.Title, chart.Description,
                            chart.SaveSettingsText());
        }
        const std::vector<std::uint8_t> index = writer.Finish();
        const std::optional<std::string> archive = EncodeWorkspaceArchive(index);
        if (!archive || !ReplaceFileContents(target, *archive)) {
            ShowError("An error occured, could not save the file.");
            return false;
        }
    } catch (const TWorkspaceTextTooLong& error) {
        ShowError("The workspace cannot be saved: " + std::string(error.what()) +
                  " is longer than 65535 characters.");
        return false;
    } catch (const std::exception&) {
        ShowError("An error occured, could not save the file.");
        return false;
    }
    SetWorkspaceFile(target);
    return true;
}

bool TMainForm::OpenWorkspace(const std::string& path) {
    if (!MayReplaceWorkspace("Do you want to save current workspace?")) {
        return false;
    }
    std::string source = path;
    if (source.empty()) {
        const std::vector<std::string> chosen = UserDialogs().AskOpenFileNames(
            WorkspaceFileRequest(ApplicationSettings, "Open workspace", "Application.OpenWorkspacePath"));
        if (chosen.empty()) {
            return false;
        }
        source = chosen.front();
    }
    if (!IsExistingFile(source)) {
        return false;
    }
    RememberFolder(ApplicationSettings, "Application.OpenWorkspacePath", source);

    TBusyCursor busy;
    TWorkspaceIndex index;
    const std::string message = ReadIndex(source, index);
    if (!message.empty()) {
        ShowError(message);
        return false;
    }

    // Charts first: they unlink themselves from the datasets they draw.
    ClearCharts();
    while (DatasetList.Count() > 0) {
        DatasetList.Delete(DatasetList.Count() - 1);
    }
    for (const TWorkspaceDatasetRecord& record : index.Datasets) {
        AddStoredDataset(record);
    }
    RefreshDatasetList();
    ResetValueList();
    PaletteList().ResetToBuiltIn();
    for (const TWorkspaceChartRecord& record : index.Charts) {
        std::unique_ptr<TActivityChart> created = CreateChart(record.Kind);
        TActivityChart& chart = *created;
        Charts.Append(std::move(created));
        chart.SetTitle(record.Title);
        chart.SetDescription(record.Description);
        AttachChartImage(chart);
        try {
            chart.RestoreSettingsText(record.Settings);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            // The chart stays, drawing nothing (its dataset is missing) or what its settings allow.
            UserDialogs().ShowMessage(error.what(), MessageCaption, TMessageKind::Warning);
        }
    }
    if (View) {
        View->ChartListChanged();
    }
    LayoutPanels();
    SetWorkspaceFile(source);
    SetModified(false);
    return true;
}

void TMainForm::ClearDefaults() {
    if (!UserDialogs().AskYesNo("This will delete all default chart templates you may have created. Do you "
                                "really wish to continue?",
                                MessageCaption)) {
        return;
    }
    TSettingsHandle(ApplicationSettings).Set("Charts", "{}");
    // Rewritten at once rather than deleted: connections, cache records and the installation ID stay on disk.
    WriteSettingsFile(SettingsFilePath(), ApplicationSettings);
}
