#pragma once
// The program's "default.cfg", as the database subcommands read and write it, and their shared inputs.

#include "db/Connections.h"
#include "settings/SettingsManager.h"

#include <optional>
#include <string>

// Reads "default.cfg" when it exists; false (with a message) when it exists but cannot be read, so that
// a damaged file is never overwritten.
bool LoadApplicationSettings(TSettings& settings);
// All of standard input without one trailing line break.
std::string ReadStandardInput();
// The stored connection of that name; tells the user and returns nothing when there is none or its
// password does not decrypt.
std::optional<TConnectionRecord> FindConnection(TSettings& settings, const std::string& name);
