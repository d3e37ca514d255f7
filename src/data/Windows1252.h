#pragma once
// Files that store 8-bit text (the strings of workspace records) use Windows-1252; the program works in
// UTF-8. These convert at that boundary.

#include <optional>
#include <string>

// Characters Windows-1252 cannot hold become "?", as the platform's own conversion does; malformed UTF-8
// bytes are taken as Windows-1252 bytes.
std::string Utf8ToWindows1252(const std::string& text);
std::string Windows1252ToUtf8(const std::string& text);

// The Windows-1252 bytes of a text every character of which Windows-1252 holds; otherwise nothing, and
// `refused` (when given) receives the first character it cannot hold as UTF-8 (a malformed byte as is).
std::optional<std::string> Utf8ToWindows1252Exactly(const std::string& text, std::string* refused = nullptr);
