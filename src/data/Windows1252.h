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

// JSON text (a dataset's link) in a Windows-1252 file: a character Windows-1252 cannot hold is written as a
// JSON \u escape (two for one beyond U+FFFF), so that the text stays the same JSON and nothing is lost;
// the rest as Utf8ToWindows1252 writes it.
std::string Utf8JSONToWindows1252(const std::string& json);
// The reverse: Windows1252ToUtf8, and the \u escapes of characters Windows-1252 cannot hold become those
// characters again. Other escapes stay as they are, so text without such escapes reads as before.
std::string Windows1252JSONToUtf8(const std::string& stored);
