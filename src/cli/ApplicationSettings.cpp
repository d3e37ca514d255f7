/*
 * Reads the program's settings file into a TSettings, takes standard input as text and finds a
 * stored connection by name, reporting each refusal through UserDialogs under the title
 * lumeroc-cli. LoadApplicationSettings comes first, since FindConnection only looks in settings
 * already loaded.
 */
#include "cli/ApplicationSettings.h"

#include "app/MainForm.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"

#include <filesystem>
#include <iostream>
#include <iterator>

bool LoadApplicationSettings(TSettings& settings) {
    const std::string path = TMainForm::SettingsFilePath();
    std::error_code error;
    // A missing file is not an error: the settings stay as they are and the command goes on.
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    const std::string text = ReadSettingsFile(path, "default");
    if (text.empty() || !settings.LoadFromText(text)) {
        UserDialogs().ShowMessage("The settings file \"" + path + "\" can not be read.", "lumeroc-cli",
                                  TMessageKind::Error);
        return false;
    }
    return true;
}

std::string ReadStandardInput() {
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    // Removes one "\n" or one "\r\n": "secret\r\n" gives "secret", while "a\n\n" keeps "a\n".
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    return text;
}

std::optional<TConnectionRecord> FindConnection(TSettings& settings, const std::string& name) {
    TConnectionList connections(settings);
    const int index = connections.IndexOf(name);
    if (index < 0) {
        UserDialogs().ShowMessage("No connection named \"" + name + "\".", "lumeroc-cli", TMessageKind::Error);
        return std::nullopt;
    }
    TConnectionRecord record = connections.At(index);
    // A record that is found but whose password is not valid is refused as well.
    if (!record.PasswordValid) {
        UserDialogs().ShowMessage("Invalid data", "lumeroc-cli", TMessageKind::Error);
        return std::nullopt;
    }
    return record;
}
