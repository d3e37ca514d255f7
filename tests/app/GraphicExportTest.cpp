#include "app/GraphicExport.h"

#include "support/PngImage.h"
#include "support/TempFolder.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputSize, UnitsConvertToPointsAndNeverGrow) {
    struct TCase {
        double Width, Height;
        std::string Unit;
        int OutWidth, OutHeight;
    };
    const TCase cases[] = {
        {210, 297, "millimeters", 595, 841}, {10, 10, "centimeters", 283, 283}, {8, 10, "inches", 576, 720},
        {600, 400, "points", 600, 400},      {600, 400, "pixels", 600, 400},
    };
    for (const TCase& c : cases) {
        const auto size = OutputSizeInUnit(c.Width, c.Height, c.Unit);
        ASSERT_TRUE(size) << c.Unit;
        EXPECT_EQ(*size, std::make_pair(c.OutWidth, c.OutHeight)) << c.Unit;
    }
    EXPECT_FALSE(OutputSizeInUnit(0.1, 10, "millimeters"));
    EXPECT_FALSE(OutputSizeInUnit(10, 10, "furlongs"));
}

TEST(OutputDimensions, KeepingTheAspectRatio) {
    TOutputDimensions dialog(600, 400);
    EXPECT_EQ(dialog.Unit(), "pixels");
    EXPECT_FALSE(dialog.UnitEnabled());
    dialog.SetLinked(true);
    dialog.SetText(0, "900");
    dialog.Released(0);
    EXPECT_EQ(dialog.Text(1), "600");
    dialog.SetText(0, "301");
    dialog.Released(0);
    EXPECT_EQ(dialog.Text(1), "201");

    TOutputDimensions ratio(3, 2);
    ratio.SetLinked(true);
    ratio.SetText(1, "5");
    ratio.Leave(1);
    EXPECT_EQ(ratio.Text(0), "8"); // 7.5 to the even neighbour
    ratio.SetText(0, "5");
    ratio.Leave(0);
    EXPECT_EQ(ratio.Text(1), "3");

    // A ratio below 0.1 links the values one to one.
    TOutputDimensions narrow(50, 600);
    narrow.SetLinked(true);
    narrow.SetText(0, "70");
    narrow.Released(0);
    EXPECT_EQ(narrow.Text(1), "70");
}

TEST(OutputDimensions, FieldsTakeOnlyWholeNumbersAndFormatsSwitchUnits) {
    for (const char32_t c : {U'a', U'-', U'.', char32_t{3}, char32_t{22}}) {
        EXPECT_FALSE(TOutputDimensions::AcceptsCharacter(c));
    }
    EXPECT_TRUE(TOutputDimensions::AcceptsCharacter(U'7'));
    EXPECT_TRUE(TOutputDimensions::AcceptsCharacter(8));

    TOutputDimensions dialog(600, 400);
    for (const char* text : {"", "0", "12a"}) {
        dialog.SetText(0, text);
        dialog.Leave(0);
        EXPECT_EQ(dialog.Text(0), "600") << text;
    }
    dialog.SetText(1, "");
    dialog.Escape(1);
    EXPECT_EQ(dialog.Text(1), "400");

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

} // namespace
