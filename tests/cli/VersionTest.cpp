// Both programs answer --version with the project's one version (and the commit, when built from a
// checkout).

#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

TEST(ProgramVersion, BothProgramsPrintTheProjectVersion) {
    struct TProgram {
        std::string Name;
        std::string Path;
    };
    std::vector<TProgram> programs = {{"lumeroc-cli", LUMEROC_CLI}};
#ifdef LUMEROC_GUI
    programs.push_back({"lumeroc", LUMEROC_GUI});
#endif
    const std::regex dots(R"(\.)");
    const std::string version = std::regex_replace(std::string(LUMEROC_VERSION), dots, R"(\.)");
    const std::regex expected(version + R"(( \(commit [0-9a-f]{12}\))?\n)");
    for (const TProgram& program : programs) {
        SCOPED_TRACE(program.Name);
        // Without a display: the window program must answer before it needs one.
        const TCliResult result =
            RunCli("/usr/bin/env",
                   "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + program.Path + "' --version");
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        ASSERT_EQ(result.Out.rfind(program.Name + " ", 0), 0u) << result.Out;
        EXPECT_TRUE(std::regex_match(result.Out.substr(program.Name.size() + 1), expected)) << result.Out;
    }
}
