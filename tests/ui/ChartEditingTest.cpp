/*
 * Tests how the actogram settings dialog, opened from the main window, creates and changes charts.
 * OK and Apply put a new chart into the workspace, Cancel drops a new chart without data, and
 * Cancel after no change leaves the workspace unmodified; a double click on a chart's picture
 * reopens its dialog with its settings. The dialog is modal, so its steps are queued with
 * WhenDialogOpens before the action that opens it, and they run once it is active.
 */
#include "ui/ChartDialogSupport.h"

#include "charts/ChrActivity.h"
#include "ui/ChartPanel.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmCanvasSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class ChartEditingTest : public ChartDialogFixture {
protected:
    // The value is 10 + day, except on days where day mod 3 is 2: day 0 gives 10, day 1 gives 11,
    // and days 2 and 5 give -1.
    ChartEditingTest() : ChartDialogFixture([](int day, int) { return day % 3 == 2 ? -1 : 10 + day; }) {}

    static void ChooseDatasetAndChannel(TActogramSettingsDialog& dialog) {
        ChooseRecording(dialog);
        // Index 1 is the second channel, read back below as "Data.Channel" 1.
        Choose(Control<QComboBox>(Section<TDataSettingsFrm>(dialog, "Data"), "ChannelBox"), 1);
    }
};

TEST_F(ChartEditingTest, CancelAfterNoChangeLeavesTheWorkspaceUnmodified) {
    WhenDialogOpens([](TActogramSettingsDialog& dialog) {
        ChooseDatasetAndChannel(dialog);
        dialog.OKButton()->click();
    });
    NewActogramAction()->trigger();
    ASSERT_EQ(Window.Form().ChartList().Count(), 1);
    // Clearing the flag after the chart is added means only the cancelled edit can set it again.
    Window.Form().SetModified(false);
    WhenDialogOpens([](TActogramSettingsDialog& dialog) { dialog.CancelButton()->click(); });
    // The dialog is modal, so EditChart returns only after Cancel; processEvents then lets the
    // queued work finish.
    ASSERT_TRUE(Window.EditChart(0));
    QCoreApplication::processEvents();
    // No chart may stay marked as being edited after Cancel.
    EXPECT_EQ(Window.Form().EditedChart(), nullptr);
    EXPECT_FALSE(Window.Form().IsModified());
}

TEST_F(ChartEditingTest, ANewActogramJoinsTheWorkspaceWithOK) {
    EXPECT_EQ(NewActogramAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    WhenDialogOpens([](TActogramSettingsDialog& dialog) {
        EXPECT_FALSE(dialog.OKButton()->isEnabled());
        ChooseDatasetAndChannel(dialog);
        EXPECT_TRUE(dialog.OKButton()->isEnabled());
        dialog.OKButton()->click();
    });
    NewActogramAction()->trigger();
    ASSERT_EQ(Window.Form().ChartList().Count(), 1);
    const TActivityChart& chart = Window.Form().ChartList()[0];
    EXPECT_EQ(chart.Dataset, Recording.Dataset);
    EXPECT_EQ(chart.Integer("Data.Channel"), 1);
    // The longest recording range, the second.
    EXPECT_EQ(chart.Integer("Data.RangeIndex"), 1);
    // The start date is the whole day on which that segment begins, counted from SettingsDayBase.
    EXPECT_EQ(chart.Number("Data.StartDate"),
              std::floor(Recording.Dataset->SegmentStart(1)) - SettingsDayBase);
    EXPECT_TRUE(chart.HasImage);
    ASSERT_NE(Window.ChartPanelAt(0), nullptr);
    EXPECT_EQ(Window.Form().EditedChart(), nullptr);
    EXPECT_TRUE(Window.Form().IsModified());

    // A double click on the picture edits it again: its settings are shown; Cancel keeps it.
    WhenDialogOpens([](TActogramSettingsDialog& dialog) {
        EXPECT_EQ(Control<QComboBox>(Section<TDataSettingsFrm>(dialog, "Data"), "DatasetBox")->currentText(),
                  "Test fox");
        EXPECT_EQ(Control<QComboBox>(Section<TDataSettingsFrm>(dialog, "Data"), "ChannelBox")->currentIndex(),
                  1);
        // Apply stores the width of 500, and the Cancel that follows does not undo it, as the
        // check after the double click shows.
        Control<TSpinBox>(dialog.FindFrame("Canvas"), "WidthEdit")->setValue(500);
        dialog.ApplyButton()->click();
        dialog.CancelButton()->click();
    });
    // The window must be shown with the chart page current so that the chart's picture can receive
    // the double click.
    Window.show();
    Window.Pages()->setCurrentIndex(1);
    QTest::mouseDClick(Window.ChartPanelAt(0)->Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.Form().ChartList().Count(), 1);
    EXPECT_EQ(Window.Form().ChartList()[0].Integer("Canvas.Width"), 500);
    EXPECT_EQ(Window.Form().EditedChart(), nullptr);
}

TEST_F(ChartEditingTest, ANewActogramWithoutDataIsDroppedOnCancel) {
    // Cancel is pressed before any data is chosen.
    WhenDialogOpens([](TActogramSettingsDialog& dialog) { dialog.CancelButton()->click(); });
    NewActogramAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.Form().ChartList().Count(), 0);
    EXPECT_EQ(Window.Form().EditedChart(), nullptr);
}

TEST_F(ChartEditingTest, ApplyPutsTheNewChartIntoTheWorkspaceAtOnce) {
    // The -1 stays if the dialog's steps never ran, so the check below also fails in that case.
    int chartsAfterApply = -1;
    WhenDialogOpens([this, &chartsAfterApply](TActogramSettingsDialog& dialog) {
        ChooseDatasetAndChannel(dialog);
        dialog.ApplyButton()->click();
        // The chart list is counted while the dialog is still open, right after Apply.
        chartsAfterApply = Window.Form().ChartList().Count();
        dialog.CancelButton()->click();
    });
    NewActogramAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(chartsAfterApply, 1);
    // The Cancel that follows Apply keeps the chart in the workspace.
    EXPECT_EQ(Window.Form().ChartList().Count(), 1);
}

} // namespace
