// Downloads through the main window's loader thread from the real test server: the cache file holds
// exactly the rows asked for, failures leave the cache as it was, and interrupted downloads resume.
// Every test runs once without PG* variables and once with misleading ones.

#include "app/AppTestSupport.h"
#include "app/ApplicationSettings.h"
#include "app/MainForm.h"
#include "db/AnimalQueries.h"
#include "db/Connections.h"
#include "db/PostgresServer.h"
#include "settings/SettingsFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::vector<std::string> CacheFiles() {
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overload yields no entries instead of throwing when the cache folder does not
    // exist yet.
    for (const auto& entry : std::filesystem::directory_iterator(CacheFolder(), error)) {
        files.push_back(entry.path().filename().string());
    }
    return files;
}

unsigned Permissions(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    // The mask keeps only the nine permission bits and drops the file type, so results compare
    // directly with 0600 and 0700.
    return status.st_mode & 0777;
}

class DownloadTest : public testing::TestWithParam<bool> {
protected:
    // With the parameter false, the empty map still removes every PG* variable, so both runs start
    // from a known environment. Pg is set before Form starts, so the loader thread sees it.
    DownloadTest() : Pg(GetParam() ? MisleadingEnvironment : std::map<std::string, std::string>{}) {}

    void StartForm() {
        Form = std::make_unique<TMainForm>();
        // Form is replaced only after the new form exists, so a test that needs the old one gone
        // must reset it first.
        Form->StartUp("{}", {});
    }

    void AddConnection(const std::string& name, const TConnectionParameters& parameters) {
        TConnectionList(Form->Settings()).Add({name, parameters, true});
    }

    // Queues one request of the fox in mode 1 and waits for the loader's answer.
    int Download(const TConnectionParameters& parameters, const TAnimal& animal,
                 const TActivityModeChoice& mode, int from, int to, bool asDataset = false) {
        // The new record is appended to the data cache, so its index is the count before the
        // commit. That same index, passed as the third argument, opens the record as a dataset.
        const int index = Form->DataCache().Count();
        Form->CommitLoadDataset({}, {DownloadRequestText("Test", parameters, animal, mode, from, to)},
                                asDataset ? std::vector<int>{index} : std::vector<int>{});
        // Waits up to 30 seconds for the loader's answer. The index is returned even if the wait
        // fails, so the checks that follow report what happened.
        EXPECT_TRUE(Form->ProcessLoaderAnswers(std::chrono::seconds(30)));
        return index;
    }

    // The record's JSON text, read through a handle of its own.
    std::unique_ptr<TSettingsHandle> Record(int index) {
        return std::make_unique<TSettingsHandle>(Form->DataCache().RecordText(index));
    }

    TAppEnvironment Environment;
    TScopedScriptedDialogs Dialogs;
    TPgEnvironment Pg;
    std::unique_ptr<TMainForm> Form;
};

TEST_P(DownloadTest, CacheFileHoldsExactlyTheRowsOfTheDaysAskedFor) {
    StartForm();
    // 3 May reads as 5 March, and 20 May as no date at all, in month-first order.
    for (int day : {May3, May20}) {
        // Both days are also opened as datasets, which gives the two datasets checked below.
        const int index = Download(ReaderParameters(), Fox, {1, 300, 11}, day, day, true);
        const auto record = Record(index);
        // A record without "State" is a finished load. A failed one holds "Failed", as the next
        // test expects.
        ASSERT_FALSE(record->Exists("State")) << record->ToText() << Dialogs.LastMessage();
        // The record keeps no identity or credentials once loaded.
        for (const char* gone : {"ID", "Username", "Password"}) {
            EXPECT_FALSE(record->Exists(gone));
        }
        const std::string file = record->Get("Filename").AsString();
        EXPECT_EQ(ReadBinaryFile(file), ExpectedFoxDay(day));
        // Cache files are readable and writable by their owner only.
        EXPECT_EQ(Permissions(file), 0600u);
        EXPECT_GT(record->Get("LoadDate").AsDouble(), 46000);
    }
    ASSERT_EQ(Form->Datasets().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Form->Datasets()[i].State, TDatasetState::Loaded);
        // 288 samples is one day at 300 s, since 288 × 300 = 86400, which matches the rows
        // ExpectedFoxDay builds.
        EXPECT_EQ(Form->Datasets()[i].SampleCount(), 288);
    }
    // Every change of the records was saved at once, readable by the user alone.
    EXPECT_NE(ReadSettingsFile(Environment.SettingsFile(), "default").find("\"Filename\""),
              std::string::npos);
    EXPECT_EQ(Permissions(Environment.SettingsFile()), 0600u);
    EXPECT_EQ(Permissions(std::filesystem::path(Environment.SettingsFile()).parent_path().string()), 0700u);
}

TEST_P(DownloadTest, FailuresGiveTheMessageAndLeaveTheCacheAsItWas) {
    TConnectionParameters wrongPassword = ReaderParameters();
    wrongPassword.Password = "x";
    TConnectionParameters serverDown = ReaderParameters();
    // Port 1 has no server, so the connection fails before any query.
    serverDown.Port = 1;
    TConnectionParameters noRights = ReaderParameters();
    // The guest role can log in but may not run the query, which gives the server's "permission
    // denied".
    noRights.Username = "collar_guest";
    noRights.Password = "guest";
    const std::string problem = "Error: Database connection problem.\r\n";
    const struct {
        const char* Name;
        TConnectionParameters Parameters;
        TAnimal Animal;
        TActivityModeChoice Mode;
        int Day;
        std::string Message;
    } cases[] = {
        {"wrong password", wrongPassword, Fox, {1, 300, 11}, May3, problem + "connection to server"},
        {"server down", serverDown, Fox, {1, 300, 11}, May3, problem + "connection to server"},
        {"refused query", noRights, Fox, {1, 300, 11}, May3, problem + "ERROR:  permission denied"},
        {"test mode",
         ReaderParameters(),
         {2, "Chamois (C07)"},
         {9, 300, 21},
         40969,
         "Error: Activity mode 9 with an interval of 300 s can not be processed."},
        {"interval the code does not fix",
         ReaderParameters(),
         Fox,
         {1, 64, 11},
         May3,
         "Error: Activity mode 1 with an interval of 64 s can not be processed."},
        {"beyond 24 bits",
         ReaderParameters(),
         {2, "Chamois (C07)"},
         {4, 8, 21},
         38353,
         "Error: The sample of 2005-01-01 00:00:08 lies outside"},
        {"before 2000",
         ReaderParameters(),
         {3, "Badger (B02)"},
         {1, 300, 31},
         36525,
         "Error: The sample of 1999-12-31 23:05:00 lies before 2000-01-01"},
    };
    StartForm();
    for (const auto& entry : cases) {
        const int index = Download(entry.Parameters, entry.Animal, entry.Mode, entry.Day, entry.Day, true);
        // A failed download keeps its record, marked "Failed", and its dataset becomes Failed as
        // well.
        EXPECT_EQ(Record(index)->Get("State").AsString(), "Failed") << entry.Name;
        EXPECT_EQ(Form->Datasets()[Form->Datasets().Count() - 1].State, TDatasetState::Failed) << entry.Name;
        // No file may be left, not even for the cases where the rows were read before storing
        // failed.
        EXPECT_TRUE(CacheFiles().empty()) << entry.Name;
    }
    // The answers' texts, as the command-line tool shows them.
    TAnswerQueue answers;
    // One connection object serves every job in turn.
    TPgConnection connection;
    for (const auto& entry : cases) {
        const std::string job =
            DownloadRequestText("", entry.Parameters, entry.Animal, entry.Mode, entry.Day, entry.Day);
        const TDBLoaderMessage answer =
            RunDownloadJob(job, CacheFolder(), connection, [](std::shared_ptr<pg_cancel>) {});
        EXPECT_TRUE(answer.Failed);
        // rfind with position 0 only matches at the start, so this checks that the answer begins
        // with the expected message.
        EXPECT_EQ(answer.Text.rfind(entry.Message, 0), 0u) << entry.Name << ": " << answer.Text;
    }
    // A cache folder that cannot be made: the rows were read, but nothing is written.
    const std::string blocked = CacheFolder() + "-file";
    // A regular file stands where the cache folder's parent must be, so creating blocked +
    // "/cache" fails.
    WriteBinaryFile(blocked, {0});
    const TDBLoaderMessage answer =
        RunDownloadJob(DownloadRequestText("", ReaderParameters(), Fox, {1, 300, 11}, May3, May3),
                       blocked + "/cache", connection, [](std::shared_ptr<pg_cancel>) {});
    EXPECT_EQ(answer.Text, "Error: Failed to create cache directory");
}

TEST_P(DownloadTest, UnfinishedDownloadsResumeAtTheNextStart) {
    StartForm();
    AddConnection("Test", ReaderParameters());
    TSettingsHandle settings(Form->Settings());
    // A download that was running when the program ended, and a loaded record whose file vanished.
    settings.Enter("DataCache");
    const auto request = [](int day) {
        return DownloadRequestText("Test", ReaderParameters(), Fox, {1, 300, 11}, day, day);
    };
    settings.AddToList(request(May3));
    // A record with an ID and the state "Loading" is what an interrupted download leaves.
    settings.Set("0.ID", "\"AbCd1234\"");
    settings.Set("0.State", "\"Loading\"");
    settings.AddToList(request(May20));
    for (const char* key : {"Username", "Password"}) {
        // The second record has the shape of a finished load whose file has since gone.
        settings.Delete(std::string("1.") + key);
    }
    // Set takes JSON text, so the path must be quoted, just as the ID above is.
    settings.Set("1.Filename", QuoteJSON(CacheFolder() + "/vanished.adf"));
    settings.Leave();
    Form->SaveSettings();
    std::filesystem::create_directories(CacheFolder());
    // An orphaned file that no record names must be gone once the next start has finished.
    WriteBinaryFile(CacheFolder() + "/orphan.adf", {1, 2, 3});
    // The old form is destroyed before the new one loads the saved settings.
    Form.reset();

    Dialogs.ButtonAnswers.push_back(0); // "Resume"
    StartForm();
    EXPECT_EQ(Dialogs.LastMessage(), "Unfinished downloads from the previous session found.\r\n"
                                     "Do you want to resume or cancel them?");
    // Right after start-up, the orphan has been removed and neither record's file has been written
    // yet.
    EXPECT_TRUE(CacheFiles().empty());
    // One answer is awaited for each of the two resumed records.
    for (int answer = 0; answer < 2; ++answer) {
        EXPECT_TRUE(Form->ProcessLoaderAnswers(std::chrono::seconds(30)));
    }
    for (int index = 0; index < 2; ++index) {
        const auto record = Record(index);
        EXPECT_FALSE(record->Exists("State")) << record->ToText();
        // Both records kept their positions, and each got the file for its own day.
        EXPECT_EQ(ReadBinaryFile(record->Get("Filename").AsString()),
                  ExpectedFoxDay(index == 0 ? May3 : May20));
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, DownloadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names the two runs of each test after the environment they use.
                             return info.param ? "MisleadingPGVariables" : "NoPGVariables";
                         });

} // namespace
