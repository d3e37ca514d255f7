#pragma once
// Passwords kept in the settings: salted, encrypted and authenticated under the program's pass phrase,
// in a form that texts stored by other installations of the program decrypt with. Those installations
// encrypt the password's Windows-1252 bytes; the functions take and give UTF-8.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// The only pass phrase the program uses; stored texts depend on it.
extern const std::string PassPhrase;

using TSalt = std::array<std::uint8_t, 16>;

// "Invalid data": a text that is not base64, too short, or whose MAC does not verify.
class TCryptoError : public std::runtime_error {
public:
    TCryptoError() : std::runtime_error("Invalid data") {}
};

// A password holding a character that Windows-1252 cannot hold, which a stored text could only keep altered.
class TPasswordCharacterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message refusing such a password, or "" for a password that can be stored.
std::string PasswordRefusal(const std::string& plaintext);

// base64(salt, ciphertext, MAC); "" for an empty plaintext. A fresh random salt each time. Throws
// TPasswordCharacterError (with the message of PasswordRefusal) rather than store an altered password.
std::string EncryptPassword(const std::string& plaintext, const std::string& passPhrase);
// The same with a given salt, so that a text can be reproduced.
std::string EncryptPasswordWithSalt(const std::string& plaintext, const std::string& passPhrase,
                                    const TSalt& salt);
// "" for an empty text; throws TCryptoError for a text that does not verify.
std::string DecryptPassword(const std::string& text, const std::string& passPhrase);
