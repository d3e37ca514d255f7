// What a workspace keeps of where its datasets came from and which is which: links that stay JSON and
// name their file exactly whatever its path, identities that stay unique, and files that are no workspace.

#include "data/ADFTestImages.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsManager.h"
#include "support/TempFolder.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceArchive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace {

const std::vector<std::uint8_t> Image = MakeADFImage({{1, 1, 1, 110}, {2, 2, 2, 110}});

class WorkspaceIdentity : public ::testing::Test {
protected:
    // A dataset of the test image loaded under `name` into `workspace`.
    static TActivityData& Load(TWorkspace& workspace, const std::string& name) {
        TByteStream stream{Image};
        return workspace.Datasets()[workspace.Datasets().LoadStream(stream, name, "", Image.size())];
    }

    // Saves the workspace with an actogram of each dataset, so that no dataset is left out.
    std::string SaveWithCharts(TWorkspace& workspace, const std::string& name) {
        TWorkspaceIndexWriter writer;
        for (int i = 0; i < workspace.Datasets().Count(); ++i) {
            writer.AddDataset(workspace.Datasets()[i]);
        }
        for (int i = 0; i < workspace.Datasets().Count(); ++i) {
            writer.AddChart(1, "(auto)", "",
                            R"({"Data":{"Dataset":")" + workspace.Datasets()[i].ID() + R"(","Channel":0}})");
        }
        const std::string path = Files.File(name);
        TWorkProgress progress;
        EXPECT_EQ(TWorkspace::WriteFile(writer, path, progress), "");
        return path;
    }

    TTempFolder Files;
    TScopedScriptedDialogs Dialogs;
};

// A link was once written by hand: a quote or backslash in the path made it malformed JSON, and characters
// Windows-1252 cannot hold were stored as "?", so the file could not be found again.
TEST_F(WorkspaceIdentity, LinksNameEveryPathExactlyAfterSavingAndOpening) {
    const std::string paths[] = {
        "/data/\u041B\u0438\u0441\u0430/fox.adf", // Cyrillic
        "/data/\u72D0\u72F8.adf",                 // CJK
        "/data/\U0001F98A.adf",                   // beyond the basic plane
        "/data/\"quoted\" \\ back.adf",
        "/data/Fuchs \u00E9 \u20AC.adf", // Windows-1252 holds these
    };
    for (const std::string& path : paths) {
        TWorkspace saved;
        Load(saved, path);
        const std::string file = SaveWithCharts(saved, "links.lmr");

        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(ReadWorkspaceArchive(file, bytes), TArchiveRead::Done);
        TWorkspaceIndex index;
        ASSERT_EQ(ParseWorkspaceIndex(bytes, index), "");
        // After the record's length, the link's length and the link as stored.
        const std::span<const std::uint8_t> record = index.Datasets.at(0).Record;
        const std::string stored(record.begin() + 6, record.begin() + 6 + (record[4] | record[5] << 8));
        EXPECT_EQ(stored.find('?'), std::string::npos) << stored;

        TWorkspace opened;
        ASSERT_TRUE(opened.Open(file, nullptr)) << Dialogs.LastMessage();
        ASSERT_EQ(opened.Datasets().Count(), 1);
        const std::string& link = opened.Datasets()[0].Link;
        EXPECT_EQ(link, saved.Datasets()[0].Link) << path;
        TSettingsHandle parsed;
        ASSERT_NO_THROW(parsed.LoadFromText(link)) << link;
        EXPECT_EQ(parsed.Get("ADF.Filename").AsString(), path);
        // The same file loaded again is recognised, not added twice.
        EXPECT_EQ(opened.Datasets().IndexOfFile(path), 0) << path;
        EXPECT_TRUE(saved.Datasets().IsADFLinkOf(link, path)) << path;
        EXPECT_EQ(opened.Charts()[0].Dataset, &opened.Datasets()[0]);
    }
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.LastMessage();
}

// A workspace whose datasets share an ID (a doctored file, or one saved after a file name had set an ID):
// the charts of that ID cannot tell which they meant. The later dataset gets an ID of its own and the user
// is told which dataset those charts show.
TEST_F(WorkspaceIdentity, SharedIdentitiesBecomeUniqueWithAWarning) {
    TWorkspace doctored;
    Load(doctored, "/data/fox.adf");
    Load(doctored, "/data/badger.adf").SetID(doctored.Datasets()[1].ID());
    const std::string shared = doctored.Datasets()[0].ID();
    ASSERT_EQ(doctored.Datasets()[1].ID(), shared);
    const std::string file = SaveWithCharts(doctored, "shared.lmr");

    TWorkspace opened;
    ASSERT_TRUE(opened.Open(file, nullptr));
    ASSERT_EQ(opened.Datasets().Count(), 2);
    EXPECT_NE(opened.Datasets()[0].ID(), opened.Datasets()[1].ID());
    const int kept = opened.Datasets().IndexOfID(shared);
    ASSERT_GE(kept, 0);
    EXPECT_EQ(opened.Datasets()[kept].Title(), "badger.adf") << "the first stored keeps it";
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.LastMessage(), "Dataset \"fox.adf\" has the ID \"" + shared +
                                         "\" of dataset \"badger.adf\" and was given a new one; the charts "
                                         "of that ID show \"badger.adf\".");
    for (int i = 0; i < opened.Charts().Count(); ++i) {
        EXPECT_EQ(opened.Charts()[i].Dataset, &opened.Datasets()[kept]);
    }
}

// A device or FIFO given as the workspace once gave "Unexpected file structure" or waited for a writer.
TEST_F(WorkspaceIdentity, FilesThatAreNoRegularFileAreRefusedByName) {
    const std::string fifo = Files.File("pipe.lmr");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/null"), Files.Path().string(), fifo}) {
        TWorkspace workspace;
        auto opening = std::async(std::launch::async, [&] { return workspace.Open(path, nullptr); });
        if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let a reader that waits for a writer go on, so that the test ends.
            close(open(path.c_str(), O_WRONLY));
            ADD_FAILURE() << path << " was waited on";
        }
        EXPECT_FALSE(opening.get()) << path;
        EXPECT_EQ(Dialogs.LastMessage(), "Could not open " + path + ": it is not a regular file.");
    }
}

} // namespace
