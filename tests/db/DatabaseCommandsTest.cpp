// lumeroc-cli password, connection, animals and download, run as a program against the test server.

#include "app/AppTestSupport.h"
#include "db/Crypto.h"
#include "db/PostgresServer.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsManager.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DatabaseCommandsTest : public testing::Test {
protected:
    // `input` goes to standard input.
    TCliResult Run(const std::string& arguments, const std::string& input = "") {
        // Every call writes its input to the same file, so each run overwrites the last one's
        // input, and an empty input gives an empty standard input.
        const std::string file = Input.File("stdin.txt");
        WriteBinaryFile(file, {input.begin(), input.end()});
        // The redirection is appended to the argument text, so the tool reads standard input from
        // the file rather than from the test's own terminal.
        return RunCli(LUMEROC_CLI, arguments + " < '" + file + "'");
    }

    void AddReader() {
        // The password goes in on standard input followed by a newline, the same way a user would
        // type it.
        const TCliResult added =
            Run("connection add --name Reader --host 127.0.0.1 --port " + std::to_string(PostgresPort()) +
                    " --database collars --user collar_reader",
                ReaderPassword + "\n");
        // A failed ASSERT here returns only from this helper, so callers that must stop on failure
        // depend on gtest ending the test at the next fatal check.
        ASSERT_EQ(added.ExitCode, 0) << added.Err;
    }

    std::filesystem::path CacheFolder() const {
        // The cache folder is a sibling of the settings file, so it moves with the settings folder
        // that Environment chooses.
        return std::filesystem::path(Environment.SettingsFile()).parent_path() / "cache";
    }

    TAppEnvironment Environment;
    TTempFolder Input;
    // Members are built in declaration order, so the misleading PG* variables are in place before
    // any command runs, and each command sees them.
    TPgEnvironment Pg{MisleadingEnvironment};
};

TEST_F(DatabaseCommandsTest, PasswordsEncryptAndDecryptThroughStandardInput) {
    // Encryption with a fixed salt is deterministic, so the output can be compared exactly.
    const TCliResult encrypted = Run("password encrypt --salt 000102030405060708090a0b0c0d0e0f", "secret\n");
    ASSERT_EQ(encrypted.ExitCode, 0) << encrypted.Err;
    TSalt salt;
    // The loop rebuilds the salt from the command line, byte i holding i, so the expected text can
    // be computed in process.
    for (std::size_t i = 0; i < salt.size(); ++i) {
        salt[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(encrypted.Out, EncryptPasswordWithSalt("secret", PassPhrase, salt) + "\n");
    // The encrypted output goes back in with its trailing newline, so decryption must accept that
    // line ending.
    const TCliResult decrypted = Run("password decrypt", encrypted.Out);
    EXPECT_EQ(decrypted.Out, "secret\n");
    const TCliResult invalid = Run("password decrypt", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(invalid.ExitCode, 1);
    EXPECT_EQ(invalid.Err, "Invalid data\n");
    // A one-byte salt is a usage error: it exits with 2, unlike the data failures above, which
    // exit with 1.
    EXPECT_EQ(Run("password encrypt --salt 00", "x").ExitCode, 2);
}

TEST_F(DatabaseCommandsTest, PasswordsWindows1252CannotHoldAreRefused) {
    // The snowman has no Windows-1252 byte, so encryption refuses it and prints nothing on
    // standard output.
    const TCliResult encrypted = Run("password encrypt", "snow \u2603\n");
    EXPECT_EQ(encrypted.ExitCode, 1);
    EXPECT_EQ(encrypted.Out, "");
    EXPECT_NE(encrypted.Err.find("\"\u2603\" is not a character"), std::string::npos) << encrypted.Err;
    const TCliResult added =
        Run("connection add --name Snow --host h --database d --user u", "snow \u2603\n");
    EXPECT_EQ(added.ExitCode, 1);
    EXPECT_NE(added.Err.find("\"\u2603\" is not a character"), std::string::npos) << added.Err;
    // The empty list shows that the refused add stored nothing.
    EXPECT_EQ(Run("connection list").Out, "[]\n");
    const TCliResult accented =
        Run("password encrypt --salt 000102030405060708090a0b0c0d0e0f", "w\u00F6rd \u20AC\n");
    // The fixed salt makes the text reproducible, and it pins the ö and € encrypted as their
    // Windows-1252 bytes rather than as UTF-8.
    EXPECT_EQ(accented.Out, "AAECAwQFBgcICQoLDA0OD8Zujbd/N4Osk2awIk6Cl//zQYgP2tU=\n")
        << "the Windows-1252 bytes";
}

TEST_F(DatabaseCommandsTest, ConnectionsAreAddedListedTestedAndDeleted) {
    AddReader();
    const TCliResult wrong =
        Run("connection add --name Wrong --host 127.0.0.1 --port +0" + std::to_string(PostgresPort()) +
                " --database collars --user collar_reader",
            "not the password");
    ASSERT_EQ(wrong.ExitCode, 0) << wrong.Err;
    // A second connection named Reader is refused.
    EXPECT_EQ(Run("connection add --name Reader --host h --database d --user u").ExitCode, 1);
    // 65536 is one above the largest TCP port, so it is refused.
    EXPECT_EQ(Run("connection add --name Bad --host h --port 65536 --database d --user u").ExitCode, 1);

    const std::string port = std::to_string(PostgresPort());
    // Entries are listed in the order they were added, and no password appears in the listing.
    EXPECT_EQ(
        Run("connection list").Out,
        R"([{"Name":"Reader","Host":"127.0.0.1","Port":)" + port +
            R"(,"Database":"collars","Username":"collar_reader"},{"Name":"Wrong","Host":"127.0.0.1","Port":)" +
            port + R"(,"Database":"collars","Username":"collar_reader"}])" + "\n");
    const TCliResult reader = Run("connection test --name Reader");
    EXPECT_EQ(reader.Out, "Connected\n");
    EXPECT_EQ(reader.ExitCode, 0) << reader.Err;
    const TCliResult refused = Run("connection test --name Wrong");
    EXPECT_EQ(refused.Out, "Failed\n");
    EXPECT_EQ(refused.ExitCode, 1);
    // The second delete of the same name finds nothing and fails.
    EXPECT_EQ(Run("connection delete --name Wrong").ExitCode, 0);
    EXPECT_EQ(Run("connection delete --name Wrong").ExitCode, 1);
    EXPECT_EQ(Run("connection list").Out.find("Wrong"), std::string::npos);
}

// "connection add" appended to a list "connection list" refused, and replaced a "Connections" that was no
// list. Every connection command now refuses the same damage, naming the file, and leaves it as it was.
TEST_F(DatabaseCommandsTest, DamagedConnectionsAreRefusedAlikeAndKept) {
    // Each case pairs a value of "Connections" with the fault text that ends the message. Entries
    // are counted from 1.
    const struct {
        const char* Connections;
        const char* Fault;
    } cases[] = {
        {"5", "\"Connections\" is not a list"},       {R"({"Name":"a"})", "\"Connections\" is not a list"},
        {"[5]", "entry 1 is not an object"},          {R"([{"Name":"a"},null])", "entry 2 is not an object"},
        {R"([{"Host":"h"}])", "entry 1 has no name"}, {R"([{"Name":"a"},{"Name":3}])", "entry 2 has no name"},
    };
    const std::string file = Environment.SettingsFile();
    for (const auto& c : cases) {
        TSettings settings;
        // Every case is valid JSON, so the damage lies in the shape of the list, not in the
        // syntax.
        ASSERT_TRUE(settings.LoadFromText(std::string(R"({"Connections":)") + c.Connections + "}"));
        ASSERT_TRUE(WriteSettingsFile(file, settings));
        // These bytes are the reference for the check below that no command rewrote the file.
        const std::vector<unsigned char> before = ReadBinaryFile(file);
        for (const char* command :
             {"connection list", "connection add --name b --host h --database d --user u",
              "connection delete --name a", "connection test --name a"}) {
            // A password is supplied so that "connection add" has one to read if it asks. The
            // refusal must come from the damaged list all the same.
            const TCliResult result = Run(command, "password\n");
            EXPECT_EQ(result.ExitCode, 1) << c.Connections << ": " << command;
            EXPECT_EQ(result.Out, "") << c.Connections << ": " << command;
            EXPECT_EQ(result.Err,
                      "lumeroc-cli: The connections in \"" + file + "\" are damaged: " + c.Fault + ".\n")
                << command;
        }
        // The file must be left byte for byte as it was, even after "connection add" and
        // "connection delete".
        EXPECT_EQ(ReadBinaryFile(file), before) << c.Connections;
    }
}

TEST_F(DatabaseCommandsTest, AnimalsListTheirModesFromTheLowestCollar) {
    AddReader();
    const TCliResult animals = Run("animals --connection Reader");
    ASSERT_EQ(animals.ExitCode, 0) << animals.Err;
    // Modes of one collar come in no fixed order.
    const std::size_t fox =
        animals.Out.find(R"x({"Animal":1,"AnimalName":"Fox \"Reineke\" (F01)","Modes":[)x");
    ASSERT_NE(fox, std::string::npos) << animals.Out;
    EXPECT_NE(animals.Out.find(R"({"Code":1,"dt":300,"Collar":11,"Text":"Activity measurement, 300s",)"
                               R"("FirstTime":40666.0034722222,"LastTime":40688.0416666667})",
                               fox),
              std::string::npos)
        << animals.Out;
    // The test mode 9 is listed, although a download of it is refused below.
    EXPECT_NE(animals.Out.find(R"("Code":9,"dt":300,"Collar":21,"Text":"Test mode B, 300s")"),
              std::string::npos);
}

TEST_F(DatabaseCommandsTest, DownloadRecordsTheFileOrRefusesWithoutOne) {
    AddReader();
    const TCliResult loaded =
        Run("download --connection Reader --animal 1 --code 1 --dt 300 --from 2011-05-20 --to 2011-05-20");
    ASSERT_EQ(loaded.ExitCode, 0) << loaded.Err;
    TSettingsHandle record(loaded.Out);
    EXPECT_EQ(record.Get("AnimalName").AsString(), "Fox \"Reineke\" (F01)");
    // A range from one day to the same day is stored with an end date one day later.
    EXPECT_EQ(record.Get("EndDate").AsInteger(), May20 + 1);
    EXPECT_FALSE(record.Exists("Password"));
    EXPECT_EQ(ReadBinaryFile(record.Get("Filename").AsString()), ExpectedFoxDay(May20));

    const TCliResult refused =
        Run("download --connection Reader --animal 2 --code 9 --dt 300 --from 2012-03-01 --to 2012-03-01");
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Err,
              "lumeroc-cli: Error: Activity mode 9 with an interval of 300 s can not be processed.\n");
    // The database answered; what it sent cannot be stored, and that is the reason given.
    const TCliResult early =
        Run("download --connection Reader --animal 3 --code 1 --dt 300 --from 1999-12-31 --to 1999-12-31");
    EXPECT_EQ(early.ExitCode, 1);
    EXPECT_EQ(early.Err, "lumeroc-cli: Error: The sample of 1999-12-31 23:05:00 lies before 2000-01-01, the "
                         "first time a cache file can hold.\n");
    // Only the first download wrote a cache file. The two refused ones must add none. The folder
    // exists because that first download created it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(CacheFolder())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
