// The datasets of text recordings, read and checked by the import dialog, entering the workspace.

#include "app/ApplicationSettings.h"
#include "app/MainForm.h"
#include "platform/UserDialogs.h"

#include <filesystem>

// The folder of the first chosen file is remembered even when no View exists to import; each file
// is handed to the View separately.
void TMainForm::ImportText() {
    TFileDialogRequest request;
    request.Title = "Import text data";
    request.Filter = "Text recordings (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt|All files (*.*)|*.*";
    request.MultiSelect = true;
    request.InitialFolder =
        RememberedFolder(ApplicationSettings, Keys::Application::Application::ImportTextPath);
    const std::vector<std::string> files = UserDialogs().AskOpenFileNames(request);
    if (files.empty()) {
        return;
    }
    RememberFolder(ApplicationSettings, Keys::Application::Application::ImportTextPath, files.front());
    for (const std::string& file : files) {
        if (View) {
            View->ImportTextFile(file);
        }
    }
}

bool TMainForm::AddTextRecording(const std::string& path, TTextRecording& recording) {
    TActivityDataList& datasets = Document.Datasets();
    std::error_code error;
    // The absolute, normalized path gives the link, so relative spellings of one path give the
    // same link.
    const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    const std::string link = datasets.TextLink(absolute);
    // A file already loaded is rejected with a message before anything is added, leaving the
    // recording untouched.
    for (int i = 0; i < datasets.Count(); ++i) {
        if (datasets[i].Link == link) {
            UserDialogs().ShowMessage("Dataset \"" + path + "\" already loaded as \"" + datasets[i].Title() +
                                          "\"",
                                      "Lumeroc", TMessageKind::Information);
            return false;
        }
    }
    // All datasets of the recording share one link; they are moved out, and the list is cleared so
    // no moved-from entries remain.
    for (TTextDataset& dataset : recording.Datasets) {
        datasets.Add(std::move(dataset.Data), link);
    }
    recording.Datasets.clear();
    RefreshDatasetList();
    SetModified(true);
    return true;
}
