/*
 * Helpers and a list class that read and write named connection records in the settings tree.
 * TConnectionList stores only the settings reference and a key, opens a fresh TSettingsHandle in
 * every method, and addresses a record by the path "key.index", so indices follow the array's
 * current order. Passwords are encrypted with the program's pass phrase when a record is written
 * through ConnectionRecordText and decrypted when it is read back in At. ConnectionsFault checks
 * the array's shape, and TestConnection only tries a session.
 */
#include "db/Connections.h"

#include "db/Crypto.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsNode.h"

#include <cctype>

std::string StringAt(const TSettingsHandle& handle, const std::string& path) {
    return handle.Exists(path) ? handle.Get(path).AsString() : std::string();
}

// For example "+8080" gives 8080; "", "+", "-5", "0", "65536" and "80a" all give nothing.
std::optional<int> ParsePort(const std::string& text) {
    std::size_t position = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        position = 1;
    }
    if (position == text.size()) {
        return std::nullopt;
    }
    long value = 0;
    for (; position < text.size(); ++position) {
        if (!std::isdigit(static_cast<unsigned char>(text[position]))) {
            return std::nullopt;
        }
        // Capping at 100000, which is above any valid port, keeps long digit strings such as
        // "99999999999" from overflowing while they are still rejected.
        value = std::min(value * 10 + (text[position] - '0'), 100000L);
    }
    if (negative || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string ConnectionRecordText(const TConnectionRecord& record) {
    const TConnectionParameters& parameters = record.Parameters;
    // Each call encrypts with a new random salt, so writing the same record twice gives different
    // password texts.
    return TSettingsFragment()
        .String(Keys::Connection::Name, record.Name)
        .String(Keys::Connection::Host, parameters.Host)
        .Number(Keys::Connection::Port, parameters.Port)
        .String(Keys::Connection::Database, parameters.Database)
        .String(Keys::Connection::Username, parameters.Username)
        .String(Keys::Connection::Password, EncryptPassword(parameters.Password, PassPhrase))
        .Object();
}

// Reports only the first fault found; a missing key is no fault.
std::string ConnectionsFault(TSettings& settings, const std::string& key) {
    const TSettingsHandle handle(settings);
    if (!handle.Exists(key)) {
        return "";
    }
    if (!handle.IsList(key)) {
        return "\"" + key + "\" is not a list";
    }
    for (int i = 0; i < handle.CountOf(key); ++i) {
        const std::string entry = key + "." + std::to_string(i);
        // Messages count entries from 1 while the settings paths count from 0, so path
        // "Connections.1" is reported as "entry 2".
        const std::string number = "entry " + std::to_string(i + 1);
        if (!handle.IsObject(entry)) {
            return number + " is not an object";
        }
        if (!handle.IsString(entry + "." + Keys::Connection::Name.Path())) {
            return number + " has no name";
        }
    }
    return "";
}

TConnectionList::TConnectionList(TSettings& settings, std::string key)
    : Settings(settings), Key(std::move(key)) {
    // Any value at the key that is not a list, including a missing one, is replaced by an empty
    // array, so later methods can assume a list.
    TSettingsHandle handle(Settings);
    if (!handle.IsList(Key)) {
        handle.Set(Key, "[]");
    }
}

int TConnectionList::Count() const {
    TSettingsHandle handle(Settings);
    return handle.CountOf(Key);
}

std::string TConnectionList::NameAt(int index) const {
    TSettingsHandle handle(Settings);
    return StringAt(handle, Key + "." + std::to_string(index) + "." + Keys::Connection::Name.Path());
}

// Linear search that returns the first exact, case-sensitive match; each step opens its own handle
// through Count and NameAt.
int TConnectionList::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        if (NameAt(i) == name) {
            return i;
        }
    }
    return -1;
}

TConnectionRecord TConnectionList::At(int index) const {
    TSettingsHandle handle(Settings);
    TConnectionRecord record;
    // An index with no element gives a default record: empty texts, port 0 and PasswordValid still
    // true.
    if (!handle.Enter(Key + "." + std::to_string(index))) {
        return record;
    }
    record.Name = handle.Text(Keys::Connection::Name);
    record.Parameters.Host = handle.Text(Keys::Connection::Host);
    record.Parameters.Port = handle.Get(Keys::Connection::Port).AsInteger();
    record.Parameters.Database = handle.Text(Keys::Connection::Database);
    record.Parameters.Username = handle.Text(Keys::Connection::Username);
    // A password that does not decrypt leaves the password empty and clears PasswordValid instead
    // of failing the whole read.
    try {
        record.Parameters.Password = DecryptPassword(handle.Text(Keys::Connection::Password), PassPhrase);
    } catch (const TCryptoError&) {
        record.PasswordValid = false;
    }
    return record;
}

std::string TConnectionList::TextAt(int index) const {
    TSettingsHandle handle(Settings);
    return handle.Get(Key + "." + std::to_string(index)).AsString();
}

void TConnectionList::Add(const TConnectionRecord& record) {
    TSettingsHandle handle(Settings);
    // Enter moves the handle into the array, so AddToList appends the record text at its end.
    handle.Enter(Key);
    handle.AddToList(ConnectionRecordText(record));
}

void TConnectionList::Replace(int index, const TConnectionRecord& record) {
    TSettingsHandle handle(Settings);
    // Overwrites the whole element with freshly encrypted text, replacing fields the record does
    // not carry.
    handle.Set(Key + "." + std::to_string(index), ConnectionRecordText(record));
}

void TConnectionList::Delete(int index) {
    TSettingsHandle handle(Settings);
    handle.Enter(Key);
    handle.DeleteAt(index);
}

std::string TConnectionList::ToText() const {
    TSettingsHandle handle(Settings);
    return handle.Get(Key).AsString();
}

void TConnectionList::Assign(const std::string& arrayText) {
    TSettingsHandle handle(Settings);
    handle.Set(Key, arrayText);
}

bool TestConnection(const TConnectionParameters& parameters) {
    TPgConnection connection;
    // Any TDatabaseError while connecting is reported as false; the outcome otherwise depends on
    // Connected().
    try {
        connection.Connect(parameters);
    } catch (const TDatabaseError&) {
        return false;
    }
    return connection.Connected();
}
