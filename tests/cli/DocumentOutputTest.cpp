// PDF and SVG figures, written by render and read back by real renderers: poppler (pdftocairo, pdftotext,
// pdfinfo) and librsvg (rsvg-convert). pdftocairo rather than pdftoppm: the latter puts every glyph on a
// whole pixel row, which moves all text by up to half a pixel.
//
// Pictures are compared with the PNG of the same chart by the EPS measure: the share of pixels whose
// largest channel difference exceeds 64 of 255 against every pixel within one pixel of the other picture
// stays below 0.5 %. Labels drawn as the font's glyphs by another rasteriser move their edges by a
// fraction of a pixel; a missing, recoloured or shifted series, cell run, label or line differs from all
// its neighbours. The charts are drawn at twice their canvas size: the screen puts one-unit lines on whole
// pixels, documents keep them on the unit grid, where at the canvas size they would be grey two-pixel
// lines in any renderer without Ghostscript's stroke adjustment.

#include "support/CliRunner.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

namespace {

const std::string Sample = std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf";

struct TChartCase {
    const char* Name;
    std::string Arguments; // --kind and --settings
};

// Every chart kind, drawn from the fox sample; the series kinds with the settings run.sh uses.
const std::vector<TChartCase> ChartKinds = {
    {"actogram with sun lines",
     R"(--settings '{"Data.StartDate":4138,"Data.EndDate":4151,"Data.DaysPerLine":2,"Data.Latitude":51.3,)"
     R"("Data.Longitude":9.5,"Overlay.SunLinesVisible":true,"Overlay.SunLinesData":"R;S"}')"},
    // A year double-plotted: more cells than documents draw as rectangles, so they are one image.
    {"actogram of a year", R"(--settings '{"Data.DaysPerLine":2}')"},
    {"statistical by date",
     R"(--kind statistical --settings '{"Data.Grouping":{"Type":"Date","Start":4018,"Step":"7d","Overlap":false},)"
     R"("Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[{"Channel":0,"Analysis":"mean,alpha,0.05",)"
     R"("Display":"bars","Description":"fox X weekly mean"},{"Channel":2,"Analysis":"median,sigma,1","Axis":1,)"
     R"("DotShape":1,"Description":"fox temperature weekly median"}]}')"},
    {"statistical by time",
     R"(--kind statistical --settings '{"Data.Grouping":{"Type":"Time","Start":0,"Step":"30"},)"
     R"("Data.Dates":{"StartDate":4018,"EndDate":4200},"Data.Series":[{"Channel":0,"UTCDelta":1,)"
     R"("Analysis":"mean,alpha,0.05","Description":"fox X by time of day"}]}')"},
    {"rhythm analysis",
     R"(--kind statistical --settings '{"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
     R"("Data.Dates":{"StartDate":4018,"EndDate":4383},"Data.Series":[{"Channel":0,"Analysis":"dfc",)"
     R"("Description":"fox, X, DFC"},{"Channel":0,"Analysis":"harm","DotShape":7,"Description":"fox, X, harmonic part"}]}')"},
    {"time budget",
     R"(--kind timebudget --settings '{"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[)"
     R"({"Analysis":"actt,1,h","Description":"fox, activity by day [h]","Latitude":51.3,"Longitude":9.5,)"
     R"("PeakThreshold":60,"MinLength":900}]}')"},
    {"cosinor",
     R"(--kind cosinor --settings '{"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Grouping":{"Step":"24h",)"
     R"("Start":36526},"Data.Series":[{"Channel":0,"Description":"fox, X, cosinor"}]}')"},
};

const std::string& ChartArguments(const std::string& name) {
    return std::find_if(ChartKinds.begin(), ChartKinds.end(),
                        [&](const TChartCase& c) { return c.Name == name; })
        ->Arguments;
}

TCliResult Render(const std::string& arguments, const std::string& out) {
    return RunCli(LUMEROC_CLI, "render --adf '" + Sample + "' " + arguments + " --out '" + out + "'");
}

void RunShell(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string Output(const std::string& command) {
    const TCliResult result = RunCli("/bin/sh", "-c \"" + command + "\"");
    EXPECT_EQ(result.ExitCode, 0) << command << "\n" << result.Err;
    return result.Out;
}

TEST(DocumentOutput, EveryChartKindMatchesItsPngInPdfAndSvg) {
    for (const TChartCase& c : ChartKinds) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        for (const char* extension : {"png", "pdf", "svg"}) {
            const TCliResult result =
                Render(c.Arguments + " --size 1200x1000", folder.File(std::string("chart.") + extension));
            ASSERT_EQ(result.ExitCode, 0) << extension << "\n" << result.Err;
        }
        const TPngImage png = ReadPngImage(folder.File("chart.png"));
        // At 72 dpi a point of the page is a pixel of the PNG; the SVG is sized in pixels.
        RunShell("pdftocairo -png -r 72 -singlefile '" + folder.File("chart.pdf") + "' '" +
                 folder.File("pdf") + "'");
        RunShell("rsvg-convert '" + folder.File("chart.svg") + "' -o '" + folder.File("svg.png") + "'");
        for (const char* rendered : {"pdf.png", "svg.png"}) {
            SCOPED_TRACE(rendered);
            const TPngImage picture = ReadPngImage(folder.File(rendered));
            ASSERT_EQ(std::make_pair(picture.Width, picture.Height), std::make_pair(png.Width, png.Height));
            const double share = DifferingShare(png, picture, 64, 1);
            testing::Test::RecordProperty(std::string(c.Name) + " " + rendered, std::to_string(share));
            EXPECT_LT(share, 0.005);
        }
    }
}

TEST(DocumentOutput, PdfTextIsSearchableAndTheTitleIsTheChartTitle) {
    TTempFolder folder;
    const std::string pdf = folder.File("chart.pdf");
    const TCliResult result = Render(ChartArguments("statistical by date"), pdf);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const std::string text = Output("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("fox X weekly mean"), std::string::npos) << text;
    EXPECT_NE(text.find("19.02.11"), std::string::npos) << text;
    const std::string info = Output("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(
        std::regex_search(info, std::regex("Title: +01\\.01\\.2011 – 30\\.12\\.2011, statistical by date\n")))
        << info;
    // The fonts travel with the file.
    const std::string fonts = Output("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded\n" << fonts;
}

// Ten years of 64-s data on a 1200 x 1000 canvas: cells far finer than the page shows become one image.
TEST(DocumentOutput, TenYearActogramPdfStaysSmall) {
    TTempFolder folder;
    const std::string adf = folder.File("ten-years.adf");
    const TCliResult generated =
        RunCli(LUMEROC_CLI, "generate --out '" + adf + "' --days 3653 --mode 4 --start 2001-01-01");
    ASSERT_EQ(generated.ExitCode, 0) << generated.Err;
    const std::string pdf = folder.File("ten-years.pdf");
    const TCliResult result =
        RunCli(LUMEROC_CLI, "render --adf '" + adf +
                                R"(' --settings '{"Canvas.Width":1200,"Canvas.Height":1000,)"
                                R"("Data.DaysPerLine":2}' --out ')" +
                                pdf + "'");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const auto size = std::filesystem::file_size(pdf);
    testing::Test::RecordProperty("TenYearPdfBytes", std::to_string(size));
    EXPECT_LT(size, 10'000'000u);
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    EXPECT_NE(images.find(" image "), std::string::npos) << "the cells as an image\n" << images;
}

TEST(DocumentOutput, AllChartsOfAWorkspaceTakeTheFormat) {
    TTempFolder folder;
    const std::string workspace = folder.File("study.lmr");
    const TCliResult made = RunCli(
        LUMEROC_CLI, "render --adf '" + Sample + "' " + ChartArguments("actogram with sun lines") +
                         " --out '" + folder.File("a.png") + "' --add-to-workspace '" + workspace + "'");
    ASSERT_EQ(made.ExitCode, 0) << made.Err;
    for (const char* format : {"pdf", "svg"}) {
        SCOPED_TRACE(format);
        const std::string out = folder.File(format);
        const TCliResult result =
            RunCli(LUMEROC_CLI,
                   "render --workspace '" + workspace + "' --all --out-dir '" + out + "' --format " + format);
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        ASSERT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
        const std::filesystem::path file = std::filesystem::directory_iterator(out)->path();
        EXPECT_EQ(file.extension().string(), std::string(".") + format);
        const std::string head = ReadTextFile(file.string()).substr(0, 5);
        EXPECT_EQ(head, format == std::string("pdf") ? "%PDF-" : "<?xml");
    }
}

TEST(DocumentOutput, BadOutputIsRefusedAndWritesNothing) {
    TTempFolder folder;
    WriteBinaryFile(folder.File("plain-file"), {'x'});
    struct TCase {
        std::string Out;
        std::string Size;
        int ExitCode;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {folder.File("missing/chart.pdf"), "", 1, "does not exist"},
        {folder.File("plain-file/chart.svg"), "", 1, "does not exist"},
        {"/proc/lumeroc-chart.pdf", "", 1, "Could not save /proc/lumeroc-chart.pdf: "},
        {folder.File("chart.pdf"), "10001x100", 1, "at most 10000 points"},
        {folder.File("chart.svg"), "100x20000", 1, "at most 10000 points"},
        {folder.File("chart.pdf"), "200x300mm", 0, ""},
        {folder.File("wide.pdf"), "4000x10mm", 1, "at most 10000 points"},
        {folder.File("chart.pdf"), "0x300", 2, "not a size"},
        {folder.File("chart.pdf"), "600x400px", 2, "not a size"},
        {folder.File("chart.tiff"), "", 2, ".png, .eps, .pdf or .svg"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Out + " " + c.Size);
        std::error_code ignored;
        std::filesystem::remove(c.Out, ignored);
        const TCliResult result = Render(
            ChartArguments("actogram with sun lines") + (c.Size.empty() ? "" : " --size " + c.Size), c.Out);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Err;
        EXPECT_NE(result.Err.find(c.Message), std::string::npos) << result.Err;
        EXPECT_EQ(std::filesystem::exists(c.Out), c.ExitCode == 0);
    }
}

} // namespace
