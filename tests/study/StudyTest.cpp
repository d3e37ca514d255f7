/*
 * Tests the study runner, which draws a saved design's charts for many recordings and writes one
 * folder per recording, a summary table and a list of failures. A suite fixture builds two
 * recordings with the command-line tool and makes a third by cutting the first short. It saves
 * design.lmr with a cosinor chart and a stability chart through render --add-to-workspace, and all
 * tests share that folder. Helpers read the summary as rows of named cells and the logs as
 * parameter-value pairs, so tests can compare the two. Further tests cover job-count independence,
 * refusals, missing channels, cancelling and numbered names.
 */
#include "study/Study.h"
#include "platform/ScriptedDialogs.h"
#include "study/StudySummary.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"
#include "workspace/Workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// getline drops each separator and a trailing '\r' is removed, so CRLF text splits like LF. A
// final separator adds no empty part, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        if (!part.empty() && part.back() == '\r') {
            part.pop_back();
        }
        parts.push_back(part);
    }
    return parts;
}

// The summary as rows of named cells.
std::vector<std::map<std::string, std::string>> SummaryTable(const std::string& path) {
    // at(0) throws on an empty file, which has no header row.
    const std::vector<std::string> lines = Split(ReadTextFile(path), '\n');
    const std::vector<std::string> header = Split(lines.at(0), '\t');
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], '\t');
        // A row with another cell count is reported, and only cells under a header column are
        // kept.
        EXPECT_EQ(cells.size(), header.size()) << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c) {
            row[header[c]] = cells[c];
        }
        rows.push_back(row);
    }
    return rows;
}

// The "Parameter<TAB>Value" rows of a log file.
std::map<std::string, std::string> LogValues(const fs::path& file) {
    std::map<std::string, std::string> values;
    for (const std::string& line : Split(ReadTextFile(file.string()), '\n')) {
        const std::vector<std::string> cells = Split(line, '\t');
        // Only lines of exactly two cells count, and a repeated parameter keeps its last value.
        if (cells.size() == 2) {
            values[cells[0]] = cells[1];
        }
    }
    return values;
}

// The one log file of that name among the chart folders of a recording's folder.
fs::path FindLog(const fs::path& folder, const std::string& name) {
    // Returns the first match in iteration order, which the filesystem does not fix, so the name
    // must be unique under the folder.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == name) {
            return entry.path();
        }
    }
    // The empty path makes the later read of the log fail too, or fails the callers' empty()
    // checks.
    ADD_FAILURE() << "no " << name << " under " << folder;
    return {};
}

// Every file under the folder with its bytes, by its path within it.
std::map<std::string, std::vector<unsigned char>> FolderContent(const fs::path& folder) {
    std::map<std::string, std::vector<unsigned char>> content;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Keys are relative paths, so two output folders compare equal exactly when their
            // files and bytes match.
            content[fs::relative(entry.path(), folder).string()] = ReadBinaryFile(entry.path().string());
        }
    }
    return content;
}

// "NaN" and the logs' "N/A" are not numbers.
double Number(const std::string& text) {
    // strtod gives 0 for text that is not a number at all.
    return text == "NaN" || text == "N/A" ? std::nan("") : std::strtod(text.c_str(), nullptr);
}

// Three small recordings, the third damaged, and a design of two charts on the first: a cosinor chart of
// both channels and the interdaily stability by day, each over the whole recording.
class Study : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = std::make_unique<TTempFolder>();
        for (const auto& [name, options] : std::vector<std::pair<std::string, std::string>>{
                 {"a.adf", "--start 2011-03-01 --days 12 --seed 1"},
                 {"b.adf", "--start 2012-07-10 --days 14 --seed 2"}}) {
            const TCliResult generated =
                RunCli(LUMEROC_CLI, "generate --out '" + Folder->File(name) + "' " + options);
            ASSERT_EQ(generated.ExitCode, 0) << generated.Err;
        }
        std::vector<unsigned char> damaged = ReadBinaryFile(Folder->File("a.adf"));
        // The first 40 bytes of a's file make a recording the study cannot read, which the tests
        // expect as the third, failed entry.
        damaged.resize(40);
        WriteBinaryFile(Folder->File("c.adf"), damaged);
        const std::string period = R"("Data.Dates":{"StartDate":4077,"EndDate":4088})";
        // add closes the --out argument, adds the chart to design.lmr and opens the settings
        // object. Each command appends the period and its own members, then closes it.
        const std::string add = "' --add-to-workspace '" + Folder->File("design.lmr") + "' --settings '{";
        const TCliResult cosinor = RunCli(
            LUMEROC_CLI,
            "render --kind cosinor --adf '" + Folder->File("a.adf") + "' --out '" +
                Folder->File("cosinor.png") + add + period +
                R"(,"Data.Grouping":{"Step":"24h","Start":36526},"Data.Series":[)"
                R"({"Channel":0,"Description":"cosinor X"},{"Channel":1,"Description":"cosinor Y"}]}')");
        ASSERT_EQ(cosinor.ExitCode, 0) << cosinor.Err;
        const TCliResult stability = RunCli(
            LUMEROC_CLI, "render --kind statistical --adf '" + Folder->File("a.adf") + "' --out '" +
                             Folder->File("is.png") + add + period +
                             R"(,"Data.Grouping":{"Type":"Date","Start":4077,"Step":"1d","Overlap":false},)"
                             R"("Data.Series":[{"Channel":0,"Analysis":"is","Description":"IS X"},)"
                             R"({"Channel":1,"Analysis":"is","Description":"IS Y"}]}')");
        ASSERT_EQ(stability.ExitCode, 0) << stability.Err;
    }
    // Releases the folder once after all tests of the suite.
    static void TearDownTestSuite() { Folder.reset(); }

    static TStudyOptions Options(const std::string& out, int jobs) {
        TStudyOptions options;
        options.Design = Folder->File("design.lmr");
        options.Data = {Folder->File("a.adf"), Folder->File("b.adf"), Folder->File("c.adf")};
        options.OutDir = Folder->File(out);
        options.Jobs = jobs;
        return options;
    }

    static std::unique_ptr<TTempFolder> Folder;
};

std::unique_ptr<TTempFolder> Study::Folder;

TEST_F(Study, WritesAFolderPerRecordingAndListsTheDamagedOne) {
    std::vector<std::string> finished;
    const TStudyResult result =
        RunStudy(Options("out", 2), [&](int done, int total, const TStudyRecording& r) {
            EXPECT_EQ(total, 3);
            EXPECT_EQ(done, static_cast<int>(finished.size()) + 1);
            finished.push_back(r.Name);
        });
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(finished.size(), 3u);
    ASSERT_EQ(result.FailedCount(), 1);
    // Only the damaged third file fails; a and b are drawn.
    EXPECT_TRUE(result.Recordings[2].Failed());
    const fs::path out = Folder->File("out");
    for (const char* name : {"a", "b"}) {
        std::size_t pictures = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(out / name)) {
            // Each PNG adds one: two charts give two pictures per recording folder.
            pictures += entry.path().extension() == ".png";
        }
        EXPECT_EQ(pictures, 2u) << name;
        // Logs are found anywhere under the recording's folder and are named after the series
        // descriptions.
        EXPECT_FALSE(FindLog(out / name, "cosinor X.txt").empty());
        EXPECT_FALSE(FindLog(out / name, "IS Y; Summary.txt").empty());
    }
    EXPECT_FALSE(fs::exists(out / "c"));
    const std::string failed = ReadTextFile((out / "failed.txt").string());
    EXPECT_NE(failed.find(Folder->File("c.adf") + ": "), std::string::npos) << failed;
    EXPECT_EQ(failed.find(Folder->File("b.adf")), std::string::npos) << failed;
    // failed.txt ends with CRLF.
    EXPECT_EQ(failed.substr(failed.size() - 2), "\r\n");

    const std::string summaryText = ReadTextFile((out / "summary.tsv").string());
    // rfind at position 0 checks that the summary begins with SummaryHeader.
    EXPECT_EQ(summaryText.rfind(SummaryHeader(), 0), 0u);
    const auto rows = SummaryTable((out / "summary.tsv").string());
    // One row per channel of each readable recording: a's X and Y, then b's.
    ASSERT_EQ(rows.size(), 4u) << "channels X and Y of a and b";
    EXPECT_EQ(rows[0].at("recording"), "a");
    EXPECT_EQ(rows[1].at("channel"), "Y");
    EXPECT_EQ(rows[2].at("recording"), "b");
    EXPECT_EQ(rows[2].at("first_day"), "2012-07-10");
    EXPECT_EQ(rows[2].at("last_day"), "2012-07-23");
    EXPECT_EQ(rows[2].at("days"), "14");
    EXPECT_EQ(rows[2].at("diurnality_index"), "NaN") << "no location in a design without actogram";
}

// Recording b's period differs from the design's: its charts follow it, and the summary equals their logs.
TEST_F(Study, SummaryEqualsTheLogsOfTheSameCharts) {
    ASSERT_EQ(RunStudy(Options("logs", 1), nullptr).Error, "");
    const fs::path recording = fs::path(Folder->File("logs")) / "b";
    const auto rows = SummaryTable(Folder->File("logs/summary.tsv"));
    ASSERT_EQ(rows.size(), 4u);
    // The periodograms of the same recording and period, drawn by the chart.
    const fs::path periodograms = Folder->File("periodograms");
    // Draws the chi2 and Lomb-Scargle periodograms of b over the period b's charts follow, logging
    // into the periodograms folder, to compare with the summary's periodogram columns.
    for (const std::string method : {"chi2", "lombscargle"}) {
        const TCliResult drawn =
            RunCli(LUMEROC_CLI, "render --kind periodogram --adf '" + Folder->File("b.adf") + "' --out '" +
                                    Folder->File(method + ".png") + "' --log '" + periodograms.string() +
                                    R"(' --settings '{"Data.Dates":{"StartDate":4574,"EndDate":4587},)"
                                    R"("Data.Periodogram":{"Method":")" +
                                    method +
                                    R"("},"Data.Series":[)"
                                    R"({"Channel":0,"Description":")" +
                                    method +
                                    R"( X"},)"
                                    R"({"Channel":1,"Description":")" +
                                    method + R"( Y"}]}')");
        ASSERT_EQ(drawn.ExitCode, 0) << drawn.Err;
    }
    for (int channel = 0; channel < 2; ++channel) {
        // Rows 2 and 3 are b's channels X and Y.
        const std::map<std::string, std::string>& row = rows[2 + channel];
        const std::string name = channel == 0 ? "X" : "Y";
        const auto cosinor = LogValues(FindLog(recording, "cosinor " + name + ".txt"));
        for (const auto& [column, parameter] :
             std::vector<std::pair<std::string, std::string>>{{"cosinor_p", "p"},
                                                              {"mesor", "Mesor"},
                                                              {"mesor_low", "Mesor, CI low"},
                                                              {"mesor_high", "Mesor, CI high"},
                                                              {"amplitude", "Amplitude"},
                                                              {"amplitude_low", "Amplitude, CI low"},
                                                              {"amplitude_high", "Amplitude, CI high"}}) {
            // The 5e-6 tolerance matches values printed with five decimals.
            EXPECT_NEAR(Number(row.at(column)), Number(cosinor.at(parameter)), 5e-6)
                << column << " of " << name;
        }
        // "-5.12345°; 00:19:34"
        const std::string acrophase = cosinor.at("Acrophase");
        // The summary keeps only the clock time after "; " in the log's acrophase entry.
        EXPECT_EQ(row.at("acrophase"), acrophase.substr(acrophase.find("; ") + 2)) << name;
        const auto stability = LogValues(FindLog(recording, "IS " + name + "; Summary.txt"));
        for (const auto& [column, parameter] : std::vector<std::pair<std::string, std::string>>{
                 {"IS", "IS"}, {"IV", "IV"}, {"RA", "RA"}, {"L5", "L5"}, {"M10", "M10"}}) {
            // The log's five decimals.
            EXPECT_NEAR(Number(row.at(column)), Number(stability.at(parameter)), 5e-6)
                << column << " of " << name;
        }
        EXPECT_EQ(row.at("L5_start"), stability.at("L5 start"));
        EXPECT_EQ(row.at("M10_start"), stability.at("M10 start"));
        for (const std::string method : {"chi2", "lombscargle"}) {
            const auto peak = LogValues(FindLog(periodograms, method + " " + name + "; Peak.txt"));
            // The summary's columns for chi2 start with "chisq_", those for Lomb-Scargle with
            // "ls_".
            const std::string prefix = method == "chi2" ? "chisq_" : "ls_";
            // The log's five decimals.
            EXPECT_NEAR(Number(row.at(prefix + "period_h")), Number(peak.at("Period [h]")), 5e-6)
                << method << name;
            EXPECT_NEAR(Number(row.at(prefix + "p")), Number(peak.at("p")), 5e-6) << method << name;
            // A log value of "1" must appear as TRUE and any other value as FALSE.
            EXPECT_EQ(row.at(prefix + "significant"), peak.at("Significant") == "1" ? "TRUE" : "FALSE");
        }
    }
}

// With a place given, the summary has the diurnality index too.
TEST_F(Study, OutputDoesNotDependOnTheNumberOfJobs) {
    for (const auto& [folder, jobs] : std::vector<std::pair<std::string, int>>{{"one", 1}, {"three", 3}}) {
        TStudyOptions options = Options(folder, jobs);
        // The same place is given to both runs, so only the number of jobs differs.
        options.Location = std::make_pair(51.3, 9.5);
        ASSERT_EQ(RunStudy(options, nullptr).Error, "");
    }
    const auto one = FolderContent(Folder->File("one"));
    const auto three = FolderContent(Folder->File("three"));
    EXPECT_GT(one.size(), 10u);
    // Every file, compared byte for byte, must match across the two runs, and more than ten files
    // must exist.
    EXPECT_TRUE(one == three);
    const auto rows = SummaryTable(Folder->File("one/summary.tsv"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(std::isnan(Number(rows[0].at("diurnality_index"))));
}

// Refused before anything is written: an earlier summary in the output folder stays as it was.
TEST_F(Study, RefusedStudiesWriteNothing) {
    TScopedScriptedDialogs dialogs;
    TWorkspace empty;
    // A non-negative result means the recording loaded. The saved workspace then has a dataset but
    // no chart.
    ASSERT_GE(empty.Datasets().LoadFile(Folder->File("a.adf"), ""), 0);
    ASSERT_TRUE(empty.Save(Folder->File("empty.lmr")));
    const fs::path kept = Folder->File("kept");
    fs::create_directories(kept);
    WriteBinaryFile((kept / "summary.tsv").string(), {'o', 'l', 'd'});
    // A plain file where a folder would be needed makes "plain-file/out" impossible to create.
    WriteBinaryFile(Folder->File("plain-file"), {'x'});
    struct TCase {
        std::string Design;
        std::vector<std::string> Data;
        std::string OutDir;
        std::string Message;
    };
    // Four refusals, each for another reason: no charts, a design that is a recording, a data path
    // that does not exist, and an output folder under a file.
    for (const TCase& refused : std::vector<TCase>{
             {"empty.lmr", {"b.adf"}, "kept", "has no charts"},
             {"c.adf", {"b.adf"}, "kept", "cannot be read"},
             {"design.lmr", {"missing.adf"}, "kept", "is neither a recording file nor a folder"},
             {"design.lmr", {"b.adf"}, "plain-file/out", "cannot be made"}}) {
        TStudyOptions options;
        options.Design = Folder->File(refused.Design);
        for (const std::string& file : refused.Data) {
            options.Data.push_back(Folder->File(file));
        }
        options.OutDir = Folder->File(refused.OutDir);
        const TStudyResult result = RunStudy(options, nullptr);
        EXPECT_NE(result.Error.find(refused.Message), std::string::npos) << result.Error;
        // A refused study lists no recordings.
        EXPECT_TRUE(result.Recordings.empty());
    }
    EXPECT_EQ(ReadTextFile((kept / "summary.tsv").string()), "old");
    // kept must still hold only its old summary, so neither failed.txt nor any recording folder
    // was written.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 1);
}

// A recording without activity channels cannot give the charts' channel: they are not drawn, the recording
// is listed as failed, and a second file of the same name gets its own folder.
TEST_F(Study, RecordingWithoutTheChartsChannelIsListed) {
    const fs::path other = fs::path(Folder->File("other"));
    fs::create_directories(other);
    const TCliResult generated =
        RunCli(LUMEROC_CLI, "generate --mode 0 --days 5 --out '" + (other / "b.adf").string() + "'");
    ASSERT_EQ(generated.ExitCode, 0) << generated.Err;
    TStudyOptions options = Options("channels", 2);
    // A folder is given as data. The second b.adf inside it must be found and named "b (2)".
    options.Data = {Folder->File("b.adf"), other.string()};
    const TStudyResult result = RunStudy(options, nullptr);
    ASSERT_EQ(result.Error, "");
    ASSERT_EQ(result.Recordings.size(), 2u);
    EXPECT_EQ(result.Recordings[1].Name, "b (2)");
    EXPECT_FALSE(result.Recordings[0].Failed());
    // One message per chart, both naming the missing channel.
    ASSERT_EQ(result.Recordings[1].Messages.size(), 2u) << "both charts";
    EXPECT_NE(result.Recordings[1].Messages[0].find("draws channel 1, which b (2) does not have"),
              std::string::npos)
        << result.Recordings[1].Messages[0];
    const auto rows = SummaryTable(Folder->File("channels/summary.tsv"));
    // Only b's two channels give rows.
    ASSERT_EQ(rows.size(), 2u) << "no activity channel, no row";
    EXPECT_EQ(rows[0].at("recording"), "b");
    EXPECT_NE(ReadTextFile(Folder->File("channels/failed.txt")).find((other / "b.adf").string()),
              std::string::npos);
}

// The window's cancel, pressed before the first recording: nothing but the checks ran, no summary.
TEST_F(Study, CancelledWorkWritesNoSummary) {
    struct TCancelledWork : IBackgroundWork {
        // Runs the job once with a progress already marked cancelled, as the window's cancel
        // would.
        void Run(const std::string&, bool cancellable, const TBackgroundJob& job) override {
            EXPECT_TRUE(cancellable);
            TWorkProgress progress;
            progress.Cancelled = true;
            job(progress);
        }
    } work;
    // RunStudyWork runs the study through the given work object and reports the cancel in its
    // result.
    const TStudyResult result = RunStudyWork(work, Options("cancelled", 2));
    EXPECT_EQ(result.Error, "");
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(fs::exists(Folder->File("cancelled/summary.tsv")));
}

TEST(StudyNames, RepeatedFileNamesGetNumberedFolders) {
    // Names are file stems that keep their case. A repeat, found ignoring case and extension, gets
    // " (n)" with n counting earlier files of that name: "Fox" is the third, and the last "fox"
    // the fourth.
    EXPECT_EQ(RecordingNames({"x/fox.adf", "y/fox.adf", "y/Fox.csv", "z/chamois.adf", "w/fox.adf"}),
              (std::vector<std::string>{"fox", "fox (2)", "Fox (3)", "chamois", "fox (4)"}));
}

} // namespace
