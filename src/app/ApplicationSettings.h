#pragma once
// Where the application's settings and its data cache live, and how the settings file is written; the
// main window and lumeroc-cli both use them.

#include "settings/SettingsKeys.h"
#include "settings/SettingsManager.h"

#include <string>

// Path of "default.cfg" in AppDataFolder.
std::string SettingsFilePath();
// Writes "default.cfg" readable by the user alone, in a data folder only the user may enter.
bool WriteApplicationSettings(const TSettings& settings);
// The "cache" subfolder of AppDataFolder, where downloads are kept.
std::string CacheFolder();
// The folder a file dialog last took a file from, remembered under `key`; empty before the first.
std::string RememberedFolder(TSettings& settings, const TTextKey& key);
void RememberFolder(TSettings& settings, const TTextKey& key, const std::string& file);
