// Saving onto what is already at the target's name: other kinds of files are refused with a reason, links are
// written through, modes are kept, and temporary files are never reached through a planted link.

#include "platform/SafeFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // The names are sorted, so comparisons do not depend on the order the directory returns them
    // in.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFile, TargetsThatAreNotRegularFilesAreRefusedWithTheReason) {
    TTempFolder folder;
    const std::string directory = folder.File("folder.png");
    fs::create_directory(directory);
    const std::string fifo = folder.File("fifo.png");
    // mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = folder.File("dangling.png");
    fs::create_symlink(folder.File("nothing/here.png"), dangling);
    struct TCase {
        std::string Path;
        std::string Reason;
    };
    const TCase cases[] = {
        {directory, "it is a directory"},
        {fifo, "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {dangling, "it is a symbolic link to a file that does not exist"},
        {folder.File("missing/x.png"), "No such file or directory"},
    };
    for (const TCase& c : cases) {
        std::string reason;
        EXPECT_FALSE(ReplaceFileContents(c.Path, "new", TFileAccess::Shared, reason)) << c.Path;
        EXPECT_EQ(reason, c.Reason) << c.Path;
    }
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
    // Nothing was added next to the refused targets, not even a temporary file.
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"dangling.png", "fifo.png", "folder.png"}));
    // The message joins the path and the reason and ends with a full stop.
    EXPECT_EQ(SaveFailureMessage("/data/x.png", "Permission denied"),
              "Could not save /data/x.png: Permission denied.");
}

TEST(SafeFile, LinksAreWrittenThroughAndModesKept) {
    TTempFolder folder;
    const std::string real = folder.File("real.txt");
    WriteBinaryFile(real, {'o', 'l', 'd'});
    const std::string link = folder.File("link.txt");
    fs::create_symlink(real, link);
    // Writing through the link replaces the contents of the file it points to, and the link itself
    // stays a link.
    ASSERT_TRUE(ReplaceFileContents(link, "new"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadTextFile(real), "new");

    // Modes 0600 and 0640 are each kept across a replacement.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        fs::permissions(real, mode);
        ASSERT_TRUE(ReplaceFileContents(real, "again"));
        EXPECT_EQ(fs::status(real).permissions(), mode);
    }
    // Files that hold secrets never become readable by others, whatever the file they replace allowed.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(ReplaceFileContents(real, "secret", TFileAccess::OwnerOnly));
    // OwnerOnly drops the others' read bit, leaving 0600.
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SafeFile, LeftTemporariesAreRemovedAndPlantedLinksNeverFollowed) {
    TTempFolder folder;
    const std::string target = folder.File("x.png");
    const std::string victim = folder.File("victim.txt");
    WriteBinaryFile(victim, {'k', 'e', 'e', 'p'});
    // Leftover temporaries of x.png, among them ".lumeroc-<8 hex>.tmp" and ".4711.tmp", are
    // removed by the save. ".backup.tmp" is kept.
    WriteBinaryFile(target + ".lumeroc-0123abcd.tmp", {'1'});
    WriteBinaryFile(target + ".4711.tmp", {'2'});
    WriteBinaryFile(target + ".backup.tmp", {'3'});
    // A temporary of another target is left alone.
    WriteBinaryFile(folder.File("y.png.lumeroc-0123abcd.tmp"), {'4'});
    // A planted link with the temporary's name is neither followed nor removed, so the victim
    // keeps its contents.
    fs::create_symlink(victim, target + ".lumeroc-89abcdef.tmp");

    ASSERT_TRUE(ReplaceFileContents(target, "picture"));
    EXPECT_EQ(ReadTextFile(target), "picture");
    EXPECT_EQ(ReadTextFile(victim), "keep");
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"victim.txt", "x.png", "x.png.backup.tmp",
                                        "x.png.lumeroc-89abcdef.tmp", "y.png.lumeroc-0123abcd.tmp"}));
}

} // namespace
