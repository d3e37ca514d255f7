// The workspace commands: new, save and open. The file dialogs and the questions are here; the file's
// slow byte work runs through the background work, and the workspace changes on this thread only.
#include "app/MainForm.h"

#include "app/ApplicationSettings.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsNode.h"

#include <filesystem>

namespace {

const char* const MessageCaption = "Lumeroc";
const char* const WorkspaceFilter = "Lumeroc files (*.lmr)|*.lmr";

void ShowError(const std::string& text) {
    UserDialogs().ShowMessage(text, MessageCaption, TMessageKind::Error);
}

// The file dialog of the workspace commands, starting in the folder remembered under `folderKey`.
TFileDialogRequest WorkspaceFileRequest(TSettings& settings, const std::string& title,
                                        const TTextKey& folderKey) {
    TFileDialogRequest request;
    request.Title = title;
    request.Filter = WorkspaceFilter;
    request.DefaultExtension = "lmr";
    request.InitialFolder = RememberedFolder(settings, folderKey);
    return request;
}

// An empty path or a failed check counts as no file.
bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

bool TMainForm::MayReplaceWorkspace(const std::string& question) {
    // No question when there are no datasets or nothing changed, even if charts exist; Yes returns
    // whether saving to the current file succeeded, which asks for a name when that file does not
    // exist.
    if (Document.Datasets().Count() == 0 || !Document.IsModified()) {
        return true;
    }
    switch (UserDialogs().AskYesNoCancel(question, MessageCaption)) {
    case TAnswer::Cancel:
        return false;
    case TAnswer::Yes:
        return SaveWorkspace(Document.FileName());
    case TAnswer::No:
        break;
    }
    return true;
}

bool TMainForm::NewWorkspace() {
    if (!MayReplaceWorkspace("Do you want to save the current workspace?")) {
        return false;
    }
    // Charts are cleared and the view told before the document, as in OpenWorkspace; the workspace
    // ends nameless and unmodified.
    ClearCharts();
    if (View) {
        View->ChartListChanged();
    }
    Document.Clear();
    RefreshDatasetList();
    ResetValueList();
    LayoutPanels();
    SetWorkspaceFile("");
    SetModified(false);
    return true;
}

bool TMainForm::SaveWorkspaceCommand() {
    // The modified flag is cleared only on success; SaveWorkspace also reports success when there
    // was nothing to save.
    if (!SaveWorkspace(Document.FileName())) {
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
    // Charts whose datasets are missing are saved too: only a workspace without anything has nothing.
    if (Document.Datasets().Count() == 0 && Document.Charts().Count() == 0) {
        UserDialogs().ShowMessage("Nothing to save!", MessageCaption, TMessageKind::Information);
        return true;
    }
    std::string target = path;
    // A path that is not an existing regular file, empty included, turns this into Save as; the
    // folder is remembered only for a name picked in the dialog.
    if (!IsExistingFile(target)) {
        const std::optional<std::string> chosen = UserDialogs().AskSaveFileName(WorkspaceFileRequest(
            ApplicationSettings, "Save workspace", Keys::Application::Application::SaveWorkspacePath));
        if (!chosen) {
            return false;
        }
        target = *chosen;
        RememberFolder(ApplicationSettings, Keys::Application::Application::SaveWorkspacePath, target);
    }

    TBusyCursor busy;
    // The records are copied here, so that the worker never reads the workspace.
    TWorkspaceIndexWriter records;
    // A non-empty message from SaveRecords is an error and skips the worker.
    std::string message = Document.SaveRecords(records);
    bool cancelled = false;
    if (message.empty()) {
        // The lambda writes message and cancelled by reference; both are read once Run returns.
        Background->Run("Saving " + std::filesystem::path(target).filename().string(), true,
                        [&](TWorkProgress& progress) {
                            message = TWorkspace::WriteFile(records, target, progress);
                            cancelled = progress.Cancelled;
                        });
    }
    // An error is reported before a cancel is considered; either way the workspace keeps its old
    // file name.
    if (!message.empty()) {
        ShowError(message);
        return false;
    }
    if (cancelled) {
        return false;
    }
    // The workspace takes the target name only after a complete write.
    SetWorkspaceFile(target);
    return true;
}

bool TMainForm::OpenWorkspace(const std::string& path) {
    // The save question comes before the file dialog, so the current workspace may be saved even
    // if no file is then opened.
    if (!MayReplaceWorkspace("Do you want to save current workspace?")) {
        return false;
    }
    std::string source = path;
    if (source.empty()) {
        const std::vector<std::string> chosen = UserDialogs().AskOpenFileNames(WorkspaceFileRequest(
            ApplicationSettings, "Open workspace", Keys::Application::Application::OpenWorkspacePath));
        if (chosen.empty()) {
            return false;
        }
        source = chosen.front();
    }
    // A missing file, given or chosen, fails without a message; the folder is remembered before
    // reading, even if the read then fails.
    if (!IsExistingFile(source)) {
        return false;
    }
    RememberFolder(ApplicationSettings, Keys::Application::Application::OpenWorkspacePath, source);

    TBusyCursor busy;
    TWorkspaceContent content;
    std::string message;
    bool cancelled = false;
    // The file is read into a local content, so the workspace stays as it was on error or cancel.
    Background->Run("Opening " + std::filesystem::path(source).filename().string(), true,
                    [&](TWorkProgress& progress) {
                        message = TWorkspace::ReadFile(source, content, progress);
                        cancelled = progress.Cancelled;
                    });
    if (!message.empty()) {
        ShowError(source + ": " + message);
        return false;
    }
    if (cancelled) {
        return false;
    }

    // Charts first: their panels go before the charts unlink themselves from the datasets they draw.
    ClearCharts();
    // ResetValueList runs before Replace, while the old datasets still exist; Replace gets
    // AttachChartImage as its chart callback.
    ResetValueList();
    Document.Replace(std::move(content), [this](TActivityChart& chart) { AttachChartImage(chart); });
    ShowFirstDataset();
    RefreshDatasetList();
    if (View) {
        View->ChartListChanged();
    }
    LayoutPanels();
    SetWorkspaceFile(source);
    SetModified(false);
    // The view hears of the opening last, after the name and the modified flag are set.
    if (View) {
        View->WorkspaceOpened();
    }
    return true;
}

void TMainForm::ClearDefaults() {
    if (!UserDialogs().AskYesNo("This will delete all default chart templates you may have created. Do you "
                                "really wish to continue?",
                                MessageCaption)) {
        return;
    }
    // Only the Charts member is replaced by an empty object; all other settings are written back
    // unchanged.
    TSettingsHandle(ApplicationSettings).Set(Keys::Application::Charts, "{}");
    // Rewritten at once rather than deleted: connections, cache records and the installation ID stay on disk.
    WriteSettingsFile(SettingsFilePath(), ApplicationSettings);
}
