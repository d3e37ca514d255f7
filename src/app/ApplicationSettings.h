#pragma once
// Where the application's settings and its data cache live, and how the settings file is written; the
// main window and lumeroc-cli both use them.

#include "settings/SettingsManager.h"

#include <string>

// Path of "default.cfg" in AppDataFolder.
std::string SettingsFilePath();
// Writes "default.cfg" readable by the user alone, in a data folder only the user may enter.
bool WriteApplicationSettings(const TSettings& settings);
// The "cache" subfolder of AppDataFolder, where downloads are kept.
std::string CacheFolder();
