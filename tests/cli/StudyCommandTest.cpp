/*
 * Drives the program's study command over a workspace made in SetUp. It checks the exit codes, the
 * standard output and error lines, the summary table and the refusal of bad options. SetUp renders
 * the chamois sample with --add-to-workspace to make design.lmr, then generates the three-day
 * recording short.adf; every test needs both. Study() adds the workspace and output folder, so
 * each test passes only --data and the options it checks.
 */
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// The command around the study: its exit codes, its progress lines and its usage errors.
class StudyCommand : public ::testing::Test {
protected:
    // Each step asserts success, so a failed render or generate stops the test before study runs
    // against missing files.
    void SetUp() override {
        const TCliResult design =
            RunCli(LUMEROC_CLI, "render --adf '" + Sample + "' --out '" + Folder.File("a.png") +
                                    "' --add-to-workspace '" + Folder.File("design.lmr") + "'");
        ASSERT_EQ(design.ExitCode, 0) << design.Err;
        const TCliResult generated =
            RunCli(LUMEROC_CLI, "generate --days 3 --out '" + Folder.File("short.adf") + "'");
        ASSERT_EQ(generated.ExitCode, 0) << generated.Err;
    }

    std::string Study(const std::string& more) const {
        return "study --workspace '" + Folder.File("design.lmr") + "' --out-dir '" + Folder.File("out") +
               "' " + more;
    }

    const std::string Sample = std::string(LUMEROC_SOURCE_DIR) + "/samples/chamois-2012.adf";
    TTempFolder Folder;
};

TEST_F(StudyCommand, ReportsEachRecordingAndExitsByWhetherAnyFailed) {
    const TCliResult done = RunCli(LUMEROC_CLI, Study("--data '" + Folder.File("short.adf") + "' --jobs 1"));
    EXPECT_EQ(done.ExitCode, 0) << done.Err;
    EXPECT_EQ(done.Out, Folder.File("out") + "/summary.tsv\n");
    EXPECT_EQ(done.Err, "study: 1/1 short\n");
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.File("out/short"))) {
        pictures += entry.path().extension() == ".png";
    }
    EXPECT_EQ(pictures, 1) << "the design's actogram";

    // Two bytes cannot be a recording, so this one fails while short.adf succeeds, and the whole
    // run exits with 1.
    WriteBinaryFile(Folder.File("broken.adf"), {'n', 'o'});
    const TCliResult failed = RunCli(LUMEROC_CLI, Study("--data '" + Folder.File("short.adf") + "' '" +
                                                        Folder.File("broken.adf") + "' --jobs 2"));
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_NE(failed.Err.find("broken failed: "), std::string::npos) << failed.Err;
    EXPECT_NE(failed.Err.find("1 of 2 recordings failed"), std::string::npos) << failed.Err;
}

// The summary reads the clock and the place of the design's first actogram, unless --utc and --location
// say otherwise.
TEST_F(StudyCommand, SummaryTakesTheFirstActogramsClockAndPlace) {
    const TCliResult design = RunCli(
        LUMEROC_CLI, "render --adf '" + Sample + "' --out '" + Folder.File("b.png") +
                         "' --add-to-workspace '" + Folder.File("placed.lmr") +
                         R"(' --settings '{"Data.UTCDelta":2,"Data.Latitude":46.5,"Data.Longitude":11.3}')");
    ASSERT_EQ(design.ExitCode, 0) << design.Err;
    // Each call writes placed/summary.tsv again, then reads only the header and the first data
    // row. The '\r' and anything after it are cut off before the row is split on tabs. Returns the
    // cell at index 14 and the last cell.
    const auto acrophaseAndIndex = [this](const std::string& more) {
        const TCliResult result =
            RunCli(LUMEROC_CLI, "study --workspace '" + Folder.File("placed.lmr") + "' --data '" +
                                    Folder.File("short.adf") + "' --out-dir '" + Folder.File("placed") +
                                    "' " + more);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        std::istringstream summary(ReadTextFile(Folder.File("placed/summary.tsv")));
        std::string header, row;
        std::getline(summary, header);
        std::getline(summary, row);
        std::vector<std::string> cells;
        std::istringstream fields(row.substr(0, row.find('\r')));
        for (std::string cell; std::getline(fields, cell, '\t');) {
            cells.push_back(cell);
        }
        return std::make_pair(cells.at(14), cells.back());
    };
    const auto [placed, index] = acrophaseAndIndex("");
    EXPECT_NE(index, "NaN") << "the diurnality index needs the place";
    // Overriding the clock offset and the place with zeros changes the last cell, which shows the
    // place stored in placed.lmr reached the first run.
    const auto [universal, noPlace] = acrophaseAndIndex("--utc 0 --location 0,0");
    EXPECT_NE(noPlace, index);
    // Two hours later on the local clock: the same samples at times shifted by two hours, to a second.
    const auto seconds = [](const std::string& clock) {
        return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
               std::stoi(clock.substr(6, 2));
    };
    // Adding a day before the modulo keeps the difference positive across midnight: 01:00:00
    // against 23:00:00 gives 3600 − 82800 + 86400 = 7200.
    EXPECT_NEAR((seconds(placed) - seconds(universal) + 86400) % 86400, 7200, 1)
        << placed << " " << universal;
}

TEST_F(StudyCommand, RefusesBadArguments) {
    struct TCase {
        std::string Arguments;
        int ExitCode;
        std::string Message;
    };
    // Option errors exit with 2 and a missing data path with 1. After every case, no summary.tsv
    // may exist, so a refused run must stop before writing it.
    for (const TCase& refused : std::vector<TCase>{
             {"--data '" + Folder.File("short.adf") + "' --location 95,10", 2, "--location takes LAT,LON"},
             {"--data '" + Folder.File("short.adf") + "' --location 51.3", 2, "--location takes LAT,LON"},
             {"--data '" + Folder.File("short.adf") + "' --utc 1.3", 2, "--utc"},
             {"--data '" + Folder.File("short.adf") + "' --format gif", 2, "--format"},
             {"--data '" + Folder.File("nothing-here") + "'", 1,
              "is neither a recording file nor a folder"}}) {
        const TCliResult result = RunCli(LUMEROC_CLI, Study(refused.Arguments));
        EXPECT_EQ(result.ExitCode, refused.ExitCode) << refused.Arguments << "\n" << result.Err;
        EXPECT_NE(result.Err.find(refused.Message), std::string::npos) << result.Err;
        EXPECT_FALSE(std::filesystem::exists(Folder.File("out/summary.tsv"))) << refused.Arguments;
    }
}

} // namespace
