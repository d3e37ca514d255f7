/*
 * Drives the actogram settings dialog end to end through the shared fixture. Each test may first
 * point the chart at the recording with ChooseRecording, then opens the dialog with Open, then
 * works the frames' controls. It checks three places at once: the controls, the chart's stored
 * settings and picture, and the reports collected by the receiver named "MainForm". The chart and
 * the application settings are always prepared before Open, because the dialog fills its frames
 * from them when it is built. Previews reach the chart as controls change, and Apply and OK send
 * every section. Apply reports an empty text, while OK and Cancel report "Finished".
 */
#include "ui/SettingsDialogSupport.h"

#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmBackgroundSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSettings.h"
#include "ui/frames/FrmLabelSettings.h"
#include "ui/frames/FrmLegendSettings.h"
#include "ui/frames/FrmLineSettings.h"
#include "ui/frames/FrmOverlaySettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Joins gtest to the shared fixture, so each test gets a fresh chart, recording, settings and
// dialog, and the fixture's destructor drops the dialog before the chart.
class SettingsDialogTest : public ::testing::Test, public SettingsDialogFixture {
protected:
    // Reads a section's caption in the tree; a trailing asterisk is how the dialog marks a section
    // holding an invalid value, so tests compare against "Data" and "Data*".
    QString NodeText(const char* name) const { return Dialog->FindNode(QString::fromLatin1(name))->text(0); }
};

TEST_F(SettingsDialogTest, SectionsComeInTheirOrderWithDataFirst) {
    ChooseRecording();
    Open();
    EXPECT_EQ(Dialog->windowTitle(), "Actogram settings");
    QStringList names;
    // QTreeWidgetItemIterator visits nested items as well, so the joined list holds all thirteen
    // section nodes in tree order.
    for (QTreeWidgetItemIterator it(Dialog->SectionTree()); *it; ++it) {
        names << (*it)->text(0);
    }
    EXPECT_EQ(names.join(','), "Data,Canvas,Labels,Lines,Axes,Bottom,Left,Top,Right,Palette,Background,"
                               "Overlays,Legend");
    EXPECT_EQ(Dialog->SettingsPanel()->widget(), Dialog->FindFrame("Data"));

    // Choosing a section swaps the frame in the scroll area; the frames stay the dialog's.
    Dialog->SectionTree()->setCurrentItem(Dialog->FindNode("Legend"));
    EXPECT_EQ(Dialog->SettingsPanel()->widget(), Dialog->FindFrame("Legend"));
    // A frame swapped out of the scroll area stays a child of the dialog, so switching sections
    // reuses the frames rather than building new ones.
    EXPECT_EQ(Dialog->FindFrame("Data")->parent(), Dialog.get());
}

// With no dataset chosen, the frames fill from the stored defaults under Charts.Actogram instead
// of the chart. A width of 800 and a legend of 20% therefore show 160 pixels, which is 20% of 800.
TEST_F(SettingsDialogTest, ANewChartStartsFromTheStoredDefaultsOfItsKind) {
    ASSERT_TRUE(AppSettings.LoadFromText(
        R"({"Charts":{"Actogram":{"Canvas":{"Width":800},"Legend":{"Width":"20%"}}}})"));
    Open();
    EXPECT_EQ(Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "WidthEdit")->value(), 800);
    const auto* legend = Frame<TLegendSettingsFrm>("Legend");
    EXPECT_TRUE(Control<QRadioButton>(legend, "PercentRadio")->isChecked());
    EXPECT_EQ(Control<TSpinBox>(legend, "PercentUpDown")->value(), 20);
    EXPECT_EQ(Control<TSpinBox>(legend, "PixelsUpDown")->value(), 160);
}

// Once the chart shows a dataset, its own canvas width of 600 wins over the stored default of 800.
TEST_F(SettingsDialogTest, AChartThatDrawsKeepsItsOwnSettings) {
    ASSERT_TRUE(AppSettings.LoadFromText(R"({"Charts":{"Actogram":{"Canvas":{"Width":800}}}})"));
    ChooseRecording();
    // The chart's settings text is taken before opening, to prove that building and filling the
    // dialog sends no preview.
    const std::string before = Chart->Settings.ToText();
    Open();
    EXPECT_EQ(Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "WidthEdit")->value(), 600);
    // Filling the frames previews nothing.
    EXPECT_EQ(Chart->Settings.ToText(), before);
    const auto* data = Frame<TDataSettingsFrm>("Data");
    EXPECT_EQ(Control<QComboBox>(data, "DatasetBox")->currentText(), "Test fox");
    EXPECT_EQ(Control<QComboBox>(data, "ChannelBox")->currentIndex(), 0);
}

TEST_F(SettingsDialogTest, APreviewChangesTheChartsPicture) {
    ChooseRecording();
    Chart->Redraw();
    // A pixel 30 in from the right edge at mid height is sampled before opening, so that hiding
    // the legend can be seen as a change of that pixel.
    const int x = Chart->Bitmap.GetWidth() - 30;
    const int y = Chart->Bitmap.GetHeight() / 2;
    const std::uint32_t legendPixel = Chart->Bitmap.Pixel(x, y);
    Open();
    Dialog->SectionTree()->setCurrentItem(Dialog->FindNode("Legend"));
    Control<QCheckBox>(Frame<TLegendSettingsFrm>("Legend"), "ShowCheck")->click();
    EXPECT_FALSE(Chart->Boolean("Legend.Visible"));
    EXPECT_NE(Chart->Bitmap.Pixel(x, y), legendPixel);

    // A new colour of the axis lines is previewed at once, through the colour question.
    Environment.Dialogs.ColorAnswers.push_back(0x0000FF);
    // The colour panel asks the environment's colour dialog, which logs one request and hands back
    // the queued answer; that answer is previewed straight into Axes.LineColor.
    Control<TColorPanel>(Frame<TLineSettingsFrm>("Lines"), "AxisColorPanel")->click();
    EXPECT_EQ(Environment.Dialogs.ColorRequests, std::vector<std::uint32_t>{0});
    EXPECT_EQ(Chart->Integer("Axes.LineColor"), 0x0000FF);
    // Previews change the chart without any report to the main window.
    EXPECT_TRUE(Receiver.Reports.isEmpty());
}

// Each spoil entry breaks one rule of the Data frame, and the loop then mends every field, so the
// next entry starts from a valid frame. SCOPED_TRACE names the entry that failed.
TEST_F(SettingsDialogTest, AnInvalidValueMarksItsSectionAndDisablesOKAndApply) {
    ChooseRecording();
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    auto* numDaysBox = Control<QComboBox>(data, "NumDaysBox");
    auto* utcDelta = Control<QLineEdit>(data, "UTCDeltaEdit");
    auto* lower = Control<TSpinBox>(data, "LowerUpDown");
    auto* upper = Control<TSpinBox>(data, "UpperUpDown");
    auto* ranges = Control<QListWidget>(data, "TimerangeBox");
    auto* overlays = Frame<TOverlaySettingsFrm>("Overlays");
    auto* latitudeEdit = Control<QLineEdit>(overlays, "LatitudeEdit");
    const auto daysPerLine = [numDaysBox](const char* text) {
        numDaysBox->setEditText(QString::fromLatin1(text));
    };
    // 0 and 100.5 days per line fall outside the accepted count, and 2x is no number. "12,5" shows
    // that a comma is read as a decimal point but still exceeds the 12-hour limit.
    const std::vector<std::pair<const char*, std::function<void()>>> spoil{
        {"no days", [&] { daysPerLine("0"); }},
        {"too many days", [&] { daysPerLine("100.5"); }},
        {"days not a number", [&] { daysPerLine("2x"); }},
        {"UTC beyond 12 hours", [&] { utcDelta->setText("12,5"); }},
        {"lower threshold above upper", [&] { lower->setValue(200), upper->setValue(100); }},
        {"no range marked",
         [&] { ranges->clearSelection(), Control<QRadioButton>(data, "ContinuousRadio")->click(); }},
    };
    for (const auto& [name, action] : spoil) {
        SCOPED_TRACE(name);
        action();
        EXPECT_EQ(NodeText("Data"), "Data*");
        EXPECT_FALSE(Dialog->OKButton()->isEnabled());
        EXPECT_FALSE(Dialog->ApplyButton()->isEnabled());
        // Mend everything again.
        daysPerLine("2,5");
        // Upper is raised before lower is set to 0, and range 1 is marked again, so each spoil
        // case is undone whichever one ran.
        utcDelta->setText("-1.5");
        upper->setValue(255);
        lower->setValue(0);
        ranges->item(1)->setSelected(true);
        numDaysBox->setEditText("1");
        EXPECT_EQ(NodeText("Data"), "Data");
        EXPECT_TRUE(Dialog->OKButton()->isEnabled());
    }
    // The invalid property was set while a value was bad and is still present after mending, so
    // its truth, not its presence, carries validity; the overlay checks below read it with toBool.
    EXPECT_TRUE(numDaysBox->property("invalid").isValid());

    // Turning on sun lines makes the coordinates required, so Overlays stays marked until both are
    // given; the longitude typed as 9,5 is written as 9.5.
    Control<QCheckBox>(overlays, "SunLinesCheck")->click();
    EXPECT_EQ(NodeText("Overlays"), "Overlays*");
    EXPECT_TRUE(latitudeEdit->property("invalid").toBool());
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    latitudeEdit->setText("51.3");
    Control<QLineEdit>(overlays, "LongitudeEdit")->setText("9,5");
    EXPECT_EQ(NodeText("Overlays"), "Overlays");
    EXPECT_FALSE(latitudeEdit->property("invalid").toBool());
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
    // Members gives the fragment's pairs in a fixed order, so the three settings can be found as
    // one adjacent run.
    EXPECT_EQ(overlays->GetFragment().Members().find("\"Data.Latitude\":51.3,\"Data.Longitude\":9.5,"
                                                     "\"Overlay.SunLinesVisible\":true") != std::string::npos,
              true);
}

// Apply sends all sections, including values never previewed, reports an empty text and leaves the
// dialog open; the quoted title shows a double quote survives the JSON round trip.
TEST_F(SettingsDialogTest, ApplySendsEverySectionAndReportsWithAnEmptyText) {
    ChooseRecording();
    Open();
    Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "WidthEdit")->setValue(640);
    Control<QLineEdit>(Frame<TLabelSettingsFrm>("Labels"), "leftTitleEdit")->setText("Fox \"Reinhard\"");
    Control<TColorPanel>(Frame<TBackgroundSettingsFrm>("Background"), "FillColorPanel")->SetColor(0x00FF00);
    Control<QLineEdit>(Frame<TDataSettingsFrm>("Data"), "UTCDeltaEdit")->setText("1,5");
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Receiver.Reports, QStringList{""});
    EXPECT_EQ(Chart->Integer("Canvas.Width"), 640);
    EXPECT_EQ(Chart->Bitmap.GetWidth(), 640);
    EXPECT_EQ(Chart->Text("Axes.Left.Label"), "Fox \"Reinhard\"");
    EXPECT_EQ(Chart->Integer("Axes.BackgroundColor"), 0x00FF00);
    // The chart showed the whole recording, and still does.
    EXPECT_EQ(Chart->Integer("Data.RangeIndex"), -1);
    // Dates in chart settings are counted from SettingsDayBase, so the recording start is stored
    // as its offset from that base.
    EXPECT_EQ(Chart->Number("Data.StartDate"), RecordingStart - SettingsDayBase);
    EXPECT_TRUE(Dialog->isVisible());

    // Apply with nothing changed still reports.
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Receiver.Reports, QStringList({"", ""}));
}

// Cancel hides the dialog at once, but its "Finished" report arrives only when queued events run.
// The previewed hidden legend stays, while the width of 640, set without Enter and so never
// previewed, is dropped.
TEST_F(SettingsDialogTest, CancelKeepsThePreviewsAndReportsFinishedLater) {
    ChooseRecording();
    Open();
    Control<QCheckBox>(Frame<TLegendSettingsFrm>("Legend"), "ShowCheck")->click();
    Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "WidthEdit")->setValue(640);
    Dialog->CancelButton()->click();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(Receiver.Reports.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Receiver.Reports, QStringList{"Finished"});
    EXPECT_FALSE(Chart->Boolean("Legend.Visible"));
    EXPECT_EQ(Chart->Integer("Canvas.Width"), 600);
}

// OK sends everything as Apply does, closes the dialog and reports "Finished" at once, unlike
// Cancel.
TEST_F(SettingsDialogTest, OKAppliesEverythingAndReportsFinished) {
    ChooseRecording();
    Open();
    Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "HeightEdit")->setValue(420);
    Dialog->OKButton()->click();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Receiver.Reports, QStringList{"Finished"});
    EXPECT_EQ(Chart->Integer("Canvas.Height"), 420);
}

// While Fail is set, TFailingActogram throws from LoadSettings. OK then shows the exception text
// through the environment's message dialog, keeps the dialog open and reports nothing.
TEST_F(SettingsDialogTest, AFailingChartIsReportedAndTheDialogStaysOpen) {
    ChooseRecording();
    Open();
    Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "HeightEdit")->setValue(420);
    Chart->Fail = true;
    Dialog->OKButton()->click();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "The chart refused the settings.");
    EXPECT_TRUE(Receiver.Reports.isEmpty());

    // A failing preview is reported as well.
    Control<QCheckBox>(Frame<TLegendSettingsFrm>("Legend"), "ShowCheck")->click();
    // The failing preview adds a second message rather than replacing the first.
    EXPECT_EQ(Environment.Dialogs.Messages.size(), 2u);

    Chart->Fail = false;
    Dialog->OKButton()->click();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Receiver.Reports, QStringList{"Finished"});
}

// The size is stored under Dialogs.Actogram when the dialog closes, and is given back to the next
// dialog opened over the same settings.
TEST_F(SettingsDialogTest, TheDialogSizeIsRememberedPerKind) {
    Open();
    // Larger than the dialog opens, as no size below that is kept.
    const QSize chosen = Dialog->size() + QSize(50, 30);
    Dialog->resize(chosen);
    Dialog->CancelButton()->click();
    TSettingsHandle settings(AppSettings);
    EXPECT_EQ(settings.Get("Dialogs.Actogram.Width").AsInteger(), chosen.width());
    EXPECT_EQ(settings.Get("Dialogs.Actogram.Height").AsInteger(), chosen.height());
    Open();
    EXPECT_EQ(Dialog->size(), chosen);
}

// Without ChooseRecording the Data section starts invalid. A second TTestDataset built on the
// recording's dataset list, plus the broadcast, refills the dataset box once queued events have
// run.
TEST_F(SettingsDialogTest, ChangedDatasetsRefreshTheDatasetChoice) {
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    EXPECT_EQ(Control<QComboBox>(data, "DatasetBox")->count(), 1);
    EXPECT_EQ(NodeText("Data"), "Data*");
    TTestDataset second(
        RecordingStart, 3, 300, [](int, int) { return 5; }, &Recording.Datasets);
    second.Dataset->SetTitle("Another fox");
    BroadcastDatasetsChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(Control<QComboBox>(data, "DatasetBox")->count(), 2);
}

} // namespace
