#include "render/SaveThroughDialog.h"

#include "platform/SafeFile.h"

#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// Each thread keeps its own: the window asks its save dialogs on the UI thread, and the workers of a study
// save at once through their own scripted dialogs.
thread_local std::string DefaultFolder;
thread_local std::string LastSavedFolder;
thread_local const TSuggestedFileName* Suggestion = nullptr;

void ShowSaveError(const std::optional<std::string>& fileName, const std::string& reason) {
    try {
        UserDialogs().ShowMessage(SaveFailureMessage(fileName.value_or("the file"), reason), "Lumeroc",
                                  TMessageKind::Error);
    } catch (...) {
    }
}

TFileDialogRequest Completed(TFileDialogRequest request) {
    if (request.InitialFolder.empty()) {
        request.InitialFolder = LastSavedFolder.empty() ? DefaultFolder : LastSavedFolder;
    }
    if (request.FileName.empty() && Suggestion && !Suggestion->Name().empty()) {
        request.FileName =
            Suggestion->Name() + (request.DefaultExtension.empty() ? "" : "." + request.DefaultExtension);
    }
    return request;
}

} // namespace

void SetDefaultSaveFolder(const std::string& folder) {
    // Another workspace: its own folder comes first again.
    DefaultFolder = folder;
    LastSavedFolder.clear();
}

TSuggestedFileName::TSuggestedFileName(const std::string& name) : Outer(Suggestion) {
    for (const char c : name) {
        const bool refused = static_cast<unsigned char>(c) < 32 ||
                             std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        SafeName += refused ? '_' : c;
    }
    // A name of dots or blanks alone names no file; trailing ones are dropped by some systems.
    while (!SafeName.empty() && (SafeName.back() == '.' || SafeName.back() == ' ')) {
        SafeName.pop_back();
    }
    while (!SafeName.empty() && SafeName.front() == ' ') {
        SafeName.erase(SafeName.begin());
    }
    Suggestion = this;
}

TSuggestedFileName::~TSuggestedFileName() {
    Suggestion = Outer;
}

void SaveThroughDialog(const TFileDialogRequest& request, const std::function<std::string()>& contents) {
    std::optional<std::string> fileName;
    try {
        fileName = UserDialogs().AskSaveFileName(Completed(request));
        std::string reason;
        if (fileName && !ReplaceFileContents(*fileName, contents(), TFileAccess::Shared, reason)) {
            ShowSaveError(fileName, reason);
        } else if (fileName) {
            LastSavedFolder = std::filesystem::path(*fileName).parent_path().string();
        }
    } catch (const std::bad_alloc&) {
        ShowSaveError(fileName, "there was not enough memory");
    } catch (const std::exception& error) {
        ShowSaveError(fileName, error.what());
    } catch (...) {
        ShowSaveError(fileName, "the picture could not be made");
    }
}
