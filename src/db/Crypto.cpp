/*
 * Encrypts and decrypts stored connection passwords and checks them with a MAC. A 32-byte key is
 * derived from the pass phrase and a 16-byte salt through Whirlpool0. TPasswordCipher runs whole
 * 16-byte blocks in cipher block chaining and any tail in 8-bit cipher feedback, starting from the
 * encryption of sixteen 0xFF bytes. Its MAC is the encryption of the final feedback register. The
 * stored text is base64 of salt, ciphertext and MAC, and the passwords are converted between UTF-8
 * and Windows-1252 on the way in and out.
 */
#include "db/Crypto.h"

#include "data/Windows1252.h"
#include "db/Whirlpool0.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

const std::string PassPhrase = "Tq7#Lm2$Rv9&Xp4!";

namespace {

constexpr std::size_t BlockSize = 16;
constexpr std::size_t KeySize = 32;
constexpr std::size_t MACSize = 16;

using TBlock = std::array<std::uint8_t, BlockSize>;
using TBytes = std::vector<std::uint8_t>;

// Four bytes, most significant first: 1 gives "\0\0\0\1".
std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Each key byte folds the digest of (index, key so far, 1, salt, pass phrase) into one byte.
std::array<std::uint8_t, KeySize> DeriveKey(const std::string& passPhrase, const TSalt& salt) {
    std::array<std::uint8_t, KeySize> key{};
    const std::string saltText(salt.begin(), salt.end());
    // Each byte depends on all earlier key bytes, so the 32 digests must be computed in order.
    for (std::size_t i = 0; i < KeySize; ++i) {
        const std::string input = BigEndian32(static_cast<std::uint32_t>(i)) +
                                  std::string(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(i)) +
                                  BigEndian32(1) + BigEndian32(static_cast<std::uint32_t>(saltText.size())) +
                                  saltText + BigEndian32(static_cast<std::uint32_t>(passPhrase.size())) +
                                  passPhrase;
        std::uint8_t folded = 0;
        // XOR of all digest bytes, so each key byte carries one byte of the digest.
        for (std::uint8_t byte : Whirlpool0(input)) {
            folded ^= byte;
        }
        key[i] = folded;
    }
    return key;
}

// Single AES-256 block operations under one key, in both directions.
class TBlockCipher {
public:
    explicit TBlockCipher(const std::array<std::uint8_t, KeySize>& key) {
        // ECB here handles one block per call; the chaining is done by TPasswordCipher.
        if (!Encrypter || !Decrypter ||
            EVP_EncryptInit_ex(Encrypter.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1 ||
            EVP_DecryptInit_ex(Decrypter.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr) != 1) {
            throw std::runtime_error("The cipher could not be set up.");
        }
        // Without padding, one 16-byte update yields exactly 16 bytes at once, which Run checks.
        EVP_CIPHER_CTX_set_padding(Encrypter.get(), 0);
        EVP_CIPHER_CTX_set_padding(Decrypter.get(), 0);
    }

    TBlock Encrypt(const TBlock& in) { return Run(Encrypter.get(), EVP_EncryptUpdate, in); }
    TBlock Decrypt(const TBlock& in) { return Run(Decrypter.get(), EVP_DecryptUpdate, in); }

private:
    using TUpdate = int (*)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);
    static TBlock Run(EVP_CIPHER_CTX* context, TUpdate update, const TBlock& in) {
        TBlock out{};
        int length = 0;
        if (update(context, out.data(), &length, in.data(), static_cast<int>(BlockSize)) != 1 ||
            length != static_cast<int>(BlockSize)) {
            throw std::runtime_error("The cipher failed.");
        }
        return out;
    }

    struct TFree {
        void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, TFree> Encrypter{EVP_CIPHER_CTX_new()};
    std::unique_ptr<EVP_CIPHER_CTX, TFree> Decrypter{EVP_CIPHER_CTX_new()};
};

// Whole blocks in cipher block chaining, the tail byte by byte in 8-bit cipher feedback; the feedback
// register is left for the MAC.
class TPasswordCipher {
public:
    // Starting from the same register in both directions is what lets decryption follow
    // encryption; salt and pass phrase set the key.
    TPasswordCipher(const std::string& passPhrase, const TSalt& salt) : Cipher(DeriveKey(passPhrase, salt)) {
        TBlock ones;
        ones.fill(0xFF);
        Feedback = Cipher.Encrypt(ones);
    }

    // Keeps its state across calls, so one object serves one password: Transform once, then MAC.
    TBytes Transform(const TBytes& in, bool encrypt) {
        TBytes out(in.size());
        // For example 20 bytes make one chained block of 16 and a tail of 4 bytes in feedback
        // mode.
        const std::size_t whole = in.size() / BlockSize * BlockSize;
        for (std::size_t offset = 0; offset < whole; offset += BlockSize) {
            TBlock block;
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(offset), BlockSize, block.begin());
            TBlock result;
            if (encrypt) {
                for (std::size_t i = 0; i < BlockSize; ++i) {
                    block[i] ^= Feedback[i];
                }
                result = Cipher.Encrypt(block);
                Feedback = result;
            } else {
                result = Cipher.Decrypt(block);
                for (std::size_t i = 0; i < BlockSize; ++i) {
                    result[i] ^= Feedback[i];
                }
                Feedback = block;
            }
            std::copy(result.begin(), result.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
        }
        for (std::size_t i = whole; i < in.size(); ++i) {
            // The pad for each tail byte is the first byte of the register's encryption.
            const std::uint8_t pad = Cipher.Encrypt(Feedback)[0];
            out[i] = in[i] ^ pad;
            std::copy(Feedback.begin() + 1, Feedback.end(), Feedback.begin());
            // The register always takes the ciphertext byte (the output when encrypting, the input
            // when decrypting), so both sides shift in the same bytes.
            Feedback.back() = encrypt ? out[i] : in[i];
        }
        return out;
    }

    // By then the register holds the last 16 bytes of the initial register followed by the
    // ciphertext, so a changed ciphertext byte in that span changes the MAC.
    TBlock MAC() { return Cipher.Encrypt(Feedback); }

private:
    TBlockCipher Cipher;
    TBlock Feedback{};
};

std::string Base64Encode(const TBytes& bytes) {
    // EVP_EncodeBlock writes 4 characters per 3 bytes, the last group padded with "=", plus a
    // terminating NUL; the resize drops the NUL.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

TBytes Base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) {
        throw TCryptoError();
    }
    // Base64 text whose length is not a multiple of 4 never reaches the decoder.
    TBytes bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        throw TCryptoError();
    }
    // The decoder counts the bytes that "=" padding stands for.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it) {
        ++padding;
    }
    // For example "QQ==" decodes to 3 bytes with 2 of padding, which leaves 1 byte.
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace

std::string PasswordRefusal(const std::string& plaintext) {
    std::string refused;
    // On failure the converter fills `refused` with the text it could not convert, which the
    // message quotes.
    if (Utf8ToWindows1252Exactly(plaintext, &refused)) {
        return {};
    }
    return "The password cannot be stored: \"" + refused +
           "\" is not a character of the Western European character set (Windows-1252) that stored "
           "passwords use.";
}

std::string EncryptPasswordWithSalt(const std::string& plaintext, const std::string& passPhrase,
                                    const TSalt& salt) {
    // An empty password is stored as an empty text without checking characters or drawing a salt.
    if (plaintext.empty()) {
        return {};
    }
    const std::optional<std::string> bytes = Utf8ToWindows1252Exactly(plaintext);
    if (!bytes) {
        throw TPasswordCharacterError(PasswordRefusal(plaintext));
    }
    TPasswordCipher cipher(passPhrase, salt);
    const TBytes ciphertext = cipher.Transform(TBytes(bytes->begin(), bytes->end()), true);
    const TBlock mac = cipher.MAC();
    // Layout: 16 salt bytes, then as many cipher bytes as the password has Windows-1252 bytes,
    // then 16 MAC bytes; 20 bytes give 52, base64 72 characters.
    TBytes all(salt.begin(), salt.end());
    all.insert(all.end(), ciphertext.begin(), ciphertext.end());
    all.insert(all.end(), mac.begin(), mac.end());
    return Base64Encode(all);
}

std::string EncryptPassword(const std::string& plaintext, const std::string& passPhrase) {
    if (plaintext.empty()) {
        return {};
    }
    TSalt salt{};
    // RAND_bytes returns 1 only when it filled the whole salt.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("No random bytes for a salt.");
    }
    return EncryptPasswordWithSalt(plaintext, passPhrase, salt);
}

std::string DecryptPassword(const std::string& text, const std::string& passPhrase) {
    if (text.empty()) {
        return {};
    }
    const TBytes all = Base64Decode(text);
    // At least salt and MAC must be present; exactly 32 bytes means an empty ciphertext.
    if (all.size() < sizeof(TSalt) + MACSize) {
        throw TCryptoError();
    }
    TSalt salt;
    std::copy_n(all.begin(), salt.size(), salt.begin());
    const auto cipherBegin = all.begin() + static_cast<std::ptrdiff_t>(salt.size());
    const auto cipherEnd = all.end() - static_cast<std::ptrdiff_t>(MACSize);
    // The salt read from the text rebuilds the key that encrypted it.
    TPasswordCipher cipher(passPhrase, salt);
    const TBytes plaintext = cipher.Transform(TBytes(cipherBegin, cipherEnd), false);
    const TBlock mac = cipher.MAC();
    // The MAC is checked before the plaintext is returned, so a text that fails it only throws.
    if (!std::equal(mac.begin(), mac.end(), cipherEnd)) {
        throw TCryptoError();
    }
    return Windows1252ToUtf8(std::string(plaintext.begin(), plaintext.end()));
}
