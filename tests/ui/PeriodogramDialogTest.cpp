/*
 * Tests the periodogram settings dialog, and the period analyses offered by a rhythm chart's
 * series editor, over a generated recording that is high only in the morning hours. The fixture
 * ties an 8-day recording of 300-s samples, titled fox.adf, to a periodogram chart with an
 * off-screen image. Open builds the dialog and finds its Periodogram section, and tests add a
 * series before judging validity. Show types the values a user would leave and rechecks the
 * dialog. A bad value marks its control, the reason label and the section's tree node, and
 * disables OK.
 */
#include "app/AppTestSupport.h"
#include "charts/ChrPeriodogram.h"
#include "charts/ChrStatistical.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"
#include "ui/SettingsDialogSupport.h"
#include "ui/dialogs/DlgPeriodogramSettings.h"
#include "ui/dialogs/DlgStatChartSettings.h"
#include "ui/editors/SpinBox.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmDataSeriesOverview.h"
#include "ui/frames/FrmPeriodogramSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

// Active in the morning: a day's rhythm in 300-s samples.
int Mornings(int, int second) {
    // Seconds after 6:00 up to and including 10:00 (21600 to 36000) give 80 and all others give 3.
    // Each day repeats the same 24-hour pattern; the day argument is ignored.
    return second > 6 * 3600 && second <= 10 * 3600 ? 80 : 3;
}

class PeriodogramDialogTest : public ::testing::Test {
protected:
    // The title fox.adf is the one that the log section name checked below starts with.
    PeriodogramDialogTest() {
        Recording.Dataset->SetTitle("fox.adf");
        Recording.Adopt(Chart);
        Chart.AttachImage(&Image);
    }
    // The dialog is released before the chart and the settings it was built over.
    ~PeriodogramDialogTest() override { Dialog.reset(); }
    void Open() {
        Dialog = std::make_unique<TPeriodogramSettingsDialog>(Chart, AppSettings);
        Dialog->show();
        Frame = Section<TPeriodogramSettingsFrm>(*Dialog, "Periodogram");
    }
    TDataSeriesFrm* AddSeries() {
        TDataSeriesFrm* series = Dialog->AddSeries();
        Choose(Control<QComboBox>(series, "DatasetBox"), 0);
        return series;
    }
    TSpinBox* Spin(const char* name) const { return Control<TSpinBox>(Frame, name); }
    QLineEdit* Edit(const char* name) const { return Control<QLineEdit>(Frame, name); }
    // Shows the values as a user leaves them: hours and minutes of both periods, bin and alpha.
    void Show(int minHours, int minMinutes, int maxHours, const QString& bin, const QString& alpha) {
        Spin("MinHoursEdit")->setValue(minHours);
        Spin("MinMinutesEdit")->setValue(minMinutes);
        Spin("MaxHoursEdit")->setValue(maxHours);
        Edit("BinEdit")->setText(bin);
        Edit("AlphaEdit")->setText(alpha);
        // Validity is rechecked once after all five values are set, so each case is judged on its
        // whole set.
        Dialog->UpdateValidity();
    }

    TAppEnvironment Environment;
    TScopedScriptedDialogs Dialogs;
    TTestDataset Recording{EncodeDate(2011, 5, 3), 8, 300, Mornings};
    TOffscreenImage Image;
    TPeriodogramChart Chart;
    TSettings AppSettings;
    TReportReceiver Receiver;
    std::unique_ptr<TPeriodogramSettingsDialog> Dialog;
    TPeriodogramSettingsFrm* Frame = nullptr;
};

TEST_F(PeriodogramDialogTest, SettingsTheChartCannotUseMarkTheSection) {
    Open();
    EXPECT_EQ(Dialog->windowTitle(), "Periodogram settings");
    TDataSeriesFrm* series = AddSeries();
    EXPECT_FALSE(Control<QComboBox>(series, "AnalysisBox")->isVisibleTo(series))
        << "the chart's method decides";
    // The periodogram's series frame hides the Y axis box, just as it hides the analysis box.
    EXPECT_TRUE(Control<QComboBox>(series, "YAxisBox")->isHidden());
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
    struct TCase {
        int MinHours, MinMinutes, MaxHours;
        QString Bin, Alpha;
        const char* Invalid; // the control marked, or null for settings the chart takes
    };
    // Each invalid case breaks one value of an otherwise valid set. The breaks are a minimum above
    // the maximum, 9 minutes where 10 is taken, bins of 7, 7.5 or text, and alpha of 1 or 0. The
    // last case is left in the dialog and is what OK stores.
    const std::vector<TCase> cases = {
        {32, 0, 16, "0", "0.05", "MinHoursEdit"}, {0, 9, 16, "5", "0.05", "MinMinutesEdit"},
        {16, 0, 32, "7", "0.05", "BinEdit"},      {16, 0, 32, "7.5", "0.05", "BinEdit"},
        {16, 0, 32, "ten", "0.05", "BinEdit"},    {16, 0, 32, "0", "1", "AlphaEdit"},
        {16, 0, 32, "0", "0", "AlphaEdit"},       {0, 10, 16, "5", "0.05", nullptr},
        {20, 30, 28, "15", "0.01", nullptr},
    };
    for (const TCase& c : cases) {
        Show(c.MinHours, c.MinMinutes, c.MaxHours, c.Bin, c.Alpha);
        // Labels each failed expectation with the case's bin and alpha.
        const std::string text = c.Bin.toStdString() + " " + c.Alpha.toStdString();
        EXPECT_EQ(Dialog->OKButton()->isEnabled(), c.Invalid == nullptr) << text;
        // An invalid section shows an asterisk after its tree node's name.
        EXPECT_EQ(Dialog->FindNode("Periodogram")->text(0), c.Invalid ? "Periodogram*" : "Periodogram")
            << text;
        if (c.Invalid) {
            // The named control carries a true invalid property, and the reason label has text
            // explaining it.
            EXPECT_TRUE(Frame->findChild<QWidget*>(c.Invalid)->property("invalid").toBool()) << text;
            EXPECT_FALSE(Control<QLabel>(Frame, "ReasonLabel")->text().isEmpty()) << text;
        }
    }
    Dialog->OKButton()->click();
    EXPECT_EQ(Dialogs.LastMessage(), "");
    // The periods are stored in minutes, from the last case: 20 h 30 min gives 1230 and 28 h gives
    // 1680.
    EXPECT_EQ(Chart.SettingsHandle.Get("Data.Periodogram").AsString(),
              R"({"Method":"chi2","MinPeriod":1230,"MaxPeriod":1680,"Bin":15,"Alpha":0.01})");
    EXPECT_FALSE(Chart.SettingsHandle.Exists("Data.Grouping")) << "a periodogram has no grouping";
    // OK also computes the chart. Its log gains a section named from the dataset title, the
    // channel X and Peak.
    EXPECT_TRUE(Chart.Log.HasSection("fox.adf, X; Peak"));
}

TEST_F(PeriodogramDialogTest, ASeriesOfAnotherSamplingIntervalMarksTheBin) {
    // 10 minutes are two 300-s samples but not a whole number of 240-s samples.
    TTestDataset other{EncodeDate(2011, 5, 3), 8, 240, Mornings, &Recording.Datasets};
    Open();
    AddSeries();
    Show(16, 0, 32, "10", "0.05");
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
    // The second series is given the 240-s dataset by its identity, not by its position in the
    // box.
    TDataSeriesFrm* second = Dialog->AddSeries();
    Choose(Control<QComboBox>(second, "DatasetBox"),
           Control<QComboBox>(second, "DatasetBox")->findData(other.Identity()));
    Dialog->UpdateValidity();
    // The bin of 10 minutes, accepted while only the 300-s series existed, is marked once validity
    // is rechecked.
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    EXPECT_TRUE(Edit("BinEdit")->property("invalid").toBool());
}

TEST_F(PeriodogramDialogTest, EnterPreviewsAndReopeningShowsTheStoredSettings) {
    Open();
    AddSeries();
    // Apply stores the default settings before the method and alpha are changed.
    Dialog->ApplyButton()->click();
    Choose(Control<QComboBox>(Frame, "MethodBox"), 1);
    EXPECT_EQ(Chart.Text("Data.Periodogram.Method"), "lombscargle") << "a choice previews at once";
    Edit("AlphaEdit")->setText("0.001");
    // Return in the alpha edit previews the typed value, and the chart title then names the method
    // chosen above.
    QTest::keyClick(Edit("AlphaEdit"), Qt::Key_Return);
    EXPECT_EQ(Chart.Number("Data.Periodogram.Alpha"), 0.001);
    EXPECT_NE(Chart.Title.find("Lomb\u2013Scargle"), std::string::npos) << Chart.Title;
    Dialog->OKButton()->click();
    // The dialog is destroyed and built anew, so what it shows can only come from the chart's
    // stored settings.
    Dialog.reset();
    Open();
    EXPECT_EQ(Control<QComboBox>(Frame, "MethodBox")->currentData().toString(), "lombscargle");
    EXPECT_EQ(Edit("AlphaEdit")->text(), "0.001");
    // 16 and 32 hours were never typed in this test, so they are the values the dialog starts
    // with.
    EXPECT_EQ(Spin("MinHoursEdit")->value(), 16);
    EXPECT_EQ(Spin("MaxHoursEdit")->value(), 32);
}

TEST(RhythmSeriesEditor, OffersThePeriodAnalyses) {
    TAppEnvironment environment;
    TScopedScriptedDialogs dialogs;
    TTestDataset recording{EncodeDate(2011, 5, 3), 30, 300, Mornings};
    recording.Dataset->SetTitle("fox.adf");
    TOffscreenImage image;
    // A statistical chart of the Rhythm variant offers both period analyses in each series'
    // analysis box.
    TStatisticalChart chart("Rhythm");
    recording.Adopt(chart);
    chart.AttachImage(&image);
    TSettings appSettings;
    TReportReceiver receiver;
    auto dialog = std::make_unique<TStatChartSettingsDialog>(chart, appSettings);
    dialog->show();
    TDataSeriesFrm* series = dialog->AddSeries();
    Choose(Control<QComboBox>(series, "DatasetBox"), 0);
    auto* analysis = Control<QComboBox>(series, "AnalysisBox");
    // The Lomb–Scargle entry is found by its UTF-8 text, which contains an en dash.
    const int index = analysis->findText(QString::fromUtf8("Period (Lomb\u2013Scargle)"));
    ASSERT_GE(index, 0);
    EXPECT_GE(analysis->findText("Period (chi-square)"), 0);
    Choose(analysis, index);
    dialog->OKButton()->click();
    EXPECT_EQ(dialogs.LastMessage(), "");
    // The choice is stored as the code period,ls. The description is made from the dataset title,
    // the channel and the method.
    EXPECT_EQ(chart.Text("Data.Series.0.Analysis"), "period,ls");
    EXPECT_EQ(chart.Text("Data.Series.0.Description"), "fox.adf, X, period (Lomb\u2013Scargle)");
    ASSERT_EQ(chart.Series.size(), 1u);
    // After OK the series has been computed and has points.
    EXPECT_FALSE(chart.Series[0]->Points.empty());
    dialog.reset();
    // A new dialog over the same chart shows the stored choice again.
    dialog = std::make_unique<TStatChartSettingsDialog>(chart, appSettings);
    dialog->show();
    EXPECT_EQ(Control<QComboBox>(dialog->GetSeries(0), "AnalysisBox")->currentText(),
              QString::fromUtf8("Period (Lomb\u2013Scargle)"));
}

} // namespace
