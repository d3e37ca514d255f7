#include "db/Connections.h"

#include "db/Crypto.h"
#include "settings/SettingsNode.h"

#include <cctype>

std::string StringAt(const TSettingsHandle& handle, const std::string& path) {
    return handle.Exists(path) ? handle.Get(path).AsString() : std::string();
}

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
        value = std::min(value * 10 + (text[position] - '0'), 100000L);
    }
    if (negative || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string ConnectionRecordText(const TConnectionRecord& record) {
    const TConnectionParameters& parameters = record.Parameters;
    return "{\"Name\":" + QuoteJSON(record.Name) + ",\"Host\":" + QuoteJSON(parameters.Host) +
           ",\"Port\":" + std::to_string(parameters.Port) +
           ",\"Database\":" + QuoteJSON(parameters.Database) +
           ",\"Username\":" + QuoteJSON(parameters.Username) +
           ",\"Password\":" + QuoteJSON(EncryptPassword(parameters.Password, PassPhrase)) + "}";
}

TConnectionList::TConnectionList(TSettings& settings, std::string key)
    : Settings(settings), Key(std::move(key)) {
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
    return StringAt(handle, Key + "." + std::to_string(index) + ".Name");
}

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
    if (!handle.Enter(Key + "." + std::to_string(index))) {
        return record;
    }
    record.Name = StringAt(handle, "Name");
    record.Parameters.Host = StringAt(handle, "Host");
    record.Parameters.Port = handle.Get("Port").AsInteger();
    record.Parameters.Database = StringAt(handle, "Database");
    record.Parameters.Username = StringAt(handle, "Username");
    try {
        record.Parameters.Password = DecryptPassword(StringAt(handle, "Password"), PassPhrase);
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
    handle.Enter(Key);
    handle.AddToList(ConnectionRecordText(record));
}

void TConnectionList::Replace(int index, const TConnectionRecord& record) {
    TSettingsHandle handle(Settings);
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
    try {
        connection.Connect(parameters);
    } catch (const TDatabaseError&) {
        return false;
    }
    return connection.Connected();
}
