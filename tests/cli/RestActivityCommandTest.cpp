/*
 * Runs the program's statistical render on the fox sample and checks the files it writes or the
 * refusal it gives. March builds the JSON settings for both tests by placing the grouping and
 * series entries into a fixed date range, so each test states only what differs. The first test
 * reads the per-series logs and the summary from the --log folder. The second expects an error and
 * no picture.
 */
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string Sample = std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf";

// The fox in March 2011 (31 days, the end day included) with the given grouping and series entries.
std::string March(const std::string& grouping, const std::string& series) {
    // StartDate and EndDate are both included, so 4107 − 4077 + 1 = 31 days; the summary's Days
    // row checks that count.
    return R"({"Data.Grouping":)" + grouping +
           R"(,"Data.Dates":{"StartDate":4077,"EndDate":4107},"Data.Series":[)" + series + "]}";
}

TEST(RestActivityCommand, RhythmChartWritesTheMetricsPerWindowAndTheirSummary) {
    TTempFolder folder;
    const std::string logs = folder.File("logs");
    const std::string settings = March(R"({"Type":"Date","Start":4077,"Step":"10d","Overlap":true})",
                                       R"({"Analysis":"is","Description":"fox IS"},)"
                                       R"({"Analysis":"l5","Description":"fox L5","UTCDelta":1})");
    const TCliResult result =
        RunCli(LUMEROC_CLI, "render --kind statistical --adf '" + Sample + "' --settings '" + settings +
                                "' --out '" + folder.File("fox.png") + "' --log '" + logs + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string is = ReadTextFile(logs + "/fox IS.txt");
    EXPECT_EQ(is.rfind("#\tStart\tEnd\tIS\r\n1\t2011-03-01\t2011-03-10\t", 0), 0u) << is;
    // With Overlap the 10-day window moves one day at a time, so it can start on days 1 to 22.
    // That gives 31 − 10 + 1 = 22 rows, plus the header line.
    EXPECT_EQ(std::count(is.begin(), is.end(), '\n'), 1 + 22) << "a row per window of 10 days in 31";
    const std::string l5 = ReadTextFile(logs + "/fox L5.txt");
    EXPECT_EQ(l5.rfind("#\tStart\tEnd\tL5\tClock\r\n", 0), 0u) << l5;
    const std::string summary = ReadTextFile(logs + "/fox L5; Summary.txt");
    EXPECT_EQ(summary.rfind("Parameter\tValue\r\nIS\t", 0), 0u) << summary;
    EXPECT_NE(summary.find("\r\nDays\t31\r\n"), std::string::npos) << summary;
}

TEST(RestActivityCommand, ChartByTimeOfDayIsRefused) {
    TTempFolder folder;
    const std::string out = folder.File("fox.png");
    const TCliResult result =
        RunCli(LUMEROC_CLI, "render --kind statistical --adf '" + Sample + "' --settings '" +
                                March(R"({"Type":"Time","Start":0,"Step":"60"})", R"({"Analysis":"m10"})") +
                                "' --out '" + out + "' --log '" + folder.File("logs") + "'");
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("M10 of series 1"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("time of day"), std::string::npos) << result.Err;
    EXPECT_TRUE(ReadBinaryFile(out).empty()) << "nothing drawn";
}

} // namespace
