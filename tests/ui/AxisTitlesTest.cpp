// Axis titles a chart was not given stay empty: in its settings dialog, in its exports and after its
// workspace is saved and opened again.

#include "app/AppTestSupport.h"
#include "app/GraphicExport.h"
#include "app/MainForm.h"
#include "charts/ChrActogram.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "support/PictureFiles.h"
#include "support/PngImage.h"
#include "ui/FindControl.h"
#include "ui/dialogs/DlgActogramSettings.h"
#include "ui/dialogs/DlgStatChartSettings.h"
#include "ui/dialogs/DlgTimeBudgetSettings.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmDataSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// These are the settings keys of the four axis titles, and each must not read "0" once OK has been
// pressed.
const char* const TitleKeys[] = {"Axes.Left.Label", "Axes.Right.Label", "Axes.Top.Label",
                                 "Axes.Bottom.Label"};

// Turns the on-screen bitmap into a picture of the PNG kind, row by row, so DifferingShare can
// compare it with an exported file.
TPngImage ScreenPicture(const TBitmap& screen) {
    TPngImage picture{screen.GetWidth(), screen.GetHeight(), {}};
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint32_t argb = screen.Pixel(x, y);
            // Each ARGB word becomes R, G, B, A bytes; 0x80FF1020, for example, gives FF, 10, 20,
            // 80.
            picture.Bytes.insert(picture.Bytes.end(),
                                 {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                  static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    return picture;
}

class AxisTitlesTest : public ::testing::Test {
protected:
    // Each test starts with one dataset opened into the form from a generated ADF file.
    AxisTitlesTest() { Form.OpenFiles({Environment.WriteADF("fox.adf", 600)}); }

    TPngImage Exported(TActivityChart& chart, const std::string& name) {
        const std::string out = Environment.Files.File(name);
        // The export takes its file name from the queued answers, so the picture lands at `out`
        // and is read back from there.
        Environment.Dialogs.SaveFileNames.push_back(out);
        EXPECT_TRUE(ExportChart(chart, TOutputFormat::PNG, 600, 500));
        return ReadPngImage(out);
    }

    // Makes the chart through its dialog (`choose` picks the data), checks that no title reads "0" there
    // or in the chart, and compares its export with the screen and with the export after saving and
    // reopening.
    template <class TDialog>
    void Check(std::unique_ptr<TActivityChart> chart, const std::function<void(TDialog&)>& choose) {
        Form.Workspace().Adopt(*chart);
        chart->AttachImage(&Image);
        {
            // The dialog lives in its own block, so it is gone before the chart is exported and
            // handed to the form.
            TDialog dialog(*chart, AppSettings);
            dialog.show();
            choose(dialog);
            // Every side's title edit must exist, and an empty title must not be shown as the
            // number 0.
            for (const char* side : {"left", "right", "top", "bottom"}) {
                const auto* edit =
                    dialog.template findChild<QLineEdit*>(QString::fromLatin1(side) + "TitleEdit");
                ASSERT_NE(edit, nullptr) << side;
                EXPECT_NE(edit->text().toStdString(), "0") << side;
            }
            // OK stays disabled until data has been chosen, so this also checks that `choose` did
            // its work.
            ASSERT_TRUE(dialog.OKButton()->isEnabled());
            dialog.OKButton()->click();
        }
        for (const char* key : TitleKeys) {
            EXPECT_NE(chart->Text(key), "0") << key;
        }
        // This export is the reference for both the screen comparison and the comparison after
        // reopening.
        const TPngImage before = Exported(*chart, "before.png");
        // The screen's glyphs are smoothed a little differently; a title more or less moves the whole plot.
        const double differing = DifferingShare(ScreenPicture(chart->Bitmap), before, 64, 1);
        // At most 0.2 % of the pixels may differ.
        EXPECT_LT(differing, 0.002) << "the screen shows another picture than the export";
        // After the move, `chart` is empty, and the chart is reached only through the form's chart
        // list.
        Form.AddChart(std::move(chart));
        const std::string workspace = Environment.Files.File("titles.lmr");
        Environment.Dialogs.SaveFileNames.push_back(workspace);
        ASSERT_TRUE(Form.SaveWorkspace(workspace));
        Environment.Dialogs.Answers = {TAnswer::No}; // no second save before opening
        ASSERT_TRUE(Form.OpenWorkspace(workspace));
        ASSERT_EQ(Form.ChartList().Count(), 1);
        // The single reopened chart is at index 0, as asserted just above.
        const TPngImage after = Exported(Form.ChartList()[0], "after.png");
        EXPECT_EQ(before.Width, after.Width);
        // Both pictures come from the same export path, so they must match byte for byte, unlike
        // the screen comparison.
        EXPECT_TRUE(before.Bytes == after.Bytes) << "the reopened chart draws another picture";
    }

    // It is static with this signature so it can be passed directly as `choose` for the
    // statistical chart and reused inside the time-budget steps; it adds a series and picks the
    // first dataset.
    static TDataSeriesFrm* ChooseSeries(TSeriesChartSettingsDialog& dialog) {
        TDataSeriesFrm* series = dialog.AddSeries();
        Choose(Control<QComboBox>(series, "DatasetBox"), 0);
        return series;
    }

    TAppEnvironment Environment;
    TMainForm Form;
    TSettings AppSettings;
    TOffscreenImage Image;
};

// The actogram has no series; its dataset and first channel are chosen in the "Data" section.
TEST_F(AxisTitlesTest, Actogram) {
    Check<TActogramSettingsDialog>(std::make_unique<TActogram>(), [](TActogramSettingsDialog& dialog) {
        auto* data = Section<TDataSettingsFrm>(dialog, "Data");
        Choose(Control<QComboBox>(data, "DatasetBox"), 0);
        Choose(Control<QComboBox>(data, "ChannelBox"), 0);
    });
}

TEST_F(AxisTitlesTest, StatisticalChart) {
    Check<TStatChartSettingsDialog>(std::make_unique<TStatisticalChart>("Date"), ChooseSeries);
}

TEST_F(AxisTitlesTest, TimeBudget) {
    Check<TTimeBudgetSettingsDialog>(std::make_unique<TTimeBudgetChart>(),
                                     [](TTimeBudgetSettingsDialog& dialog) {
                                         // Day and night start at sunrise and sunset.
                                         TDataSeriesFrm* series = ChooseSeries(dialog);
                                         // Both coordinates are entered as text, as a user would
                                         // type them.
                                         Control<QLineEdit>(series, "TBLongEdit")->setText("9.5");
                                         Control<QLineEdit>(series, "TBLatEdit")->setText("51.3");
                                     });
}

} // namespace
