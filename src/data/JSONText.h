#pragma once
// The string literals of JSON text as the settings text form writes them. Here rather than with the
// settings tree, so that texts the datasets build themselves (their links) are quoted the same way.

#include <string>

// The JSON string literal of text: quoted, with the escapes \b, \t, \n, \f, \r, a backslash before each ",
// / and \, and \u for any other byte below 32. Bytes that are not UTF-8 become U+FFFD.
std::string QuoteJSON(const std::string& text);
