/*
 * Computes a 32-bit checksum of a byte span with MurmurHash2's multiplier and shifts: four-byte
 * little-endian groups are multiplied and folded into h, which is seeded with the length, followed
 * by the tail bytes and a final avalanche.
 */
#include "workspace/StreamHash.h"

#include <cstring>

namespace {

std::uint32_t ReadWord(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace

std::uint32_t StreamHash(std::span<const std::uint8_t> bytes, std::uint32_t seed) {
    constexpr std::uint32_t m = 0x5BD1E995;
    constexpr int r = 24;
    const std::size_t length = bytes.size();
    std::uint32_t h = seed ^ static_cast<std::uint32_t>(length);
    std::uint8_t word[4] = {0, 0, 0, 0};
    std::memcpy(word, bytes.data(), length < 4 ? length : 4);
    // `word` holds the group read last, and the loop mixes it only when another full group
    // follows. With six bytes, bytes 0–3 are loaded, the loop never runs, and bytes 4 and 5 are
    // each XORed into h as the tail.
    std::size_t position = 4;
    while (position + 4 <= length) {
        std::uint32_t k = ReadWord(word) * m;
        k ^= k >> r;
        k *= m;
        h = (h * m) ^ k;
        std::memcpy(word, bytes.data() + position, 4);
        position += 4;
    }
    if (position < length) {
        const std::size_t rest = length - position;
        std::memcpy(word, bytes.data() + position, rest);
        h ^= word[0];
        if (rest >= 2) {
            h ^= word[1];
        }
        if (rest == 3) {
            h ^= word[2];
        }
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}
