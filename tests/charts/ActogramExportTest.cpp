// The actogram must be the same picture in PNG and in EPS. Measure: the share of pixels whose largest
// channel difference exceeds 64 of 255 against every pixel within one pixel of the other picture. The
// raster target puts ticks and labels on whole pixels, which moves their edges by up to half a pixel
// against the vector output (2 % of the pixels of this small, label-heavy chart differ in place); a
// missing, recoloured or shifted cell run, label or line still differs from all its neighbours.

#include "charts/ChrActogram.h"
#include "charts/TestDataset.h"
#include "platform/ScriptedDialogs.h"
#include "render/RTPNGWriter.h"
#include "render/RTPostScript.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <typename TTarget> void Export(TActogram& chart, const std::string& path, int width, int height) {
    TScopedScriptedDialogs dialogs;
    dialogs.SaveFileNames.push_back(path);
    {
        TTarget target;
        ASSERT_TRUE(target.InitForBitmap(chart.Bitmap, width, height));
        chart.Draw(target);
    }
    ASSERT_TRUE(dialogs.Messages.empty()) << dialogs.LastMessage();
}

// Exports the chart at each size as PNG and EPS and compares the pictures; returns the EPS documents.
std::vector<std::string> ExpectEpsMatchesPng(TActogram& chart, const std::vector<std::pair<int, int>>& sizes,
                                             double largestShare) {
    std::vector<std::string> documents;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        TTempFolder folder;
        Export<TRTPNGWriter>(chart, folder.File("chart.png"), size.first, size.second);
        Export<TRTPostScript>(chart, folder.File("chart.eps"), size.first, size.second);
        const TPngImage raster = ReadPngImage(folder.File("chart.png"));
        const TPngImage vector = RasteriseEps(folder.File("chart.eps"), folder.File("eps.png"));
        EXPECT_EQ(raster.Width, size.first);
        EXPECT_EQ(vector.Width, size.first);
        EXPECT_EQ(vector.Height, size.second);
        const double share = DifferingShare(raster, vector, 64, 1);
        testing::Test::RecordProperty("DifferingShare" + std::to_string(size.first), std::to_string(share));
        EXPECT_LT(share, largestShare);
        documents.push_back(ReadTextFile(folder.File("chart.eps")));
    }
    return documents;
}

TEST(ActogramExport, EpsRenderedByGhostscriptMatchesThePng) {
    struct TCase {
        const char* Name;
        int Days;
        int Interval;
        std::string Settings;
        std::vector<std::pair<int, int>> Sizes;
        bool Image; // the cells as one embedded image rather than rectangles
    };
    const std::vector<TCase> cases = {
        // Measured 0.25 %; one missing sun line alone would add about 0.5 %.
        {"coarse cells",
         8,
         300,
         R"(,"Overlay.SunLinesVisible":true,"Overlay.SunLinesOpacity":100,"Overlay.SunLinesColor":255,)"
         R"("Data.Latitude":51.3,"Data.Longitude":9.9)",
         {{360, 300}, {720, 450}},
         false},
        // Cells of a fifth of a point: measured 0.35 %.
        {"fine cells", 40, 64, "", {{360, 300}, {720, 600}}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Activity in bouts around dawn and dusk, with a gap on day 3.
        TTestDataset data(EncodeDate(2011, 5, 1), c.Days, c.Interval, [](int day, int second) {
            if (day == 3 && second > 10 * 3600 && second < 14 * 3600) {
                return -1;
            }
            const int hour = second / 3600;
            return hour < 5 || hour > 20 ? 200 : (hour * 37 + day * 11) % 120;
        });
        TActogram chart;
        data.Adopt(chart);
        chart.ApplySettings("{\"Data.Dataset\":" + std::to_string(data.Identity()) +
                            ",\"Data.Channel\":0,\"Canvas.Width\":360,\"Canvas.Height\":300,"
                            "\"Data.DaysPerLine\":2" +
                            c.Settings + "}");
        chart.Bitmap.SetSize(360, 300);
        for (const std::string& document : ExpectEpsMatchesPng(chart, c.Sizes, 0.005)) {
            EXPECT_EQ(document.find(" image\r\n") != std::string::npos, c.Image);
            EXPECT_EQ(document.find("%%LanguageLevel: 3") != std::string::npos, c.Image);
            if (c.Image) {
                // What is left besides the image: the frame and the legend.
                EXPECT_LT(document.size(), 200000u);
            }
        }
    }
}

} // namespace
