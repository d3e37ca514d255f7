/*
 * Locates the settings file and cache folder under AppDataFolder and writes the settings with
 * owner-only access. Remembered folders are stored in the settings as JSON strings.
 */
#include "app/ApplicationSettings.h"

#include "data/Tools.h"
#include "settings/SettingsFiles.h"

#include <filesystem>

std::string SettingsFilePath() {
    return (std::filesystem::path(AppDataFolder()) / "default.cfg").string();
}

bool WriteApplicationSettings(const TSettings& settings) {
    // The folder holds passwords whose key is in the program: nobody else may enter it.
    const std::filesystem::path folder = AppDataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Errors from creating the folder or setting its permissions land in error and are not
    // checked; the file is written either way.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return WriteSettingsFile(SettingsFilePath(), settings, TFileAccess::OwnerOnly);
}

std::string CacheFolder() {
    return (std::filesystem::path(AppDataFolder()) / "cache").string();
}

std::string RememberedFolder(TSettings& settings, const TTextKey& key) {
    const TSettingsHandle handle(settings);
    // A key holding anything but a string reads as an empty folder.
    return handle.IsString(key.Path()) ? handle.Get(key).AsString() : std::string();
}

void RememberFolder(TSettings& settings, const TTextKey& key, const std::string& file) {
    TSettingsHandle(settings).Set(key, QuoteJSON(std::filesystem::path(file).parent_path().string()));
}
