#pragma once
// Named database connections, kept as records in the settings array "Connections" (or a dialog's
// private copy of it): "Name", "Host", "Port", "Database", "Username", "Password" (encrypted).

#include "db/PgConnection.h"
#include "settings/SettingsManager.h"

#include <optional>
#include <string>

struct TConnectionRecord {
    std::string Name;
    TConnectionParameters Parameters; // with the plain password
    // False when the stored password did not decrypt; the password is then empty.
    bool PasswordValid = true;
};

// The text at `path`, or "" when there is none (a plain read of a missing path gives the number 0).
std::string StringAt(const TSettingsHandle& handle, const std::string& path);

// An integer from 1 to 65535 written with digits only, an optional leading sign tolerated.
std::optional<int> ParsePort(const std::string& text);

// The record's JSON text, the password encrypted with a fresh salt.
std::string ConnectionRecordText(const TConnectionRecord& record);

// Why the connection array at `key` cannot be used as it is, or "" when it is missing or a list of objects
// that each have a name: "\"Connections\" is not a list", "entry 2 is not an object", "entry 2 has no
// name". Every command that reads or changes the connections refuses the same entries.
std::string ConnectionsFault(TSettings& settings,
                             const std::string& key = Keys::Application::Connections.Path());

// The connection array at the root key `key` of a settings tree, addressed by index.
class TConnectionList {
public:
    TConnectionList(TSettings& settings, std::string key = Keys::Application::Connections.Path());

    int Count() const;
    std::string NameAt(int index) const;
    // -1 when no record has exactly this name.
    int IndexOf(const std::string& name) const;
    TConnectionRecord At(int index) const;
    std::string TextAt(int index) const;
    void Add(const TConnectionRecord& record);
    void Replace(int index, const TConnectionRecord& record);
    void Delete(int index);
    // The whole array as JSON text, and replacing it by another array's text.
    std::string ToText() const;
    void Assign(const std::string& arrayText);

private:
    TSettings& Settings;
    std::string Key;
};

// Opens and closes a session with the parameters; false when no session could be opened.
bool TestConnection(const TConnectionParameters& parameters);
