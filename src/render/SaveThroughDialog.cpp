#include "render/SaveThroughDialog.h"

#include "platform/SafeFile.h"

#include <new>
#include <optional>
#include <stdexcept>

namespace {

void ShowSaveError(const std::optional<std::string>& fileName, const std::string& reason) {
    try {
        UserDialogs().ShowMessage(SaveFailureMessage(fileName.value_or("the file"), reason), "Lumeroc",
                                  TMessageKind::Error);
    } catch (...) {
    }
}

} // namespace

void SaveThroughDialog(const TFileDialogRequest& request, const std::function<std::string()>& contents) {
    std::optional<std::string> fileName;
    try {
        fileName = UserDialogs().AskSaveFileName(request);
        std::string reason;
        if (fileName && !ReplaceFileContents(*fileName, contents(), TFileAccess::Shared, reason)) {
            ShowSaveError(fileName, reason);
        }
    } catch (const std::bad_alloc&) {
        ShowSaveError(fileName, "there was not enough memory");
    } catch (const std::exception& error) {
        ShowSaveError(fileName, error.what());
    } catch (...) {
        ShowSaveError(fileName, "the picture could not be made");
    }
}
