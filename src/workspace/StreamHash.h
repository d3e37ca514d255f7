#pragma once
// The checksum of workspace files. It resembles MurmurHash2 but never mixes the last complete group of
// four bytes and adds the tail bytes unshifted; files in the wild rely on exactly that, so it stays.

#include <cstdint>
#include <span>

std::uint32_t StreamHash(std::span<const std::uint8_t> bytes, std::uint32_t seed);
