#pragma once
// The first published version of the Whirlpool hash (Whirlpool-0): the key derivation of stored passwords
// depends on it, and no packaged library keeps this version.

#include <array>
#include <cstdint>
#include <string>

using TWhirlpoolDigest = std::array<std::uint8_t, 64>;

TWhirlpoolDigest Whirlpool0(const std::string& bytes);
