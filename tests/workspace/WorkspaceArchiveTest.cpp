// Hostile zip containers of workspace files: an entry claiming a size no index can need is refused before
// anything is inflated, and an archive with two "index.dat" entries is refused rather than one picked.

#include "workspace/WorkspaceArchive.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

void PutLE32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
    }
}

// Every local and central header of the archive made to claim `size` uncompressed bytes.
void ClaimSize(std::string& archive, std::uint32_t size) {
    for (std::size_t at = archive.find("PK\x03\x04"); at != std::string::npos;
         at = archive.find("PK\x03\x04", at + 4)) {
        PutLE32(archive, at + 22, size);
    }
    for (std::size_t at = archive.find("PK\x01\x02"); at != std::string::npos;
         at = archive.find("PK\x01\x02", at + 4)) {
        PutLE32(archive, at + 24, size);
    }
}

TEST(WorkspaceArchive, OversizedAndDoubledIndexEntriesAreRefused) {
    TTempFolder folder;
    const auto read = [&](const std::string& archive) {
        const std::string path = folder.File("w.lmr");
        WriteBinaryFile(path, std::vector<unsigned char>(archive.begin(), archive.end()));
        std::vector<std::uint8_t> index;
        return ReadWorkspaceArchive(path, index);
    };
    // A megabyte that does not compress: within the ratio deflate allows, this claim is still beyond the cap.
    const std::vector<std::uint8_t> content = RandomBytes(1 << 20);
    const std::optional<std::string> archive = EncodeWorkspaceArchive(content);
    ASSERT_TRUE(archive);
    EXPECT_EQ(read(*archive), TArchiveRead::Done);
    std::string claiming = *archive;
    ClaimSize(claiming, static_cast<std::uint32_t>(MaxWorkspaceIndexSize + (MaxWorkspaceIndexSize >> 1)));
    ASSERT_LT(MaxWorkspaceIndexSize, claiming.size() * 1100);
    EXPECT_EQ(read(claiming), TArchiveRead::Corrupted);

    // The same entry twice under the same name.
    const std::optional<std::string> small = EncodeWorkspaceArchive(std::vector<std::uint8_t>{1, 2, 3});
    ASSERT_TRUE(small);
    const std::size_t central = small->find("PK\x01\x02");
    const std::size_t end = small->find("PK\x05\x06");
    ASSERT_NE(central, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string doubled = small->substr(0, end) + small->substr(central, end - central) + small->substr(end);
    // The end record counts the entries on this disk and in all, and gives the central directory's size.
    const std::size_t record = doubled.find("PK\x05\x06");
    doubled[record + 8] = 2;
    doubled[record + 10] = 2;
    PutLE32(doubled, record + 12, static_cast<std::uint32_t>(2 * (end - central)));
    // Refused, whether the zip reader notices or the workspace reader does.
    EXPECT_NE(read(doubled), TArchiveRead::Done);
}

} // namespace
