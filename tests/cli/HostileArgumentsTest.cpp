// Hostile numbers given to lumeroc-cli: settings a chart refuses end the command with exit 1 and the key
// named, numbers outside what an option can mean are usage errors, and no file is written for either.

#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string Sample = std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf";

TEST(HostileArguments, RefusedSettingsAndSizesExitOneNamingTheCauseAndWriteNothing) {
    TTempFolder folder;
    struct TCase {
        std::string Options;
        std::string Named;
    };
    // Each setting passes the option parser but the chart refuses it, so the exit code is 1 and
    // the message names the key; the nested Canvas object is reported by its dotted name
    // "Canvas.Width".
    const TCase cases[] = {
        {"--size 30000x30000", "at most 10000 pixels each way"},
        {R"(--settings '{"Axes.FontSize":1e-9}')", "\"Axes.FontSize\""},
        {R"(--settings '{"AxisLeft.TextAngle":1e17}')", "\"AxisLeft.TextAngle\""},
        {R"(--settings '{"Data.DaysPerLine":1e9}')", "\"Data.DaysPerLine\""},
        {R"(--settings '{"Canvas":{"Width":20000,"Height":20000}}')", "\"Canvas.Width\""},
    };
    for (const TCase& c : cases) {
        const std::string out = folder.File("chart.png");
        const TCliResult result =
            RunCli(LUMEROC_CLI, "render --adf '" + Sample + "' --out '" + out + "' " + c.Options);
        // Exit 1, not 2: the options themselves were well formed.
        EXPECT_EQ(result.ExitCode, 1) << c.Options << "\n" << result.Err;
        EXPECT_NE(result.Err.find(c.Named), std::string::npos) << result.Err;
        // The output path is checked after each case, so no refused chart leaves a file behind.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.Options;
    }
}

TEST(HostileArguments, NumbersOutsideAnOptionsRangeAreUsageErrors) {
    TTempFolder folder;
    const std::string out = folder.File("chart.png");
    // NaN, infinity, a latitude past 90 and a UTC offset of 1e18 are each refused while parsing,
    // with exit 2 and nothing on standard output.
    const std::string cases[] = {
        "sun --code R --date 2011-05-03 --lat nan --lon 10",
        "sun --code R --date 2011-05-03 --lat 91 --lon 10",
        "sun --code R --date 2011-05-03 --lat 50 --lon inf",
        "extract '" + Sample + "' --from 2011-05-03 --to 2011-05-04 --utc nan",
        "extract '" + Sample + "' --from 2011-05-03 --to 2011-05-04 --utc 1e18",
    };
    for (const std::string& arguments : cases) {
        const TCliResult result = RunCli(LUMEROC_CLI, arguments);
        EXPECT_EQ(result.ExitCode, 2) << arguments << "\n" << result.Err;
        EXPECT_TRUE(result.Out.empty()) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
