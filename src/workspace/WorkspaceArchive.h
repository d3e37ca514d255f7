#pragma once
// The zip container of workspace files: exactly one entry, "index.dat", built and read in memory.

#include "platform/BackgroundWork.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class TArchiveRead { Done, CannotOpen, NotAFile, NoIndexEntry, Corrupted };

// The largest "index.dat" a workspace may inflate to (512 MiB): years of one-minute data of dozens of
// collars, and nothing a mailed workspace could use to exhaust the machine.
inline constexpr std::uint64_t MaxWorkspaceIndexSize = std::uint64_t{512} << 20;

// CannotOpen: the file cannot be read; NotAFile: the path names a directory, device or FIFO; NoIndexEntry:
// not a zip archive, or one without "index.dat"; Corrupted: the entry does not decompress, fails its CRC, is
// larger than MaxWorkspaceIndexSize or is there twice.
TArchiveRead ReadWorkspaceArchive(const std::string& path, std::vector<std::uint8_t>& index);
// The bytes of a zip archive holding `index` deflated as "index.dat"; empty when libzip failed or the
// work was cancelled. The compression reports to `progress` and stops when it is cancelled.
std::optional<std::string> EncodeWorkspaceArchive(std::span<const std::uint8_t> index,
                                                  TWorkProgress* progress = nullptr);
