// The data-cache records without a server: the jobs they send, how answers are matched and what start-up
// keeps.

#include "db/DataCache.h"
#include "app/AppTestSupport.h"
#include "db/Connections.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Cache is built from Settings with two callbacks: one collects each sent job text in Jobs, the
// other counts saves. Members are declared so that Settings, Jobs and Saves exist before Cache,
// and Cache is destroyed first.
class DataCacheTest : public testing::Test {
protected:
    DataCacheTest()
        : Cache(
              Settings, [this](const std::string& job) { Jobs.push_back(job); }, [this] { ++Saves; }) {
        // The connection "Main" supplies the credentials a record falls back to when it carries
        // none.
        TConnectionList(Settings).Add({"Main", {"db.example", 5432, "collars", "reader", "secret"}, true});
        std::filesystem::create_directories(Folder());
    }

    // Lies inside the temporary folder and is created in the constructor, so tests can write cache
    // files into it.
    std::string Folder() const { return Files.File("cache"); }

    // A record as the dialog makes it, with extra members.
    void AddRecord(const std::string& extra) {
        TSettingsHandle handle(Settings);
        handle.Enter("DataCache");
        // Every record shares connection, animal "Fox", code, dt, collar and dates. The extra text
        // must begin with a comma, since it is spliced in just before the closing brace.
        handle.AddToList(R"({"Connection":"Main","Host":"db.example","Port":5432,"Database":"collars",)"
                         R"("Animal":1,"AnimalName":"Fox","Code":1,"dt":300,"Collar":11,"StartDate":40666,)"
                         R"("EndDate":40667)" +
                         extra + "}");
    }

    std::string Member(int index, const std::string& key) {
        return StringAt(TSettingsHandle(Settings), "DataCache." + std::to_string(index) + "." + key);
    }

    TTempFolder Files;
    TScopedScriptedDialogs Dialogs;
    TSettings Settings;
    std::vector<std::string> Jobs;
    int Saves = 0;
    TDataCache Cache;
};

// An answer with an empty ID matches nothing, not even records without an ID. Only job2's record
// becomes Failed; the file record and job1 stay as they were, and exactly one save follows.
TEST_F(DataCacheTest, AnswersMatchOnlyTheirOwnNonEmptyID) {
    AddRecord(R"(,"Filename":"/nowhere/a.adf")");
    AddRecord(R"(,"Username":"reader","Password":"","ID":"job1","State":"Loading")");
    AddRecord(R"(,"Username":"reader","Password":"","ID":"job2","State":"Loading")");
    const std::string untouched = Cache.RecordText(0);
    EXPECT_FALSE(Cache.HandleAnswer({"Error: x", "", true}));
    EXPECT_TRUE(Cache.HandleAnswer({"Error: Database connection problem.\r\nno", "job2", true}));
    EXPECT_EQ(Cache.RecordText(0), untouched);
    EXPECT_EQ(Cache.State(1), "Loading");
    EXPECT_EQ(Cache.State(2), "Failed");
    EXPECT_EQ(Saves, 1);
}

// A successful answer's text is the file path. Three bytes do not read as a cache file, so the
// record fails and the file is deleted.
TEST_F(DataCacheTest, ASuccessWhoseFileDoesNotReadIsAFailureAndTheFileGoes) {
    AddRecord(R"(,"Username":"reader","Password":"","ID":"job1","State":"Loading")");
    const std::string file = Folder() + "/broken.adf";
    WriteBinaryFile(file, {1, 2, 3});
    EXPECT_TRUE(Cache.HandleAnswer({file, "job1", false}));
    EXPECT_EQ(Cache.State(0), "Failed");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Only Retry records are sent. The first lacks credentials, so it takes "Main"'s username and a
// new 8-character ID; the second keeps ID x1. Both become Loading, which keeps a second
// SendRetries from sending them again.
TEST_F(DataCacheTest, JobsAlwaysCarryIDHostAndUserAndWaitingRecordsAreNotSentTwice) {
    AddRecord(R"(,"State":"Retry")"); // credentials from "Main"
    AddRecord(R"(,"Username":"other","Password":"","ID":"x1","State":"Retry")");
    AddRecord(R"(,"State":"Failed")");
    TSettingsHandle(Settings).Set("DataCache.2.Connection", "\"Gone\"");
    Cache.SendRetries();
    ASSERT_EQ(Jobs.size(), 2u);
    EXPECT_NE(Jobs[0].find("\"Username\":\"reader\""), std::string::npos);
    EXPECT_EQ(Member(0, "ID").size(), 8u);
    EXPECT_EQ(Member(1, "ID"), "x1");
    EXPECT_EQ(Cache.State(0), "Loading");
    EXPECT_EQ(Cache.State(1), "Loading");
    Cache.SendRetries();
    EXPECT_EQ(Jobs.size(), 2u);

    // A record whose connection is gone cannot be sent: it stays failed and the user is told.
    EXPECT_FALSE(Cache.QueueDownload(2));
    EXPECT_EQ(Jobs.size(), 2u);
    EXPECT_EQ(Cache.State(2), "Failed");
    EXPECT_EQ(Dialogs.LastMessage(), "\"Fox\" can not be downloaded again: its connection no longer exists.");
}

// In the first pass the callback is asked once and answers false, and the unreferenced files stay.
// The second pass, with true and a consenting callback, deletes them, while kept.adf survives
// because its record names it through "/./".
TEST_F(DataCacheTest, StartUpDeletesOrphansOnlyWhenTheSettingsWereRead) {
    const std::string kept = Folder() + "/kept.adf";
    WriteBinaryFile(kept, {0});
    // The same file named through another spelling of the folder.
    AddRecord(R"(,"Filename":")" + Folder() + R"(/./kept.adf")");
    AddRecord(R"(,"Filename":")" + Folder() + R"(/vanished.adf")");
    AddRecord("");
    for (const char* name : {"orphan.adf", "x.adf.123.tmp"}) {
        WriteBinaryFile(Folder() + "/" + name, {0});
    }
    int asked = 0;
    Cache.Reconcile(Folder(), false, [&asked] {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 1);
    // The vanished file's record was cancelled, the record with neither state nor file removed.
    ASSERT_EQ(Cache.Count(), 1);
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/orphan.adf"));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/x.adf.123.tmp"));

    Cache.Reconcile(Folder(), true, [] { return true; });
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/orphan.adf"));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/x.adf.123.tmp"));
    EXPECT_TRUE(Jobs.empty());
}

// With true and a consenting callback, a record whose file is gone is queued again instead of
// removed: it becomes Loading, takes the username from "Main", gets a new 8-character ID and has
// its file name cleared.
TEST_F(DataCacheTest, AVanishedFileIsDownloadedAgainUnderAFreshIDWithItsConnectionsCredentials) {
    AddRecord(R"(,"Filename":")" + Folder() + R"(/vanished.adf","LoadDate":45000.5)");
    Cache.Reconcile(Folder(), true, [] { return true; });
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Cache.State(0), "Loading");
    EXPECT_EQ(Member(0, "Username"), "reader");
    EXPECT_EQ(Member(0, "ID").size(), 8u);
    EXPECT_EQ(Member(0, "Filename"), "");
}

// Commit stops at a loaded record whose file is missing: it shows the message and returns false.
// The failed record, already deleted before that point, stays deleted.
TEST_F(DataCacheTest, DeletingALoadedRecordWithoutItsFileStops) {
    AddRecord(R"(,"Filename":"/nowhere/a.adf")");
    AddRecord(R"(,"State":"Failed")");
    EXPECT_FALSE(Cache.Commit({0, 1}, {}, {}));
    EXPECT_EQ(Dialogs.LastMessage(), "Local cache file not found.");
    // The failed record went first (last to first); the loaded one stays.
    ASSERT_EQ(Cache.Count(), 1);
    EXPECT_EQ(Member(0, "Filename"), "/nowhere/a.adf");
}

} // namespace
