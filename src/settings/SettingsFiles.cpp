/*
 * Reads and writes settings files guarded by a checksum. Writing turns the settings into text,
 * scrambles it with ScrambleText, hashes the scrambled bytes with StringHash and puts the hash in
 * front as four little-endian bytes; reading undoes these steps in reverse, refuses the file on
 * any mismatch and turns the parsed tree back into text. ReadLimitedFile caps how much is read,
 * and WriteSettingsSection strips the StrippedKeys from one section before it takes the same write
 * path.
 */
#include "settings/SettingsFiles.h"

#include "data/Tools.h"
#include "platform/SafeFile.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsManager.h"

#include <cstdio>
#include <filesystem>

const std::vector<std::string> StrippedKeys = {
    Keys::Data::UTCDelta.Path(),  Keys::Data::Longitude.Path(),  Keys::Data::Latitude.Path(),
    Keys::Data::StartDate.Path(), Keys::Data::EndDate.Path(),    Keys::Data::Dataset.Path(),
    Keys::Data::Filename.Path(),  Keys::Data::RangeIndex.Path(), Keys::StopAt.Path()};

std::uint32_t StringHash(const std::string& bytes, std::uint32_t seed) {
    constexpr std::uint32_t m = 0x5BD1E995;
    constexpr int r = 24;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t length = bytes.size();
    // The length is mixed into the starting value.
    std::uint32_t h = seed ^ static_cast<std::uint32_t>(length);
    while (length >= 4) {
        // Four bytes, lowest first; the top byte is widened before the shift because an
        // int-promoted byte shifted by 24 could reach the sign bit.
        std::uint32_t k = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        h = (h * m) ^ k;
        data += 4;
        length -= 4;
    }
    // The one to three leftover bytes are folded in; for example, 6 bytes give one block and then
    // a 2-byte tail.
    if (length > 0) {
        if (length >= 3) {
            h ^= static_cast<std::uint32_t>(data[2]) << 16;
        }
        if (length >= 2) {
            h ^= static_cast<std::uint32_t>(data[1]) << 8;
        }
        h ^= data[0];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

std::string ScrambleText(const std::string& text, const std::string& key) {
    std::string result = text;
    // An empty key returns the text unchanged; otherwise the key repeats over the text, byte i
    // using key[i % size].
    if (key.empty()) {
        return result;
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = static_cast<char>(result[i] ^ key[i % key.size()]);
    }
    return result;
}

namespace {

const char* const MessageCaption = "Lumeroc";
const char* const SettingsKey = "LMRF";

void ShowError(const std::string& text) {
    UserDialogs().ShowMessage(text, MessageCaption, TMessageKind::Error);
}

bool WriteSettingsText(const std::string& pathText, const std::string& text, TFileAccess access) {
    std::filesystem::path path = pathText;
    // A bare file name such as default.cfg goes into the program folder.
    if (!path.has_parent_path()) {
        path = std::filesystem::path(ProgramFolder()) / path;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        ShowError("Error: Cannot create settings directory.");
        return false;
    }
    // The checksum covers the scrambled bytes, because ReadSettingsFile checks them before
    // unscrambling.
    const std::string scrambled = ScrambleText(text, SettingsKey);
    const std::uint32_t checksum = StringHash(scrambled);
    std::string bytes;
    // Lowest byte first: 0x12345678 is written 78 56 34 12, the order ReadSettingsFile
    // reassembles.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((checksum >> shift) & 0xFF);
    }
    bytes += scrambled;
    if (!ReplaceFileContents(path.string(), bytes, access)) {
        ShowError("Error: Cannot create settings file.");
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> ReadLimitedFile(const std::string& path, std::size_t limit) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t count;
    // Reading stops once the size passes limit, so at most one buffer beyond it is read; a file of
    // exactly limit bytes is still accepted.
    while (bytes.size() <= limit && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    // A read error is checked after the loop, since fread returning 0 alone does not tell end of
    // file from failure.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || bytes.size() > limit) {
        return std::nullopt;
    }
    return bytes;
}

std::string ReadSettingsFile(const std::string& path, const std::string& name) {
    const std::string bytes = ReadLimitedFile(path).value_or(std::string());
    // Four bytes are only the checksum; with no text after them the file counts as empty.
    if (bytes.size() <= 4) {
        return std::string();
    }
    const auto byte = [&bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    const std::uint32_t checksum = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    const std::string scrambled = bytes.substr(4);
    if (StringHash(scrambled) != checksum) {
        return std::string();
    }
    TSettings settings;
    if (!settings.LoadFromText(ScrambleText(scrambled, SettingsKey))) {
        return std::string();
    }
    // The name "default" accepts any tree; other names need a top-level member of that name.
    if (name != "default" && settings.Root().Member(name) == nullptr) {
        ShowError("Error: No settings for the current chart type found in the selected file.");
        return std::string();
    }
    // Returns the tree written out again, not the file's own text.
    return settings.ToText();
}

bool WriteSettingsFile(const std::string& path, const TSettings& settings, TFileAccess access) {
    return WriteSettingsText(path, settings.ToText(), access);
}

bool WriteSettingsSection(const std::string& path, const std::string& name, const std::string& text) {
    if (text.empty()) {
        return false;
    }
    TSettings settings;
    if (!settings.LoadFromText(text)) {
        return false;
    }
    TSettingsHandle handle(settings);
    // When the member cannot be entered nothing is stripped, yet the text is still written whole.
    if (handle.Enter(name)) {
        for (const std::string& key : StrippedKeys) {
            handle.Delete(key);
        }
        handle.Leave();
    }
    return WriteSettingsText(path, settings.ToText(), TFileAccess::Shared);
}
