/*
 * Helpers the database subcommands share: reading the settings file and checking its stored
 * connections, reading standard input with a size limit, and finding a named connection.
 * LoadStoredConnection builds on LoadConnectionSettings, which builds on LoadApplicationSettings.
 * Every refusal goes through RefuseCommand, so each one returns the same exit code.
 */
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

bool LoadConnectionSettings(TSettings& settings) {
    if (!LoadApplicationSettings(settings)) {
        return false;
    }
    // ConnectionsFault returns a description of the fault, or an empty text when it finds none.
    if (const std::string fault = ConnectionsFault(settings); !fault.empty()) {
        RefuseCommand("The connections in \"" + SettingsFilePath() + "\" are damaged: " + fault + ".");
        return false;
    }
    return true;
}

std::optional<std::string> ReadStandardInput() {
    // A password is short; a stream without end (/dev/zero) must not grow memory until it fails.
    constexpr std::size_t limit = 1 << 20;
    std::string text;
    char buffer[4096];
    // Reads 4096-byte chunks until the input ends or more than 1048576 bytes are held. Exactly
    // 1048576 bytes are accepted, and one more is refused. The last partial chunk still counts,
    // because gcount is above zero even when read fails.
    while (text.size() <= limit && std::cin.read(buffer, sizeof buffer).gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    }
    if (text.size() > limit) {
        std::cerr << "The standard input holds more than a password can be long (1 MB).\n";
        return std::nullopt;
    }
    // Strips one trailing "\n" or "\r\n", so "pw\r\n" becomes "pw".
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
    if (!LoadConnectionSettings(settings)) {
        return std::nullopt;
    }
    TConnectionList connections(settings);
    const int index = connections.IndexOf(name);
    if (index < 0) {
        RefuseCommand("No connection named \"" + name + "\".");
        return std::nullopt;
    }
    TConnectionRecord record = connections.At(index);
    // Checked last: the record exists but its password cannot be used, and it is refused without
    // further detail.
    if (!record.PasswordValid) {
        RefuseCommand("Invalid data");
        return std::nullopt;
    }
    return record;
}
