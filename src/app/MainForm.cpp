/*
 * The main window's start-up, closing and dataset commands. StartUp reads or discards
 * "default.cfg", fills in the settings keys the program needs, fixes the installation ID and
 * section layout, starts an empty workspace and then opens the command-line files. LoadADF,
 * OpenFiles and DropFiles all end in LoadOne. LoadOne refuses a path that is already linked, reads
 * the file through ReadADF on the background work, and asks before adding a recording equal to one
 * already loaded. UnloadDataset and SelectDataset keep the value list on a loaded dataset or on
 * nothing. Every call to the view is skipped while it is null.
 */
#include "app/MainForm.h"

#include "app/ApplicationSettings.h"
#include "app/DatasetListEntry.h"
#include "charts/Palette.h"
#include "data/ADFReader.h"
#include "data/ActivityData.h"
#include "data/RecordingFile.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "render/SaveThroughDialog.h"
#include "settings/SettingsFiles.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// Used as the title of the form's dialogs and at the end of the caption.
const char* const ProductName = "Lumeroc";
const char* const ADFFilter = "Activity Data File (*.adf)|*.adf";

// Tabs, carriage returns and line feeds are removed, so a layout made only of these becomes empty
// and StartUp then throws.
std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    return text;
}

// Creates a top-level key that is missing or of another kind than the program relies on.
void Guarantee(TSettingsHandle& settings, const std::string& key, int kind, const std::string& initial) {
    if (settings.TypeOf(key) != kind) {
        settings.Set(key, initial);
    }
}

// Only a dataset in the Loaded state can match. The size check must come first, because std::equal
// with three iterators reads as many samples from read as loaded has. Samples are compared on
// time, both channels and temperature only.
bool SameRecording(const TActivityData& loaded, const TActivityData& read) {
    const auto sameSample = [](const TActivitySample& a, const TActivitySample& b) {
        return a.Time == b.Time && a.Channel1 == b.Channel1 && a.Channel2 == b.Channel2 &&
               a.Temperature == b.Temperature;
    };
    return loaded.State == TDatasetState::Loaded && loaded.Header == read.Header &&
           loaded.Samples.size() == read.Samples.size() &&
           std::equal(loaded.Samples.begin(), loaded.Samples.end(), read.Samples.begin(), sameSample);
}

} // namespace

// The cache's callbacks capture this, to send loader jobs and to save settings. They stay valid
// because Cache is a member and goes with the form.
TMainForm::TMainForm(IMainFormView* view)
    : View(view), Cache(std::make_unique<TDataCache>(
                      ApplicationSettings, [this](const std::string& job) { SendToLoader(job); },
                      [this] { SaveSettings(); }, static_cast<ICacheDatasets*>(this))) {}

// StopLoader runs before any member is destroyed.
TMainForm::~TMainForm() {
    StopLoader();
}

void TMainForm::StartUp(const std::string& sectionLayout, const std::vector<std::string>& arguments) {
    const std::string layout = WithoutLineBreaks(sectionLayout);

    const std::string path = SettingsFilePath();
    // The error_code overloads keep a missing or unreadable path from throwing; exists then
    // reports false.
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const std::string text = ReadSettingsFile(path, "default");
        // An empty text, or one LoadFromText rejects, counts as corrupt. The file is deleted and
        // SettingsWereRead stays false, which decides later whether unnamed cache files are
        // orphans.
        SettingsWereRead = !text.empty() && ApplicationSettings.LoadFromText(text);
        if (!SettingsWereRead) {
            std::filesystem::remove(path, error);
        }
    }

    PaletteList().ResetToBuiltIn();

    // The guarantees run whether or not a file was read, so later code can rely on these keys
    // having the expected kind.
    TSettingsHandle settings(ApplicationSettings);
    Guarantee(settings, Keys::Application::Application::Object.Path(), SettingsObject, "{}");
    Guarantee(settings, Keys::Application::Dialogs.Path(), SettingsObject, "{}");
    Guarantee(settings, Keys::Application::Connections.Path(), SettingsList, "[]");
    Guarantee(settings, Keys::Application::DataCache.Path(), SettingsList, "[]");
    // An ID that is missing, not a string, or empty gets a new RandomID(8), stored quoted as a
    // JSON string. A valid stored ID is kept across start-ups.
    if (!settings.IsString(Keys::Application::ID) || settings.Get(Keys::Application::ID).AsString().empty()) {
        settings.Set(Keys::Application::ID, QuoteJSON(RandomID(8)));
    }
    ID = settings.Get(Keys::Application::ID).AsString();
    Document.Datasets().ListID = ID;

    // The layout is checked only after the settings are completed; an empty one throws before the
    // workspace is reset.
    if (layout.empty()) {
        throw std::runtime_error("No section data found. (1)");
    }
    settings.Set(Keys::Application::Sections, layout);

    // A fresh, unnamed, unmodified workspace with an empty value list; the cache is reconciled
    // before any argument is opened.
    Document.SetFileName("");
    SetModified(false);
    ResetValueList();
    ReconcileDataCache();

    if (!arguments.empty()) {
        OpenFiles(arguments);
    }
}

bool TMainForm::CloseQuery() {
    if (!Document.IsModified()) {
        return true;
    }
    // Yes returns the save's own result, so a failed or abandoned save keeps the window open.
    // Cancel leaves the switch and returns false.
    switch (UserDialogs().AskYesNoCancel("Do you want to save current workspace?", ProductName)) {
    case TAnswer::Yes:
        return SaveWorkspace(Document.FileName());
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

void TMainForm::ShutDown() {
    StopLoader();
    SaveSettings();
}

void TMainForm::SetModified(bool modified) {
    Document.SetModified(modified);
    UpdateCaption();
}

void TMainForm::SetWorkspaceFile(const std::string& path) {
    Document.SetFileName(path);
    // The workspace file's folder becomes the default save folder; an empty path clears it.
    SetDefaultSaveFolder(path.empty() ? std::string() : std::filesystem::path(path).parent_path().string());
    UpdateCaption();
}

std::string TMainForm::Caption() const {
    const std::string& file = Document.FileName();
    // A modified workspace with no file gives "New workspace* – Lumeroc"; a saved one shows its
    // full path.
    return (file.empty() ? std::string("New workspace") : file) + (Document.IsModified() ? "*" : "") +
           " \u2013 " + ProductName;
}

void TMainForm::UpdateCaption() {
    if (View) {
        View->CaptionChanged(Caption());
    }
}

void TMainForm::LoadADF() {
    TFileDialogRequest request;
    request.Title = "Load ADF file";
    request.Filter = ADFFilter;
    request.DefaultExtension = "adf";
    request.MultiSelect = true;
    request.InitialFolder =
        RememberedFolder(ApplicationSettings, Keys::Application::Application::LoadADFPath);
    const std::vector<std::string> files = UserDialogs().AskOpenFileNames(request);
    if (files.empty()) {
        return;
    }
    // Only the first chosen file's folder is remembered.
    RememberFolder(ApplicationSettings, Keys::Application::Application::LoadADFPath, files.front());
    // Each file loads on its own, so a refused or failed file does not stop the rest. The
    // workspace is marked modified even when none was added.
    for (const std::string& file : files) {
        LoadOne(file);
    }
    ShowFirstDataset();
    RefreshDatasetList();
    SetModified(true);
}

void TMainForm::LoadOne(const std::string& path) {
    TActivityDataList& datasets = Document.Datasets();
    // The link is computed from the path before reading. It is stored with the dataset, so loading
    // the same path again is caught by the first loop.
    const std::string link = datasets.ADFLink(path);
    for (int i = 0; i < datasets.Count(); ++i) {
        if (datasets.IsADFLinkOf(datasets[i].Link, path)) {
            UserDialogs().ShowMessage("Dataset \"" + path + "\" already loaded as \"" + datasets[i].Title() +
                                          "\"",
                                      ProductName, TMessageKind::Information);
            return;
        }
    }
    // Null after an error ReadADF has already reported, or after a cancel, which shows no message.
    std::unique_ptr<TActivityData> dataset = ReadADF(path);
    if (!dataset) {
        return;
    }
    // The same file through another path or a link, or a copy of it: the recording is the same.
    for (int i = 0; i < datasets.Count(); ++i) {
        if (SameRecording(datasets[i], *dataset)) {
            if (!UserDialogs().AskYesNo("\"" + path + "\" holds the same recording as the loaded dataset \"" +
                                            DatasetListTitle(datasets, datasets[i]) + "\". Load it again?",
                                        ProductName)) {
                return;
            }
            // Only the first equal dataset is asked about; agreeing adds the new one anyway.
            break;
        }
    }
    datasets.Add(std::move(dataset), link);
}

std::unique_ptr<TActivityData> TMainForm::ReadADF(const std::string& path) {
    auto dataset = std::make_unique<TActivityData>();
    std::string message;
    TBusyCursor busy;
    // message and dataset are captured by reference and read right after Run returns.
    Background->Run("Loading " + std::filesystem::path(path).filename().string(), true,
                    [&](TWorkProgress& progress) {
                        TADFFileImage file;
                        message = ReadADFFile(path, file);
                        // Decoding is skipped when reading failed or was cancelled. Reading counts
                        // as the first half of the progress (500 per mille).
                        if (message.empty() && !progress.Cancelled) {
                            progress.Permille = 500;
                            message = DecodeADFImage(file.View(), *dataset);
                        }
                        // A cancel, even after a successful decode, discards the dataset. Unless a
                        // message was set, the caller then gets null silently.
                        if (progress.Cancelled) {
                            dataset.reset();
                        }
                    });
    if (!message.empty()) {
        // Several files may be loaded at once: the message says which one it is about.
        UserDialogs().ShowMessage(path + ": " + message, ADFLoadCaption, TMessageKind::Error);
        return nullptr;
    }
    if (dataset) {
        dataset->SetTitle(std::filesystem::path(path).filename().string());
    }
    return dataset;
}

void TMainForm::OpenFiles(const std::vector<std::string>& paths) {
    // A workspace file opens only when it is the single path. An ".lmr" among several paths
    // matches no branch and is ignored.
    if (paths.size() == 1 && LowerExtension(paths.front()) == ".lmr") {
        OpenWorkspace(paths.front());
        return;
    }
    for (const std::string& path : paths) {
        const std::string extension = LowerExtension(path);
        if (extension == ".adf") {
            LoadOne(path);
        } else if (View && (extension == ".csv" || extension == ".tsv" || extension == ".txt")) {
            View->ImportTextFile(path);
        }
    }
    // Marked modified even when every path was ignored or refused.
    SetModified(true);
    ShowFirstDataset();
    RefreshDatasetList();
}

void TMainForm::DropFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        // Directories and paths that cannot be checked are dropped. When nothing remains,
        // OpenFiles is not called and the workspace stays unmodified.
        if (std::filesystem::is_regular_file(path, error)) {
            files.push_back(path);
        }
    }
    if (!files.empty()) {
        OpenFiles(files);
    }
}

void TMainForm::UnloadDataset(int index) {
    TActivityDataList& datasets = Document.Datasets();
    if (index < 0 || index >= datasets.Count()) {
        return;
    }
    const TActivityData& dataset = datasets[index];
    // A dataset still used by a chart stays loaded; the user is told to delete those charts first.
    if (dataset.LinkedChartCount() > 0) {
        UserDialogs().ShowMessage("There are charts using \"" +
                                      std::filesystem::path(dataset.Title()).filename().string() +
                                      "\" as their data basis. Please delete them first.",
                                  ProductName, TMessageKind::Information);
        return;
    }
    datasets.Delete(index);
    RefreshDatasetList();
    // Reset unconditionally, since the value list may have shown the deleted dataset and the
    // indices after it have shifted.
    ResetValueList();
}

void TMainForm::SelectDataset(int index) {
    const TActivityDataList& datasets = Document.Datasets();
    // Only a dataset in the Loaded state is shown; any other index or state empties the value
    // list.
    if (index >= 0 && index < datasets.Count() && datasets[index].State == TDatasetState::Loaded) {
        Values.Show(&datasets[index]);
        if (View) {
            View->ValueListChanged();
        }
    } else {
        ResetValueList();
    }
}

void TMainForm::ShowFirstDataset() {
    // A dataset already shown stays; only an empty value list takes the first dataset.
    if (!Values.Dataset() && Document.Datasets().Count() > 0) {
        SelectDataset(0);
    }
}

void TMainForm::RefreshDatasetList() {
    if (View) {
        View->DatasetListChanged();
    }
}

void TMainForm::ResetValueList() {
    Values.Reset();
    if (View) {
        View->ValueListChanged();
    }
}
