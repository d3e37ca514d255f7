#pragma once
// What the database subcommands share: the program's "default.cfg" as they read and write it, standard
// input, the stored connection they name, and their refusals.

#include "db/Connections.h"
#include "settings/SettingsManager.h"

#include <optional>
#include <string>

// Reads "default.cfg" when it exists; false (with a message) when it exists but cannot be read, so that
// a damaged file is never overwritten.
bool LoadApplicationSettings(TSettings& settings);
// LoadApplicationSettings, and false (with a message naming the file and the entry) when the stored
// connections are damaged, so that no command reads them differently or writes over them.
bool LoadConnectionSettings(TSettings& settings);
// All of standard input without one trailing line break; nothing (with a message) when it goes on beyond
// what a password can be.
std::optional<std::string> ReadStandardInput();
// Reads "default.cfg" into `settings` and returns its connection of that name; tells the user and returns
// nothing when the file cannot be read, its connections are damaged, there is no such connection or its
// password does not decrypt.
std::optional<TConnectionRecord> LoadStoredConnection(TSettings& settings, const std::string& name);
// Shows the message on standard error and returns the exit code of a refused command.
int RefuseCommand(const std::string& message);
