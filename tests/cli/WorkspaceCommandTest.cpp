/*
 * Checks the workspace command and rendering from a workspace file. SetUp renders the fox sample
 * twice into study.lmr over the same fortnight, with one and then two days per line. Each test
 * therefore starts from a workspace holding two charts with the same title. Describe parses the
 * JSON the workspace command prints. BigEndian32 reads picture sizes from PNG headers, while EPS
 * sizes are read from the bounding box text.
 */
#include "settings/SettingsFiles.h"
#include "settings/SettingsManager.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

const std::string Sample = std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf";
const std::string Fortnight = R"("Data.StartDate":4138,"Data.EndDate":4151)";

// Assembles four bytes, most significant first. In a PNG the header's width sits at offset 16 and
// its height at offset 20.
int BigEndian32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return bytes[offset] << 24 | bytes[offset + 1] << 16 | bytes[offset + 2] << 8 | bytes[offset + 3];
}

class WorkspaceCommandTest : public ::testing::Test {
protected:
    // Two actograms of the fox sample, the second titled like the first, in one workspace file.
    void SetUp() override {
        // Both renders name the same recording, and the test below expects one dataset that both
        // charts point to.
        for (const char* plot : {"1", "2"}) {
            const TCliResult result =
                RunCli(LUMEROC_CLI, "render --adf '" + Sample + "' --out '" + Folder.File("plot.png") +
                                        "' --add-to-workspace '" + Workspace + "' --settings '{" + Fortnight +
                                        ",\"Data.DaysPerLine\":" + plot + "}'");
            ASSERT_EQ(result.ExitCode, 0) << result.Err;
        }
    }

    nlohmann::json Describe(const std::string& file) {
        const TCliResult result = RunCli(LUMEROC_CLI, "workspace '" + file + "'");
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        return nlohmann::json::parse(result.Out);
    }

    TTempFolder Folder;
    // Needs Folder, which is declared before it and so initialized first.
    const std::string Workspace = Folder.File("study.lmr");
};

TEST_F(WorkspaceCommandTest, PrintsDatasetsAndChartsAndSavesACopy) {
    const nlohmann::json described = Describe(Workspace);
    ASSERT_EQ(described["Datasets"].size(), 1u);
    const nlohmann::json& dataset = described["Datasets"][0];
    EXPECT_EQ(dataset["Title"], "fox-2011.adf");
    EXPECT_EQ(dataset["State"], 2);
    EXPECT_EQ(dataset["SampleCount"], 104400);
    ASSERT_EQ(described["Charts"].size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json& chart = described["Charts"][i];
        EXPECT_EQ(chart["Kind"], 1);
        EXPECT_EQ(chart["AutoTitle"], true);
        EXPECT_EQ(chart["Settings"]["Data"]["Dataset"], dataset["ID"]);
        EXPECT_EQ(chart["Settings"]["Data"]["DaysPerLine"], i + 1);
    }

    const std::string copy = Folder.File("copy.lmr");
    const TCliResult saved = RunCli(LUMEROC_CLI, "workspace '" + Workspace + "' --save-as '" + copy + "'");
    ASSERT_EQ(saved.ExitCode, 0) << saved.Err;
    // The saved copy must describe exactly like the original, IDs included.
    EXPECT_EQ(Describe(copy), described);
}

TEST_F(WorkspaceCommandTest, RendersOneChartOrAllOfThem) {
    const std::string eps = Folder.File("one.eps");
    TCliResult result = RunCli(LUMEROC_CLI, "render --workspace '" + Workspace + "' --chart 2 --out '" + eps +
                                                "' --size 210x297mm");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // 210 × 297 mm is about 595.3 × 841.9 points at mm / 25.4 × 72, and the box must hold 595 and
    // 841.
    EXPECT_NE(ReadTextFile(eps).find("%%BoundingBox: 0 0 595 841"), std::string::npos);

    const std::string folder = Folder.File("all");
    result = RunCli(LUMEROC_CLI, "render --workspace '" + Workspace + "' --all --out-dir '" + folder + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string title = "fox-2011.adf, 01.05.2011 \u2013 14.05.2011";
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + title + ".png")) << result.Out;
    // Both charts share a title, so --all gives the second file a " (2)" suffix instead of
    // overwriting the first.
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + title + " (2).png")) << result.Out;
}

TEST_F(WorkspaceCommandTest, SizesTakeTheUnitsOfTheirFormat) {
    struct TCase {
        std::string Size;
        std::string Extension;
        int ExitCode;
    };
    // Pixels, bare or with px, suit png, and physical units suit eps. Mismatched units, a zero
    // side and a fractional pixel count exit with 2.
    const TCase cases[] = {
        {"1200x1000", "png", 0}, {"1200x1000px", "png", 0}, {"8x10in", "png", 2}, {"600x400px", "eps", 2},
        {"10x10cm", "eps", 0},   {"8.5x11in", "eps", 0},    {"0x10mm", "eps", 2}, {"600.5x400", "png", 2},
    };
    for (const TCase& c : cases) {
        const std::string out = Folder.File("sized." + c.Extension);
        const TCliResult result = RunCli(LUMEROC_CLI, "render --workspace '" + Workspace +
                                                          "' --chart 1 --out '" + out + "' --size " + c.Size);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Size << "\n" << result.Err;
    }
    // Each accepted case overwrites the file, so these checks see the last accepted ones: 8.5 × 11
    // in is 612 × 792 points, and the png is 1200 wide. Refused cases must leave those files in
    // place.
    EXPECT_NE(ReadTextFile(Folder.File("sized.eps")).find("%%BoundingBox: 0 0 612 792"), std::string::npos);
    const std::vector<unsigned char> png = ReadBinaryFile(Folder.File("sized.png"));
    EXPECT_EQ(BigEndian32(png, 16), 1200);
}

TEST_F(WorkspaceCommandTest, TemplateIsImportedBeforeTheSettings) {
    TSettings file;
    ASSERT_TRUE(
        file.LoadFromText(R"({"Actogram":{"Canvas":{"Width":300,"Height":200},"Data":{"Dataset":"X"}}})"));
    const std::string cfg = Folder.File("small.cfg");
    ASSERT_TRUE(WriteSettingsFile(cfg, file));
    const std::string out = Folder.File("small.png");
    // The template's canvas is 300 × 200 and --settings sets the height to 250. A 300 × 250
    // picture shows the template applied first and the settings over it.
    const TCliResult result =
        RunCli(LUMEROC_CLI, "render --adf '" + Sample + "' --template '" + cfg + "' --settings '{" +
                                Fortnight + ",\"Canvas.Height\":250}' --out '" + out + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::vector<unsigned char> png = ReadBinaryFile(out);
    EXPECT_EQ(BigEndian32(png, 16), 300);
    EXPECT_EQ(BigEndian32(png, 20), 250);
}

TEST_F(WorkspaceCommandTest, RejectedInput) {
    // Four bytes are too few for a workspace, and both commands must refuse them with a structure
    // error.
    WriteBinaryFile(Folder.File("damaged.lmr"), {'P', 'K', 1, 2});
    struct TCase {
        std::string Arguments;
        int ExitCode;
        std::string Message;
    };
    // A file that cannot be read, or a chart number beyond the workspace's two, exits with 1.
    // --all without --out-dir, or --chart together with --all, exits with 2.
    const TCase cases[] = {
        {"workspace '" + Folder.File("damaged.lmr") + "'", 1, "Unexpected file structure"},
        {"render --workspace '" + Folder.File("damaged.lmr") + "' --chart 1 --out '" + Folder.File("x.png") +
             "'",
         1, "Unexpected file structure"},
        {"render --workspace '" + Workspace + "' --chart 3 --out '" + Folder.File("x.png") + "'", 1,
         "no chart 3"},
        {"render --workspace '" + Workspace + "' --all", 2, "--out-dir"},
        {"render --workspace '" + Workspace + "' --chart 1 --all --out-dir x", 2, "either"},
    };
    for (const TCase& c : cases) {
        const TCliResult result = RunCli(LUMEROC_CLI, c.Arguments);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Arguments << "\n" << result.Err;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << c.Arguments << "\n" << result.Err;
    }
}

} // namespace
