/*
 * Tests for the password encryption: the Whirlpool-0 digest used to derive the key, the exact
 * ciphertext recomputed with OpenSSL's AES modes, round trips at block-boundary lengths, refusal
 * of altered or foreign text, and the Windows-1252 handling of password characters. Encrypted text
 * is base64 of the salt, then one ciphertext byte per plaintext byte, then 16 more bytes. Decode
 * turns that text back into bytes, so single bytes can be checked or altered.
 */
#include "db/Crypto.h"
#include "db/Whirlpool0.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Two lower-case hex digits per byte, as the expected digests are written; snprintf needs the
// third char for its terminator.
std::string Hex(const TWhirlpoolDigest& digest) {
    std::string text;
    for (std::uint8_t byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Each digest is 64 bytes, compared as 128 hex characters.
TEST(Whirlpool0Test, GivesThePublishedVectorsOfTheFirstVersion) {
    const struct {
        std::string Message;
        std::string Digest;
    } cases[] = {
        {"",
         "b3e1ab6eaf640a34f784593f2074416accd3b8e62c620175fca0997b1ba2347339aa0d79e754c308209ea36811dfa40c"
         "1c32f1a2b9004725d987d3635165d3c8"},
        {"a", "f4b620445ae62431dbd6dbcec64d2a3031cd2f48df5e755f30b3d069929ed4b4eda0ae65441bc86746021fb7f2167f"
              "84d67566efaba003f0abb67a42a2ce5b13"},
        {"abc",
         "54ee18b0bbd4dd38a211699f2829793156e5842df502a2a25995c6c541f28cc050ff57d4af772dee7cedcc4c34c3b"
         "8ec06446c6657f2f36c2c06464399879b86"},
        // Longer than the 32 bytes the padding leaves in a block: two blocks.
        {"The quick brown fox jumps over the lazy dog",
         "4f8f5cb531e3d49a61cf417cd133792ccfa501fd8da53ee368fed20e5fe0248c3a0b64f98a6533cee1da614c3a8ddec7"
         "91ff05fee6d971d57c1348320f4eb42d"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Hex(Whirlpool0(entry.Message)), entry.Digest) << '"' << entry.Message << '"';
    }
}

std::vector<unsigned char> Decode(const std::string& text) {
    std::vector<unsigned char> bytes(text.size());
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    // EVP_DecodeBlock counts each '=' padding character as an output byte, so one byte per
    // trailing '=' is removed. Only the last two characters can be padding, and the text must have
    // at least two.
    bytes.resize(static_cast<std::size_t>(length) -
                 static_cast<std::size_t>(std::count(text.end() - 2, text.end(), '=')));
    return bytes;
}

// The scheme is AES-256 in standard modes: the whole blocks are CBC with the encrypted all-ones block
// as IV, the tail is 8-bit CFB continuing from the last ciphertext block. OpenSSL's own modes, keyed
// with the derived key, must give the same ciphertext.
TEST(CryptoTest, CiphertextMatchesStandardModesUnderTheDerivedKey) {
    // A fixed salt of 3, 20, 37 and so on makes the ciphertext reproducible, so it can be
    // recomputed independently below.
    TSalt salt;
    for (std::size_t i = 0; i < salt.size(); ++i) {
        salt[i] = static_cast<std::uint8_t>(i * 17 + 3);
    }
    // The 8-bit bytes are encrypted: "é" is the one byte E9.
    const std::string plaintext = "a password of 21 b.\u00E9!";
    const std::string bytes = "a password of 21 b.\xE9!";
    const std::vector<unsigned char> all = Decode(EncryptPasswordWithSalt(plaintext, PassPhrase, salt));
    // The 21 plaintext bytes sit between the 16-byte salt and 16 trailing bytes, so 53 bytes in
    // all. The single whole block is at offset 16 and the 5-byte tail at offset 32.
    ASSERT_EQ(all.size(), 32 + bytes.size());
    ASSERT_TRUE(std::equal(salt.begin(), salt.end(), all.begin()));

    // The key: byte i is the XOR of the Whirlpool-0 digest of (i, key so far, 1, 16, salt, 16, phrase).
    std::string key;
    // Big-endian 32-bit encoding of each number fed into the digest.
    const auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    for (std::uint32_t i = 0; i < 32; ++i) {
        const TWhirlpoolDigest digest =
            Whirlpool0(be32(i) + key + be32(1) + be32(16) + std::string(salt.begin(), salt.end()) + be32(16) +
                       PassPhrase);
        // XOR of all 64 digest bytes gives one key byte. Each round hashes the key bytes made so
        // far, so the 32 rounds must run in order.
        std::uint8_t folded = 0;
        for (std::uint8_t b : digest) {
            folded ^= b;
        }
        key.push_back(static_cast<char>(folded));
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // Padding is switched off, so the output length equals the input length: 16 bytes for ECB and
    // CBC over one block, 5 for CFB8 over the tail. The extra 32 bytes of room are never used.
    const auto run = [&](const EVP_CIPHER* mode, const unsigned char* iv, const unsigned char* in, int size) {
        std::vector<unsigned char> out(static_cast<std::size_t>(size) + 32);
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(context, mode, nullptr, keyBytes, iv);
        EVP_CIPHER_CTX_set_padding(context, 0);
        int length = 0;
        EVP_EncryptUpdate(context, out.data(), &length, in, size);
        EVP_CIPHER_CTX_free(context);
        out.resize(static_cast<std::size_t>(length));
        return out;
    };
    const unsigned char ones[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The IV is the all-ones block encrypted under the derived key in ECB mode.
    const std::vector<unsigned char> iv = run(EVP_aes_256_ecb(), nullptr, ones, 16);
    const auto* plain = reinterpret_cast<const unsigned char*>(bytes.data());
    // The first 16 plaintext bytes are the only whole block. CFB8 then continues from that
    // ciphertext block as its IV for the remaining 5 bytes.
    const std::vector<unsigned char> blocks = run(EVP_aes_256_cbc(), iv.data(), plain, 16);
    const std::vector<unsigned char> tail = run(EVP_aes_256_cfb8(), blocks.data(), plain + 16, 5);
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), all.begin() + 16));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.begin() + 32));
    EXPECT_EQ(DecryptPassword(EncryptPasswordWithSalt(plaintext, PassPhrase, salt), PassPhrase), plaintext);
}

// The lengths sit around the 16-byte block: part of a block, exactly one or two blocks, and one
// block plus a tail. Each call draws a fresh salt, so equal passwords give different texts.
TEST(CryptoTest, RoundTripsEveryLengthWithAFreshSalt) {
    for (std::size_t length : {1, 15, 16, 17, 32, 40}) {
        const std::string password(length, 'x');
        const std::string first = EncryptPassword(password, PassPhrase);
        const std::string second = EncryptPassword(password, PassPhrase);
        EXPECT_NE(first, second);
        // Base64 of 32 + length bytes: for length 17, 4 * ((32 + 17 + 2) / 3) = 68 characters.
        EXPECT_EQ(first.size(), 4 * ((32 + length + 2) / 3));
        EXPECT_EQ(DecryptPassword(first, PassPhrase), password);
        EXPECT_EQ(DecryptPassword(second, PassPhrase), password);
    }
    // An empty password encrypts to empty text, and empty text decrypts to an empty password
    // without throwing.
    EXPECT_EQ(EncryptPassword("", PassPhrase), "");
    EXPECT_EQ(DecryptPassword("", PassPhrase), "");
}

// "secret password" has 15 bytes, so the data is 47 bytes long. Positions 0 and 15 are salt, 16
// and 30 the first and last ciphertext bytes, and 31 and 46 the first and last trailing bytes.
// Flipping one bit anywhere must throw instead of returning altered text.
TEST(CryptoTest, AnyChangedByteOrForeignTextIsInvalidData) {
    const std::string text = EncryptPassword("secret password", PassPhrase);
    std::vector<unsigned char> bytes = Decode(text);
    for (std::size_t position : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{30},
                                 bytes.size() - 16, bytes.size() - 1}) {
        std::vector<unsigned char> changed = bytes;
        changed[position] ^= 0x01;
        // Four characters per three bytes, rounded up, plus the NUL that EVP_EncodeBlock writes;
        // the string is then cut to the returned length.
        std::string encoded(4 * ((changed.size() + 2) / 3) + 1, '\0');
        encoded.resize(
            static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                                     changed.data(), static_cast<int>(changed.size()))));
        EXPECT_THROW(DecryptPassword(encoded, PassPhrase), TCryptoError) << position;
    }
    // Text that is not base64, text too short to hold a salt, and 33 zero bytes from the run of
    // 'A's all throw, as does a valid text under another phrase. The error message is "Invalid
    // data".
    for (const std::string& foreign : {std::string("plain"), std::string("abc="), std::string("****"),
                                       std::string("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")}) {
        EXPECT_THROW(DecryptPassword(foreign, PassPhrase), TCryptoError) << foreign;
    }
    EXPECT_THROW(DecryptPassword(text, "another phrase!!"), TCryptoError);
    try {
        DecryptPassword("plain", PassPhrase);
    } catch (const TCryptoError& error) {
        EXPECT_STREQ(error.what(), "Invalid data");
    }
}

// Salt bytes 0 to 15, so encryption can reproduce a stored text byte for byte.
TSalt CountingSalt() {
    TSalt salt;
    for (std::size_t i = 0; i < salt.size(); ++i) {
        salt[i] = static_cast<std::uint8_t>(i);
    }
    return salt;
}

// Other installations encrypt the password's Windows-1252 bytes: a text they stored decrypts to the same
// characters here, and one stored here is the text they store.
TEST(CryptoTest, PasswordsBeyondAsciiAreEncryptedAsWindows1252) {
    const std::string stored = "AAECAwQFBgcICQoLDA0OD8Zujbd/N4Osk2awIk6Cl//zQYgP2tU="; // "w\xF6rd \x80"
    // The text decrypts to UTF-8, so each stored 8-bit byte comes back as the character
    // Windows-1252 gives it.
    EXPECT_EQ(DecryptPassword(stored, PassPhrase), "w\u00F6rd \u20AC");
    EXPECT_EQ(EncryptPasswordWithSalt("w\u00F6rd \u20AC", PassPhrase, CountingSalt()), stored);
    // Characters from the code page's upper half, and even U+0081, are accepted and survive the
    // round trip unchanged.
    for (const std::string& password :
         {std::string("\u0152uvre\u2122 \u00BD"), std::string("\u00FF\u0081")}) {
        EXPECT_EQ(PasswordRefusal(password), "") << password;
        EXPECT_EQ(DecryptPassword(EncryptPassword(password, PassPhrase), PassPhrase), password);
    }
}

// Each refusal names the offending character in quotes and mentions Windows-1252. Both encrypt
// calls throw TPasswordCharacterError, whose message is that same text, so nothing is stored
// altered. A lone byte E9, not valid UTF-8, is refused as itself.
TEST(CryptoTest, CharactersWindows1252CannotHoldAreRefusedNotAltered) {
    const struct {
        std::string Password;
        std::string Refused;
    } cases[] = {
        {"snow \u2603 man", "\u2603"},
        {"\u65E5\u672C", "\u65E5"},
        {"smile \U0001F600", "\U0001F600"},
        {"Latin-1 byte \xE9 alone", "\xE9"},
    };
    for (const auto& c : cases) {
        const std::string refusal = PasswordRefusal(c.Password);
        EXPECT_NE(refusal.find("\"" + c.Refused + "\""), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("Windows-1252"), std::string::npos) << refusal;
        try {
            EncryptPassword(c.Password, PassPhrase);
            ADD_FAILURE() << c.Password << " was encrypted";
        } catch (const TPasswordCharacterError& error) {
            EXPECT_EQ(error.what(), refusal);
        }
        EXPECT_THROW(EncryptPasswordWithSalt(c.Password, PassPhrase, CountingSalt()),
                     TPasswordCharacterError);
    }
}

} // namespace
