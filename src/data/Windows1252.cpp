#include "data/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes Windows-1252 leaves unassigned map to the C1
// controls of the same number.
constexpr std::array<char32_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Any other is looked up in the
// table, whose index i stands for byte 0x80 + i; a code point the table lacks has no byte.
std::optional<char> EncodeExactly(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

char EncodeCodePoint(char32_t code) {
    return EncodeExactly(code).value_or('?');
}

// Lengths follow UTF-8: one byte below 0x80, two below 0x800, three below 0x10000, four above. The
// lead byte carries the high bits, and each continuation byte carries six more with 10 in its top
// bits.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendEscape(std::string& out, char32_t unit) {
    char escape[8];
    // Four upper-case hex digits; 8 bytes hold the six characters and the terminator for any unit
    // up to 0xFFFF, which covers every value the callers here pass.
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
    out += escape;
}

// The code unit of the escape "\uXXXX" at `i`, or nothing when there is none.
std::optional<char32_t> EscapeAt(const std::string& text, std::size_t i) {
    // The bounds check comes first, so none of the six characters is read past the end.
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') {
        return std::nullopt;
    }
    char32_t unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        unit = unit << 4 | static_cast<char32_t>(digit);
    }
    return unit;
}

// The length of the UTF-8 sequence starting at `i` and its code point; 0 when it is malformed.
std::size_t DecodeUtf8(const std::string& text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t first = byte(i);
    // Lead bytes from 0x80 to 0xC1 are continuation bytes or would begin overlong two-byte forms,
    // so they give 0.
    std::size_t length = first >= 0xF0 && first < 0xF8 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For example, C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
    code = first & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    return length;
}

} // namespace

std::string Utf8ToWindows1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<std::uint8_t>(text[i]);
        char32_t code = 0;
        // ASCII skips decoding and, like a malformed byte, is copied unchanged.
        const std::size_t length = first < 0x80 ? 0 : DecodeUtf8(text, i, code);
        if (length == 0) {
            out += text[i];
            ++i;
        } else {
            out += EncodeCodePoint(code);
            i += length;
        }
    }
    return out;
}

// Stops at the first character that has no byte, so a partial result is never returned.
std::optional<std::string> Utf8ToWindows1252Exactly(const std::string& text, std::string* refused) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = code < 0x80 ? 1 : DecodeUtf8(text, i, code);
        const std::optional<char> byte = length == 0 ? std::nullopt : EncodeExactly(code);
        if (!byte) {
            // A malformed byte has length 0, so at least that one byte is reported.
            if (refused) {
                *refused = text.substr(i, std::max<std::size_t>(length, 1));
            }
            return std::nullopt;
        }
        out += *byte;
        i += length;
    }
    return out;
}

std::string Windows1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Only 0x80..0x9F need the table, so every byte yields exactly one character and this
        // conversion cannot fail.
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t{byte});
    }
    return out;
}

std::string Utf8JSONToWindows1252(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size();) {
        char32_t code = static_cast<std::uint8_t>(json[i]);
        const std::size_t length = code < 0x80 ? 1 : DecodeUtf8(json, i, code);
        // Malformed bytes, and sequences that decode above U+10FFFF, are copied byte by byte.
        if (length == 0 || code > 0x10FFFF) {
            out += json[i];
            ++i;
            continue;
        }
        if (const std::optional<char> byte = EncodeExactly(code)) {
            out += *byte;
        } else if (code < 0x10000) {
            AppendEscape(out, code);
        } else {
            AppendEscape(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendEscape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        i += length;
    }
    return out;
}

std::string Windows1252JSONToUtf8(const std::string& stored) {
    // Bytes are turned into UTF-8 first. The backslash, the u and the hex digits are ASCII, so
    // escapes read the same either way.
    const std::string text = Windows1252ToUtf8(stored);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            out += text[i++];
            continue;
        }
        std::optional<char32_t> code = EscapeAt(text, i);
        std::size_t length = 6;
        // A high surrogate must be followed at once by a low-surrogate escape to make one
        // character; otherwise code is emptied and the escape text is kept.
        if (code && *code >= 0xD800 && *code < 0xDC00) {
            const std::optional<char32_t> low = EscapeAt(text, i + 6);
            code = low && *low >= 0xDC00 && *low < 0xE000
                       ? std::optional<char32_t>(0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00))
                       : std::nullopt;
            length = 12;
        }
        // Only escapes Utf8JSONToWindows1252 could have written are turned back. A character
        // Windows-1252 holds would have been stored as its byte, and a lone surrogate is no
        // character, so both stay escapes.
        if (code && !(*code >= 0xD800 && *code < 0xE000) && !EncodeExactly(*code)) {
            AppendUtf8(out, *code);
            i += length;
        } else {
            // Any other escape, "\\" among them, is kept whole, so that its second character is not
            // taken for the start of one.
            out.append(text, i, std::min<std::size_t>(2, text.size() - i));
            i += 2;
        }
    }
    return out;
}
