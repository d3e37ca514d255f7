#include "cli/DatabaseCommands.h"

#include "cli/Command.h"

#include "app/ApplicationSettings.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"

#include <filesystem>
#include <iostream>
#include <iterator>

bool LoadApplicationSettings(TSettings& settings) {
    const std::string path = SettingsFilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    const std::string text = ReadSettingsFile(path, "default");
    if (text.empty() || !settings.LoadFromText(text)) {
        RefuseCommand("The settings file \"" + path + "\" can not be read.");
        return false;
    }
    return true;
}

std::string ReadStandardInput() {
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    return text;
}

int RefuseCommand(const std::string& message) {
    UserDialogs().ShowMessage(message, "lumeroc-cli", TMessageKind::Error);
    return ExitRejected;
}

std::optional<TConnectionRecord> LoadStoredConnection(TSettings& settings, const std::string& name) {
    if (!LoadApplicationSettings(settings)) {
        return std::nullopt;
    }
    TConnectionList connections(settings);
    const int index = connections.IndexOf(name);
    if (index < 0) {
        RefuseCommand("No connection named \"" + name + "\".");
        return std::nullopt;
    }
    TConnectionRecord record = connections.At(index);
    if (!record.PasswordValid) {
        RefuseCommand("Invalid data");
        return std::nullopt;
    }
    return record;
}
