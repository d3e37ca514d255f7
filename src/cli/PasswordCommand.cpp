// lumeroc-cli password: the program's password encryption, the text read from standard input.

#include "cli/Command.h"
#include "cli/DatabaseCommands.h"
#include "db/Crypto.h"

#include <iostream>
#include <memory>

namespace {

// Exactly 32 hexadecimal digits in either case are accepted. Digit pair i becomes byte i, so
// "0aff…" gives 0x0a, then 0xff.
std::optional<TSalt> ParseSalt(const std::string& hex) {
    if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    TSalt salt;
    for (std::size_t i = 0; i < salt.size(); ++i) {
        salt[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    }
    return salt;
}

int RunEncrypt(const std::string& saltText) {
    // An empty --salt means no salt was given, so EncryptPassword is used; any other text must
    // parse.
    const std::optional<TSalt> salt = saltText.empty() ? std::nullopt : ParseSalt(saltText);
    if (!saltText.empty() && !salt) {
        std::cerr << "--salt takes 32 hexadecimal digits.\n";
        return ExitUsage;
    }
    // An empty optional from ReadStandardInput ends the command with ExitRejected.
    const std::optional<std::string> input = ReadStandardInput();
    if (!input) {
        return ExitRejected;
    }
    const std::string& plaintext = *input;
    // The input is checked before it is encrypted; a non-empty refusal is reported instead.
    if (const std::string refusal = PasswordRefusal(plaintext); !refusal.empty()) {
        return RefuseCommand(refusal);
    }
    std::cout << (salt ? EncryptPasswordWithSalt(plaintext, PassPhrase, *salt)
                       : EncryptPassword(plaintext, PassPhrase))
              << '\n';
    return ExitSuccess;
}

int RunDecrypt() {
    const std::optional<std::string> input = ReadStandardInput();
    if (!input) {
        return ExitRejected;
    }
    try {
        std::cout << DecryptPassword(*input, PassPhrase) << '\n';
    } catch (const TCryptoError& error) {
        std::cerr << error.what() << '\n';
        return ExitRejected;
    }
    return ExitSuccess;
}

const TCommandRegistration Registration("password", [](CLI::App& app, TCommandContext& context) {
    auto* command = app.add_subcommand(
        "password",
        "Encrypt or decrypt a password as the program stores it; the text comes from standard input.");
    // Exactly one of encrypt and decrypt must be given.
    command->require_subcommand(1);
    // The salt text is shared so that the encrypt callback still owns it when it runs.
    auto salt = std::make_shared<std::string>();
    auto* encrypt = command->add_subcommand("encrypt", "print the encrypted text of the password");
    encrypt->add_option("--salt", *salt, "16 salt bytes as 32 hexadecimal digits (default: random)");
    encrypt->callback([salt, &context] { context.ExitCode = RunEncrypt(*salt); });
    auto* decrypt = command->add_subcommand("decrypt", "print the password of an encrypted text");
    decrypt->callback([&context] { context.ExitCode = RunDecrypt(); });
});

} // namespace
