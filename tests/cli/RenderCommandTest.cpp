/*
 * Runs the render subcommand of the built program against the fox and chamois sample files and
 * checks what it writes. PNG size is read from the file's header, EPS from its first line and
 * bounding box, and the statistical, time budget, cosinor and periodogram charts through the
 * tab-separated logs written into the --log folder, each named after its series' description. A
 * chart added to a workspace is listed with the workspace command or drawn again from it, and must
 * give the same logs and PNG bytes. The last test sorts bad input into usage errors, exit 2, and
 * refused charts or data, exit 1.
 */
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string Sample = std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf";
// A fortnight of the sample keeps the runs short.
const std::string Fortnight = R"('{"Data.StartDate":4138,"Data.EndDate":4151,"Data.DaysPerLine":2}')";

const std::string Chamois = std::string(LUMEROC_SOURCE_DIR) + "/samples/chamois-2012.adf";

// Statistical settings of daily points in April 2012 with the given series entries.
std::string Statistical(const std::string& series) {
    // Builds statistical settings for day numbers 4474 to 4480 with one point per day; an empty
    // series string leaves the series list empty, which the rejection test relies on.
    return R"({"Data.Grouping":{"Type":"Date","Start":4474,"Step":"1d"},"Data.Dates":{"StartDate":4474,)"
           R"("EndDate":4480},"Data.Series":[)" +
           series + "]}";
}

// Joins four bytes, most significant first; in a PNG the header chunk's width sits at offset 16
// and its height at 20, after the 8-byte signature and the chunk's length and type fields.
int BigEndian32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return bytes[offset] << 24 | bytes[offset + 1] << 16 | bytes[offset + 2] << 8 | bytes[offset + 3];
}

TEST(RenderCommand, WritesPngAtCanvasOrGivenSize) {
    TTempFolder folder;
    struct TCase {
        std::string Options;
        int Width, Height;
    };
    const std::vector<TCase> cases = {
        {"", 600, 500},
        {"--size 300x250", 300, 250},
        {"--channel 1 --size 1200x1000", 1200, 1000},
    };
    for (const auto& c : cases) {
        const std::string out = folder.File("chart.png");
        const TCliResult result = RunCli(LUMEROC_CLI, "render --adf '" + Sample + "' --settings " +
                                                          Fortnight + " --out '" + out + "' " + c.Options);
        ASSERT_EQ(result.ExitCode, 0) << c.Options << "\n" << result.Err;
        const std::vector<unsigned char> png = ReadBinaryFile(out);
        ASSERT_GT(png.size(), 24u);
        // Bytes 1 to 3 of the PNG signature spell "PNG".
        EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
        EXPECT_EQ(BigEndian32(png, 16), c.Width) << c.Options;
        EXPECT_EQ(BigEndian32(png, 20), c.Height) << c.Options;
    }
}

TEST(RenderCommand, WritesEpsFromASettingsFile) {
    TTempFolder folder;
    const std::string settings = folder.File("settings.json");
    const std::string text =
        R"({"Data.StartDate":4138,"Data.EndDate":4145,"Overlay.SunLinesVisible":true,)"
        R"("Data.Latitude":51.3,"Data.Longitude":9.9,"Canvas.Width":400,"Canvas.Height":300})";
    WriteBinaryFile(settings, std::vector<unsigned char>(text.begin(), text.end()));
    const std::string out = folder.File("chart.eps");
    // An '@' before a path makes --settings read the JSON from that file.
    const TCliResult result = RunCli(LUMEROC_CLI, "render --kind actogram --adf '" + Sample +
                                                      "' --settings '@" + settings + "' --out '" + out + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string eps = ReadTextFile(out);
    // rfind from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u);
    // The bounding box takes the canvas size from the settings file, not the 600 × 500 default.
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 400 300"), std::string::npos);
}

TEST(RenderCommand, StatisticalChartOfSeveralFilesWithItsLog) {
    TTempFolder folder;
    const std::string out = folder.File("chart.png");
    const std::string logs = folder.File("logs");
    // The first series names the chamois file; the second names no dataset and takes the first
    // --adf file, the fox.
    const std::string settings = Statistical(
        R"({"Dataset":"chamois-2012.adf","Analysis":"mean,stderr","Description":"chamois: X/day"},)"
        R"({"Analysis":"count","Display":"bars","Axis":1})");
    const TCliResult result =
        RunCli(LUMEROC_CLI, "render --kind statistical --adf '" + Sample + "' --adf '" + Chamois +
                                "' --settings '" + settings + "' --out '" + out + "' --log '" + logs + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(ReadBinaryFile(out).size() > 1000, true);
    // The file name stands for the chamois; the series without one takes the first file, the fox, which has
    // no samples in April 2012: its counts are 0.
    const std::string chamois = ReadTextFile(logs + "/chamois_ X_day.txt");
    EXPECT_EQ(
        chamois.rfind(
            "#\tDate\tMean\tMedian\tStdDev\tCount\tStdErr\tLower bound\tUpper bound\r\n1\t2012-04-01\t", 0),
        0u)
        << chamois;
    // The first '\n' sits right after the first '\r', so rows end in CR LF.
    EXPECT_EQ(chamois.find('\n', 0), chamois.find("\r\n") + 1) << "rows end with CR LF";
    // A series with no description is named from its file, channel and analysis.
    const std::string fox = ReadTextFile(logs + "/fox-2011.adf, X, count.txt");
    // Row 1 is 2012-04-01 in the chamois log, so row 7, 2012-04-07, is the last day of the
    // 4474–4480 period.
    EXPECT_NE(fox.find("\r\n7\t2012-04-07\r\n"), std::string::npos) << fox;
}

// The grouping decides the variant a new statistical chart is made for, as the chart commands do; the
// variant titles the bottom axis.
TEST(RenderCommand, StatisticalChartIsMadeForTheVariantOfItsGrouping) {
    TTempFolder folder;
    const std::string workspace = folder.File("study.lmr");
    const std::string settings =
        R"({"Data.Grouping":{"Type":"Time","Start":0,"Step":"60"},)"
        R"("Data.Dates":{"StartDate":4138,"EndDate":4145},"Data.Series":[{"Channel":0}]})";
    const TCliResult render = RunCli(
        LUMEROC_CLI, "render --kind statistical --adf '" + Sample + "' --settings '" + settings +
                         "' --out '" + folder.File("day.png") + "' --add-to-workspace '" + workspace + "'");
    ASSERT_EQ(render.ExitCode, 0) << render.Err;
    const TCliResult listed = RunCli(LUMEROC_CLI, "workspace '" + workspace + "'");
    ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
    // A Time grouping titles the bottom axis "Time" in the stored chart.
    EXPECT_NE(listed.Out.find(R"("Bottom":{"Label":"Time")"), std::string::npos) << listed.Out;
}

TEST(RenderCommand, TimeBudgetWithSunBoundedDayAndNight) {
    TTempFolder folder;
    const std::string out = folder.File("budget.png");
    const std::string logs = folder.File("logs");
    // The first series bounds day and night by the sun at its latitude and longitude; the second
    // has no description.
    const std::string settings =
        R"({"Data.Dates":{"StartDate":4138,"EndDate":4151},"Data.Series":[{"Analysis":"actt,1,%",)"
        R"("Description":"fox: day","Latitude":51.3,"Longitude":9.5},{"Analysis":"duid","Display":"bars","Axis":1}]})";
    const TCliResult result =
        RunCli(LUMEROC_CLI, "render --kind timebudget --adf '" + Sample + "' --settings '" + settings +
                                "' --out '" + out + "' --log '" + logs + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(ReadBinaryFile(out).size() > 1000, true);
    const std::string table = ReadTextFile(logs + "/fox_ day.txt");
    EXPECT_EQ(table.rfind("#\tDate\tAct. time 24h [h]\tAct. time 24h [%]\tAct. time Day [h]", 0), 0u)
        << table;
    // Days 4138 to 4151 are 14 days, so row 14 is the last one, 2011-05-14.
    EXPECT_NE(table.find("\r\n14\t2011-05-14\t"), std::string::npos) << "a row per day of the period";
    // Each series also gets a summary file, named with "; Summary" after its description.
    const std::string summary = ReadTextFile(logs + "/fox_ day; Summary.txt");
    EXPECT_EQ(summary.rfind("Parameter\tMean\tStdDev\r\nMean act. time 24h [h]\t", 0), 0u) << summary;
    // The second series, with no description, is named "fox-2011.adf, X".
    EXPECT_NE(ReadTextFile(logs + "/fox-2011.adf, X; Summary.txt"), "")
        << "the automatic description names the section";
}

TEST(RenderCommand, CosinorOfTwoFilesWithItsLog) {
    TTempFolder folder;
    const std::string logs = folder.File("logs");
    const std::string settings =
        R"({"Data.Dates":{"StartDate":4138,"EndDate":4151},"Data.Grouping":{"Step":"24h","Start":36526},)"
        R"("Data.Series":[{"Description":"fox"},{"Dataset":"chamois-2012.adf","Description":"chamois"}]})";
    // Both runs write into the same log folder, so the checks below read what the later, EPS, run
    // left there.
    for (const std::string name : {"cosinor.png", "cosinor.eps"}) {
        const TCliResult result = RunCli(
            LUMEROC_CLI, "render --kind cosinor --adf '" + Sample + "' --adf '" + Chamois + "' --settings '" +
                             settings + "' --out '" + folder.File(name) + "' --log '" + logs + "'");
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
    }
    const std::string fox = ReadTextFile(logs + "/fox.txt");
    // The fox fit's p value is printed with five decimals.
    EXPECT_EQ(fox.rfind("Parameter\tValue\r\np\t0.00000\r\nMesor, CI low\t", 0), 0u) << fox;
    // The chamois has no samples in May 2011: no fit, no vector, and nothing in the EPS that is not a number.
    EXPECT_NE(ReadTextFile(logs + "/chamois.txt").find("Acrophase\tN/A\r\n"), std::string::npos);
    // A series with no fit must not print non-numbers into the PostScript.
    const std::string eps = ReadTextFile(folder.File("cosinor.eps"));
    EXPECT_EQ(eps.find("nan"), std::string::npos);
    EXPECT_EQ(eps.find("inf"), std::string::npos);
}

// The periodogram of two files, its log, and the same chart and log again from the workspace it was added to.
TEST(RenderCommand, PeriodogramWithItsLogReopensFromItsWorkspace) {
    TTempFolder folder;
    const std::string workspace = folder.File("periods.lmr");
    // A Lomb–Scargle periodogram over days 4474 to 4503, chamois first and fox second.
    const std::string settings =
        R"({"Data.Dates":{"StartDate":4474,"EndDate":4503},"Data.Periodogram":{"Method":"lombscargle"},)"
        R"("Data.Series":[{"Dataset":"chamois-2012.adf","Description":"chamois"},{"Description":"fox"}]})";
    const TCliResult result = RunCli(
        LUMEROC_CLI, "render --kind periodogram --adf '" + Sample + "' --adf '" + Chamois + "' --settings '" +
                         settings + "' --out '" + folder.File("periods.png") + "' --log '" +
                         folder.File("logs") + "' --add-to-workspace '" + workspace + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string chamois = ReadTextFile(folder.File("logs") + "/chamois.txt");
    // The chamois table starts at a period of 16.0 h; its peak lies at 24.0 h and is marked
    // significant.
    EXPECT_EQ(chamois.rfind("Period [h]\tPower\tThreshold\r\n16.0", 0), 0u) << chamois.substr(0, 80);
    const std::string peak = ReadTextFile(folder.File("logs") + "/chamois; Peak.txt");
    EXPECT_EQ(peak.rfind("Parameter\tValue\r\nPeriod [h]\t24.0", 0), 0u) << peak;
    EXPECT_NE(peak.find("Significant\t1\r\n"), std::string::npos) << peak;
    // The fox has no samples in April 2012.
    EXPECT_NE(ReadTextFile(folder.File("logs") + "/fox; Peak.txt").find("Note\t"), std::string::npos);

    // --chart 1 picks the chart just added; its logs go to another folder so both sets can be
    // compared.
    const TCliResult reopened =
        RunCli(LUMEROC_CLI, "render --workspace '" + workspace + "' --chart 1 --out '" +
                                folder.File("again.png") + "' --log '" + folder.File("again") + "'");
    ASSERT_EQ(reopened.ExitCode, 0) << reopened.Err;
    for (const std::string name : {"chamois.txt", "chamois; Peak.txt", "fox.txt", "fox; Peak.txt"}) {
        EXPECT_EQ(ReadTextFile(folder.File("again") + "/" + name),
                  ReadTextFile(folder.File("logs") + "/" + name))
            << name;
    }
    // The chart drawn from the workspace gives the same PNG bytes as the first render.
    EXPECT_EQ(ReadBinaryFile(folder.File("again.png")), ReadBinaryFile(folder.File("periods.png")));
}

TEST(RenderCommand, RejectsBadInput) {
    TTempFolder folder;
    const std::string damaged = folder.File("damaged.adf");
    WriteBinaryFile(damaged, std::vector<unsigned char>(40, 7));
    struct TCase {
        std::string Arguments;
        int ExitCode;
    };
    const std::string out = " --out '" + folder.File("x.png") + "'";
    // Exit 2 for arguments refused while parsing: a .gif output, a size with no height, an unknown
    // kind, channel 3 and a missing data file; exit 1 for input the reader or chart refuses:
    // missing or unusable chart settings, an unknown dataset name, step "abc", a minimum period
    // above the maximum, Bin 7, Alpha 1.5, a damaged file, malformed JSON and a missing settings
    // file.
    const std::vector<TCase> cases = {
        {"--adf '" + Sample + "' --out '" + folder.File("x.gif") + "'", 2},
        {"--adf '" + Sample + "'" + out + " --size 300", 2},
        {"--adf '" + Sample + "'" + out + " --kind pie", 2},
        {"--adf '" + Sample + "'" + out + " --kind cosinor", 1},
        // A statistical chart needs its grouping, its period and a series.
        {"--adf '" + Sample + "'" + out + " --kind statistical", 1},
        {"--adf '" + Sample + "'" + out + " --kind statistical --settings '" + Statistical("") + "'", 1},
        {"--adf '" + Sample + "'" + out + " --kind statistical --settings '" +
             Statistical(R"({"Dataset":"badger.adf","Analysis":"mean"})") + "'",
         1},
        {"--adf '" + Sample + "'" + out + " --kind statistical --settings '" +
             R"({"Data.Grouping":{"Type":"Time","Step":"abc"},"Data.Dates":{"StartDate":4474,"EndDate":4480},)"
             R"("Data.Series":[{"Analysis":"mean"}]})" +
             "'",
         1},
        // A time budget needs its period and a series.
        {"--adf '" + Sample + "'" + out +
             " --kind timebudget --settings '{\"Data.Series\":[{\"Analysis\":\"duid\"}]}'",
         1},
        // Periodogram settings the analysis cannot use.
        {"--adf '" + Sample + "'" + out + " --kind periodogram --settings '" +
             R"({"Data.Dates":{"StartDate":4018,"EndDate":4040},"Data.Periodogram":{"MinPeriod":1920,)"
             R"("MaxPeriod":960},"Data.Series":[{}]})" +
             "'",
         1},
        {"--adf '" + Sample + "'" + out + " --kind periodogram --settings '" +
             R"({"Data.Dates":{"StartDate":4018,"EndDate":4040},"Data.Periodogram":{"Bin":7},)"
             R"("Data.Series":[{}]})" +
             "'",
         1},
        {"--adf '" + Sample + "'" + out + " --kind periodogram --settings '" +
             R"({"Data.Dates":{"StartDate":4018,"EndDate":4040},"Data.Periodogram":{"Alpha":1.5},)"
             R"("Data.Series":[{}]})" +
             "'",
         1},
        {"--adf '" + Sample + "'" + out + " --channel 3", 2},
        {"--adf '" + folder.File("missing.adf") + "'" + out, 2},
        {"--adf '" + damaged + "'" + out, 1},
        {"--adf '" + Sample + "'" + out + " --settings '{\"Data\":'", 1},
        {"--adf '" + Sample + "'" + out + " --settings '@" + folder.File("missing.json") + "'", 1},
    };
    // Every case must write something to standard error, whatever its exit code.
    for (const auto& c : cases) {
        const TCliResult result = RunCli(LUMEROC_CLI, "render " + c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Arguments << "\n" << result.Err;
        EXPECT_NE(result.Err, "") << c.Arguments;
    }
    // All cases share x.png, so one check after the loop covers all of them.
    EXPECT_TRUE(ReadBinaryFile(folder.File("x.png")).empty()) << "nothing written for rejected input";
    const TCliResult unknown =
        RunCli(LUMEROC_CLI, "render --kind statistical --adf '" + Sample + "'" + out + " --settings '" +
                                Statistical(R"({"Dataset":"badger.adf"})") + "'");
    // The unknown dataset name is quoted in the message.
    EXPECT_NE(unknown.Err.find("\"badger.adf\""), std::string::npos) << unknown.Err;
}

} // namespace
