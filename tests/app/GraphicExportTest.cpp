/*
 * Tests graphic export: converting output sizes between units, the output-dimension dialog logic,
 * looking up a format from a file extension, and writing charts to PNG, PDF and SVG. Export tests
 * build a main form with a 600-sample ADF dataset and queue save-file names in the scripted
 * dialogs, which the exports take in order. The written files are then checked through the PNG
 * header, the pdfinfo tool, or a text search in the SVG.
 */
#include "app/GraphicExport.h"

#include "support/PngImage.h"
#include "support/TempFolder.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

TEST(OutputSize, UnitsConvertToPointsAndNeverGrow) {
    struct TCase {
        double Width, Height;
        std::string Unit;
        int OutWidth, OutHeight;
    };
    // Sizes are converted to points at 72 per inch and truncated. 210 x 297 mm is 595.3 x 841.9
    // points, giving 595 x 841. 10 cm is 283.5 points, giving 283.
    const TCase cases[] = {
        {210, 297, "millimeters", 595, 841}, {10, 10, "centimeters", 283, 283}, {8, 10, "inches", 576, 720},
        {600, 400, "points", 600, 400},      {600, 400, "pixels", 600, 400},
    };
    for (const TCase& c : cases) {
        const auto size = OutputSizeInUnit(c.Width, c.Height, c.Unit);
        ASSERT_TRUE(size) << c.Unit;
        EXPECT_EQ(*size, std::make_pair(c.OutWidth, c.OutHeight)) << c.Unit;
    }
    // 0.1 mm is about 0.28 points, which truncates to 0 and gives no size. An unknown unit name
    // also gives no size.
    EXPECT_FALSE(OutputSizeInUnit(0.1, 10, "millimeters"));
    EXPECT_FALSE(OutputSizeInUnit(10, 10, "furlongs"));
}

TEST(OutputDimensions, KeepingTheAspectRatio) {
    TOutputDimensions pixels(600, 400);
    EXPECT_EQ(pixels.Unit(), "pixels");
    EXPECT_FALSE(pixels.UnitEnabled());

    struct TCase {
        int Width, Height;
        int Field;
        std::string Text;
        bool Released; // a key released in the field, else the field left
        std::string Other;
    };
    // The other field is the entered value times the ratio. 900*400/600 = 600; 301*400/600 =
    // 200.67, giving 201; 5*3/2 = 7.5, giving 8; 5*2/3 = 3.33, giving 3; and 50/600 = 0.083.
    const TCase cases[] = {
        {600, 400, 0, "900", true, "600"},
        {600, 400, 0, "301", true, "201"},
        {3, 2, 1, "5", false, "8"}, // 7.5 to the even neighbour
        {3, 2, 0, "5", false, "3"},
        {50, 600, 0, "70", true, "70"}, // a ratio below 0.1 links the values one to one
    };
    for (const TCase& c : cases) {
        TOutputDimensions dialog(c.Width, c.Height);
        dialog.SetLinked(true);
        dialog.SetText(c.Field, c.Text);
        if (c.Released) {
            dialog.Released(c.Field);
        } else {
            dialog.Leave(c.Field);
        }
        EXPECT_EQ(dialog.Text(1 - c.Field), c.Other) << c.Width << "x" << c.Height << ", " << c.Text;
    }
}

TEST(OutputDimensions, FieldsTakeOnlyWholeNumbersAndFormatsSwitchUnits) {
    // Only digits and control code 8 are accepted. Letters, the minus sign, the point, and control
    // codes 3 and 22 are refused.
    for (const char32_t c : {U'a', U'-', U'.', char32_t{3}, char32_t{22}}) {
        EXPECT_FALSE(TOutputDimensions::AcceptsCharacter(c));
    }
    EXPECT_TRUE(TOutputDimensions::AcceptsCharacter(U'7'));
    EXPECT_TRUE(TOutputDimensions::AcceptsCharacter(8));

    TOutputDimensions dialog(600, 400);
    // An empty, zero or non-numeric text is replaced by the last valid value when the field is
    // left. Escape restores the value as well.
    for (const char* text : {"", "0", "12a"}) {
        dialog.SetText(0, text);
        dialog.Leave(0);
        EXPECT_EQ(dialog.Text(0), "600") << text;
    }
    dialog.SetText(1, "");
    dialog.Escape(1);
    EXPECT_EQ(dialog.Text(1), "400");

    // EPS drops pixels from the unit list and starts in points. With millimeters chosen, Accept
    // converts the unchanged 600 x 400: 600 mm is 1700.8 points and 400 mm is 1133.9, truncated to
    // 1700 x 1133.
    dialog.SelectFormat(TOutputFormat::EPS);
    EXPECT_EQ(dialog.Units(), (std::vector<std::string>{"millimeters", "centimeters", "points", "inches"}));
    EXPECT_EQ(dialog.Unit(), "points");
    dialog.SelectUnit("millimeters");
    EXPECT_EQ(dialog.Accept(), std::make_pair(1700, 1133));
    dialog.SelectFormat(TOutputFormat::PNG);
    EXPECT_EQ(dialog.Units().front(), "pixels");
    EXPECT_EQ(dialog.Unit(), "pixels");
    EXPECT_EQ(dialog.Text(0), "600");
    EXPECT_EQ(dialog.Accept(), std::make_pair(600, 400));
}

TEST(GraphicExport, DrawsTheWholeChartScaledToTheOutputSize) {
    TAppEnvironment environment;
    TMainForm form;
    form.OpenFiles({environment.WriteADF("fox.adf", 600)});
    // The canvas is 300 x 200 but the export asks for 600 x 200, and the image must take the
    // requested size. StopAt was set to Legend beforehand and is expected to read None afterwards.
    TActivityChart& chart = form.AddChart(ActogramOf(form, 0, "\"Canvas.Width\":300,\"Canvas.Height\":200"));
    chart.MergeSettings(R"({"StopAt":"Legend"})");
    const std::string out = environment.Files.File("chart.png");
    environment.Dialogs.SaveFileNames.push_back(out);
    ASSERT_TRUE(ExportChart(chart, TOutputFormat::PNG, 600, 200));
    const TPngImage image = ReadPngImage(out);
    EXPECT_EQ(image.Width, 600);
    EXPECT_EQ(image.Height, 200);
    EXPECT_EQ(chart.Text("StopAt"), "None");
    EXPECT_TRUE(environment.Dialogs.Messages.empty());
}

TEST(OutputDimensions, DocumentFormatsTakeTheirUnits) {
    const std::vector<std::string> documentUnits{"millimeters", "centimeters", "points", "inches"};
    struct TCase {
        TOutputFormat Format;
        std::string Unit;
        std::size_t Units;
    };
    // PDF starts in points with the four document units. SVG adds pixels as its default, making
    // five.
    const TCase cases[] = {{TOutputFormat::PDF, "points", 4}, {TOutputFormat::SVG, "pixels", 5}};
    for (const TCase& c : cases) {
        TOutputDimensions dialog(600, 400);
        dialog.SelectFormat(c.Format);
        EXPECT_TRUE(dialog.UnitEnabled());
        EXPECT_EQ(dialog.Unit(), c.Unit);
        EXPECT_EQ(dialog.Units().size(), c.Units);
        dialog.SelectUnit("millimeters");
        EXPECT_EQ(dialog.Accept(), std::make_pair(1700, 1133));
    }
    // Extensions match in any letter case.
    for (const auto& [extension, format] : {std::pair{".pdf", TOutputFormat::PDF},
                                            {".SVG", TOutputFormat::SVG},
                                            {".Png", TOutputFormat::PNG},
                                            {".eps", TOutputFormat::EPS}}) {
        EXPECT_EQ(OutputFormatOfExtension(extension), format) << extension;
    }
    EXPECT_FALSE(OutputFormatOfExtension(".tiff"));
    EXPECT_FALSE(OutputFormatOfExtension(""));
}

// Runs a shell command and returns everything it writes to standard output, read in blocks until
// fread returns 0. If popen fails, the result is empty.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, count);
        }
        pclose(pipe);
    }
    return out;
}

TEST(GraphicExport, DocumentsHaveTheOutputSizeAndTheChartTitle) {
    TAppEnvironment environment;
    TMainForm form;
    form.OpenFiles({environment.WriteADF("fox.adf", 600)});
    TActivityChart& chart = form.AddChart(ActogramOf(form, 0, "\"Canvas.Width\":300,\"Canvas.Height\":200"));
    chart.SetTitle("Fox, spring");
    const std::string pdf = environment.Files.File("chart.pdf");
    const std::string svg = environment.Files.File("chart.svg");
    const std::string svgPoints = environment.Files.File("points.svg");
    // The three exports take the queued names in this order: the PDF, then the SVG with the extra
    // flag, then the SVG without it.
    environment.Dialogs.SaveFileNames = {pdf, svg, svgPoints};
    ASSERT_TRUE(ExportChart(chart, TOutputFormat::PDF, 595, 200));
    ASSERT_TRUE(ExportChart(chart, TOutputFormat::SVG, 600, 200, true));
    ASSERT_TRUE(ExportChart(chart, TOutputFormat::SVG, 600, 200));
    EXPECT_TRUE(environment.Dialogs.Messages.empty());
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Fox, spring\n"))) << info;
    // pdfinfo must be on the search path. Its output shows the chart title as the document title
    // and the page size in points.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595 x 200 pts\n"))) << info;
    // With the flag, the SVG header uses pixels. Without it, the same numbers are written in
    // points.
    EXPECT_NE(ReadTextFile(svg).find("width=\"600px\" height=\"200px\""), std::string::npos);
    EXPECT_NE(ReadTextFile(svgPoints).find("width=\"600pt\" height=\"200pt\""), std::string::npos);

    const std::string poster = environment.Files.File("poster.pdf");
    environment.Dialogs.SaveFileNames = {poster};
    // A height of 10001 is over the limit named in the message, so the export fails, reports the
    // limit and writes no file.
    EXPECT_FALSE(ExportChart(chart, TOutputFormat::PDF, 100, 10001));
    EXPECT_NE(environment.Dialogs.LastMessage().find("at most 10000 points"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(poster));
}

} // namespace
