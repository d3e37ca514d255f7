// The info, extract and generate subcommands, run as a program.

#include "support/CliRunner.h"
#include "support/LiteralADF.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Runs the built program with one argument string; callers wrap each path in single quotes inside
// it.
TCliResult Cli(const std::string& arguments) {
    return RunCli(LUMEROC_CLI, arguments);
}

// getline drops each '\n', so a trailing newline adds no empty last line and empty output gives no
// lines; the line counts below rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each test gets a fresh TTempFolder, and Folder.File names a file inside it.
class ActivityCommands : public ::testing::Test {
protected:
    TTempFolder Folder;
};

} // namespace

TEST_F(ActivityCommands, InfoPrintsOneJsonLinePerFileAndGoesOnAfterARejection) {
    const std::string good = Folder.File("a.adf");
    const std::string bad = Folder.File("b.adf");
    // 2011-05-03 00:05 and 00:10 UTC: sample indices 1192321 and 1192322 at 300 s.
    WriteBinaryFile(good, LiteralADFImage({{1192322, 5, 6, -2}, {1192321, 1, 2, 20}}));
    WriteBinaryFile(bad, std::vector<unsigned char>(77, 0x5A));

    // The files come in the order bad, good, missing, so the good file is read after a rejection
    // and the missing one after it; the exit code is 1 because a file failed, yet the good file's
    // line is still printed.
    const TCliResult result = Cli("info '" + bad + "' '" + good + "' '" + Folder.File("missing.adf") + "'");
    EXPECT_EQ(result.ExitCode, 1);
    const std::vector<std::string> lines = Lines(result.Out);
    // Only the good file yields a line on standard output; each failure goes to standard error.
    ASSERT_EQ(lines.size(), 1u) << result.Out;
    // The ID may be any eight letters or digits and the two dates are joined by an en dash written
    // as its UTF-8 bytes; the samples were written out of order, yet they count as 2 samples in 1
    // segment.
    const std::regex pattern(R"re(\{"File":"(.*)","ID":"[0-9A-Za-z]{8}","Title":"a\.adf",)re"
                             R"re("DateText":"03\.05\.2011)re"
                             "\xE2\x80\x93"
                             R"re(03\.05\.2011","ModeText":"Activity measurement, 300s","Mode":1,)re"
                             R"re("Interval":300,"SampleCount":2,"FirstTime":40666\.0000115741,)re"
                             R"re("LastTime":40666\.0069444444,"SegmentCount":1\})re");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, pattern)) << lines[0];
    // The JSON output escapes '/' as '\/', so those escapes are undone before the path is
    // compared.
    EXPECT_EQ(std::regex_replace(match[1].str(), std::regex(R"(\\/)"), "/"), good);
    // The 77-byte file is refused by its size, the missing file is named, and the bad file gets
    // its own "was not read" line.
    EXPECT_NE(result.Err.find("File size is too small for a valid Orbicol data file."), std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("missing.adf"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("info: " + bad + " was not read."), std::string::npos) << result.Err;
}

TEST_F(ActivityCommands, ExtractPrintsLocalRowsWithFilledGaps) {
    const std::string file = Folder.File("a.adf");
    // 2011-05-03 00:05, 00:10 and 00:25 UTC; two samples missing before the last.
    WriteBinaryFile(file, LiteralADFImage({{1192321, 1, 2, 20}, {1192322, 5, 6, -2}, {1192325, 7, 8, 9}}));
    // --utc 2 puts the Local column two hours ahead of UTC, --from takes an ISO date-time and --to
    // a day number, and --max-gap 2 lets the two missing samples be filled.
    const TCliResult result =
        Cli("extract '" + file + "' --from 2011-05-03T02:00 --to 40666.1 --utc 2 --max-gap 2");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // Time rises by 300 per row, one interval; the rows at 02:15 and 02:20 repeat the values of
    // the 02:25 sample that follows the gap.
    EXPECT_EQ(result.Out, "Time\tLocal\tChannel1\tChannel2\tTemperature\n"
                          "357703500\t2011-05-03 02:05:00\t1\t2\t20\n"
                          "357703800\t2011-05-03 02:10:00\t5\t6\t-2\n"
                          "357704100\t2011-05-03 02:15:00\t7\t8\t9\n"
                          "357704400\t2011-05-03 02:20:00\t7\t8\t9\n"
                          "357704700\t2011-05-03 02:25:00\t7\t8\t9\n"
                          // The tail is filled up to the end of the last sample's interval.
                          "357705000\t2011-05-03 02:30:00\t7\t8\t9\n");

    // A period with no samples still succeeds and prints the header alone.
    const TCliResult none = Cli("extract '" + file + "' --from 2012-01-01 --to 2012-01-02");
    EXPECT_EQ(none.ExitCode, 0);
    EXPECT_EQ(none.Out, "Time\tLocal\tChannel1\tChannel2\tTemperature\n");
}

TEST_F(ActivityCommands, ExtractRejections) {
    const std::string file = Folder.File("a.adf");
    WriteBinaryFile(file, LiteralADFImage({{1192321, 1, 2, 20}}));
    std::vector<unsigned char> broken = LiteralADFImage({});
    // Byte 24 of an otherwise empty image is changed so that, per the first case, the file is
    // refused as holding no activity data.
    broken[24] = 1;
    WriteBinaryFile(Folder.File("broken.adf"), broken);
    struct Case {
        std::string Arguments;
        int ExitCode;
        std::string Message;
    };
    // Exit 1 marks a file the program cannot use, exit 2 a usage error: a day.month.year date, a
    // date that does not exist, a missing --to and a negative --max-gap.
    const Case cases[] = {
        {"'" + Folder.File("broken.adf") + "' --from 2011-05-03 --to 2011-05-04", 1,
         "File does not contain activity data."},
        {"'" + file + "' --from 03.05.2011 --to 2011-05-04", 2, "is not a date"},
        {"'" + file + "' --from 2011-02-30 --to 2011-05-04", 2, "is not a date"},
        {"'" + file + "' --from 2011-05-03", 2, "--to"},
        {"'" + file + "' --from 2011-05-03 --to 2011-05-04 --max-gap -1", 2, "max-gap"},
    };
    for (const Case& c : cases) {
        const TCliResult result = Cli("extract " + c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Arguments;
        // No case prints anything to standard output, not even the header, so each refusal comes
        // before output starts.
        EXPECT_EQ(result.Out, "") << c.Arguments;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << c.Arguments << "\n" << result.Err;
    }
}

TEST_F(ActivityCommands, GenerateIsDeterministicForASeed) {
    // The three runs share these options and differ only in --seed and the output path.
    const std::string common = " --start 2012-03-01 --days 20 --mode 2 --lat -33.9 --lon 18.4 --collar 77";
    const std::string first = Folder.File("first.adf");
    const std::string again = Folder.File("again.adf");
    const std::string other = Folder.File("other.adf");
    ASSERT_EQ(Cli("generate --out '" + first + "' --seed 5" + common).ExitCode, 0);
    ASSERT_EQ(Cli("generate --out '" + again + "' --seed 5" + common).ExitCode, 0);
    ASSERT_EQ(Cli("generate --out '" + other + "' --seed 6" + common).ExitCode, 0);
    const std::vector<unsigned char> bytes = ReadBinaryFile(first);
    // The same seed gives byte-identical files; another seed gives different bytes.
    EXPECT_EQ(bytes, ReadBinaryFile(again));
    EXPECT_NE(bytes, ReadBinaryFile(other));
    ASSERT_GT(bytes.size(), 78u);
    // The first byte carries the --collar value.
    EXPECT_EQ(bytes[0], 77);
    // 20 days at 152 s are 11368 samples, a few of them lost or in gaps.
    const std::size_t records = (bytes.size() - 78) / 6;
    EXPECT_GT(records, 9000u);
    EXPECT_LE(records, 11368u);

    // Reading the generated file back with info reports mode 2 as a 152-s interval.
    const TCliResult info = Cli("info '" + first + "'");
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_NE(info.Out.find("\"ModeText\":\"Activity measurement, 152s\",\"Mode\":2,\"Interval\":152"),
              std::string::npos)
        << info.Out;
    // The printed range begins on 29.02.2012, a day before --start.
    EXPECT_NE(info.Out.find("\"DateText\":\"29.02.2012\xE2\x80\x93"
                            "20.03.2012\""),
              std::string::npos)
        << info.Out;
}

TEST_F(ActivityCommands, GenerateRejectsOptionsAnADFFileCannotHold) {
    struct Case {
        std::string Arguments;
        int ExitCode;
    };
    // Each is refused with exit 2: mode 8, an interval that does not fit its mode, zero days,
    // --lat without --lon, an impossible month, start dates outside the accepted years, a 400-day
    // run from 2033 in mode 3, and a latitude past 90.
    const Case cases[] = {
        {"--mode 8", 2},
        {"--mode 1 --interval 152", 2},
        {"--mode 5 --interval 81", 2},
        {"--days 0", 2},
        {"--lat 51", 2},
        {"--start 2011-13-01", 2},
        {"--start 1999-12-31", 2},
        {"--start 2070-01-01", 2},
        {"--mode 3 --start 2033-01-01 --days 400", 2},
        {"--lat 91 --lon 0", 2},
    };
    // All cases share one output path, which must not exist after any of them.
    const std::string out = Folder.File("out.adf");
    for (const Case& c : cases) {
        const TCliResult result = Cli("generate --out '" + out + "' " + c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Arguments;
        EXPECT_NE(result.Err, "") << c.Arguments;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.Arguments;
    }
    // Valid options with a folder that does not exist fail only at the write, so the exit code is
    // 1, not 2.
    const TCliResult unwritable =
        Cli("generate --days 1 --out '" + Folder.File("no/such/folder/x.adf") + "'");
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_NE(unwritable.Err.find("Cannot write file"), std::string::npos) << unwritable.Err;
    // No case left any file or folder in the test folder.
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

TEST_F(ActivityCommands, InfoReadsTextRecordingsByTheirContentWithOneLinePerIndividual) {
    // Named .adf on purpose: the content decides.
    const std::string file = Folder.File("wolves.adf");
    // Semicolon-separated text with a decimal comma ("0,5") and two animals in one column.
    std::ofstream(file) << "Zeit;Wert;Tier\n"
                           "2011-05-03 02:05;1;Wolf A\n2011-05-03 02:10;0,5;Wolf A\n"
                           "2011-05-03 02:05;7;Wolf B\n2011-05-03 02:15;8;Wolf B\n";
    // --columns maps roles to header names; individual splits the rows by animal, and --utc 2
    // turns the local 02:05 and 02:10 into 00:05 and 00:10 UTC.
    const TCliResult result = Cli("info '" + file + "' --columns time=Zeit,ch1=Wert,individual=Tier --utc 2");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::vector<std::string> lines = Lines(result.Out);
    // One line per individual, Wolf A first.
    ASSERT_EQ(lines.size(), 2u) << result.Out;
    // The same times as the ADF file above: 00:05 and 00:10 UTC.
    EXPECT_NE(lines[0].find("\"Title\":\"Wolf A\",\"DateText\":\"03.05.2011\xE2\x80\x93"
                            "03.05.2011\","
                            "\"ModeText\":\"Activity measurement, 300s\",\"Mode\":1,\"Interval\":300,"
                            "\"SampleCount\":2,\"FirstTime\":40666.0000115741,\"LastTime\":40666.0069444444,"
                            "\"SegmentCount\":1}"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("\"Title\":\"Wolf B\""), std::string::npos) << lines[1];

    // Without --columns the header "Zeit" yields no time column, so the file is refused with exit
    // 1, naming the file and line.
    const TCliResult refused = Cli("info '" + file + "'");
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find("\"wolves.adf\", line 1: no time column"), std::string::npos) << refused.Err;

    // The shipped CSV sample is read without --columns, so its own headers are enough.
    const TCliResult sample = Cli(std::string("info '") + LUMEROC_SOURCE_DIR + "/samples/foxes-2011.csv'");
    ASSERT_EQ(sample.ExitCode, 0) << sample.Err;
    const std::vector<std::string> foxes = Lines(sample.Out);
    ASSERT_EQ(foxes.size(), 2u) << sample.Out;
    EXPECT_NE(foxes[0].find("\"Title\":\"Fox F1\""), std::string::npos) << foxes[0];
    EXPECT_NE(foxes[1].find("\"Title\":\"Fox M2\""), std::string::npos) << foxes[1];
    EXPECT_NE(foxes[1].find("\"Interval\":300"), std::string::npos) << foxes[1];

    // An unknown key in --columns is a usage error, exit 2.
    const TCliResult usage = Cli("info '" + file + "' --columns when=Zeit");
    EXPECT_EQ(usage.ExitCode, 2);
    EXPECT_NE(usage.Err.find("--columns: \"when=Zeit\" is not KEY=NAME"), std::string::npos) << usage.Err;
}
