/*
 * Exercises the template menu of a chart settings dialog across three new actograms. The first
 * exports chosen sections to a file. The second imports that file, shows that a damaged file
 * changes nothing, and makes the canvas section the default. The third starts from that default.
 * Dialogs are answered by callbacks queued before the action that opens them, and the scripted
 * file names stand in for the file choosers.
 */
#include "ui/ChartDialogSupport.h"

#include "charts/ChrActivity.h"
#include "settings/SettingsFiles.h"
#include "support/TempFolder.h"
#include "ui/dialogs/TemplateSectionsDialog.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmCanvasSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TemplateMenuTest : public ChartDialogFixture {
protected:
    // The fixture's recording gets a value that depends only on the day: day 0 gives 10 and day 3
    // gives 13.
    TemplateMenuTest() : ChartDialogFixture([](int day, int) { return 10 + day; }) {}

    // Makes a new actogram, running `steps` in its settings dialog; the dialog is closed with OK.
    void NewActogram(std::function<void(TActogramSettingsDialog&)> steps) {
        // The steps run inside the settings dialog once it opens, so the trigger below returns
        // only after OK has closed it.
        WhenDialogOpens([steps = std::move(steps)](TActogramSettingsDialog& dialog) {
            ChooseRecording(dialog);
            steps(dialog);
            dialog.OKButton()->click();
        });
        NewActogramAction()->trigger();
    }
    // Answers the next "Select settings to save" with only the named sections checked.
    static void CheckOnly(QStringList wanted) {
        // The zero timer fires only once the chooser's modal loop is running. A failed ASSERT
        // leaves only this lambda, not the test.
        QTimer::singleShot(0, [wanted] {
            auto* chooser = qobject_cast<TTemplateSectionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            QTreeWidget* list = chooser->SectionList();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                // Each top-level section is checked only if its text is among the wanted names, so
                // unlisted sections are always cleared.
                item->setCheckState(0, wanted.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
            }
            chooser->accept();
        });
    }
    static void Trigger(TSettingsDialog& dialog, const char* action) {
        // Actions are found by object name, and a missing name gives a null pointer.
        dialog.TemplateMenu()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    static TCanvasSettingsFrm* Canvas(TSettingsDialog& dialog) {
        // Gives null if the frame named Canvas is not a canvas settings frame.
        return qobject_cast<TCanvasSettingsFrm*>(dialog.FindFrame(QStringLiteral("Canvas")));
    }
};

TEST_F(TemplateMenuTest, ATemplateIsExportedImportedAndMadeTheDefault) {
    const std::string path = Environment.Files.File("style.cfg");
    NewActogram([&](TActogramSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.TemplateButton()->isEnabled());
        Control<TSpinBox>(Canvas(dialog), "WidthEdit")->setValue(640);
        // Applied before exporting, because the file read back below must hold 640.
        dialog.ApplyButton()->click();
        Environment.Dialogs.SaveFileNames.push_back(path);
        CheckOnly({"Canvas", "Palette"});
        Trigger(dialog, "ExportAction");
    });
    TSettingsHandle file(ReadSettingsFile(path, "Actogram"));
    ASSERT_TRUE(file.Enter("Actogram"));
    // Only the two checked sections are written, in menu order.
    ASSERT_EQ(file.Count(), 2);
    EXPECT_EQ(file.NameOf(0), "Canvas");
    EXPECT_EQ(file.NameOf(1), "Palette");
    EXPECT_EQ(file.Get("Canvas.Width").AsInteger(), 640);

    // Imported into another actogram, the frames show the template at once.
    NewActogram([&](TActogramSettingsDialog& dialog) {
        // A new actogram still has the width 600, so the first chart's 640 did not leak into it.
        EXPECT_EQ(Control<TSpinBox>(Canvas(dialog), "WidthEdit")->value(), 600);
        Environment.Dialogs.OpenFileNames.push_back({path});
        Trigger(dialog, "ImportAction");
        EXPECT_EQ(dialog.Chart.Integer("Canvas.Width"), 640);
        EXPECT_EQ(Control<TSpinBox>(Canvas(dialog), "WidthEdit")->value(), 640);
        EXPECT_TRUE(Canvas(dialog)->Loaded);
        // A damaged file changes nothing.
        const std::string damaged = Environment.Files.File("bad.cfg");
        // A JSON text cut off after five bytes.
        WriteBinaryFile(damaged, {'{', '"', 'A', 'c', 't'});
        Environment.Dialogs.OpenFileNames.push_back({damaged});
        Trigger(dialog, "ImportAction");
        EXPECT_EQ(Environment.Dialogs.LastMessage(), "Configuration file is corrupted");
        EXPECT_EQ(dialog.Chart.Integer("Canvas.Width"), 640);

        CheckOnly({"Canvas"});
        Trigger(dialog, "DefaultAction");
    });
    // Both earlier actograms were added, and the second holds the imported width.
    ASSERT_EQ(Window.Form().ChartList().Count(), 2);
    EXPECT_EQ(Window.Form().ChartList()[1].Integer("Canvas.Width"), 640);

    // The next new actogram starts from the defaults.
    NewActogram([](TActogramSettingsDialog& dialog) {
        // The default now carries the canvas section, so a fresh actogram opens at 640 without any
        // import.
        EXPECT_EQ(Control<TSpinBox>(Canvas(dialog), "WidthEdit")->value(), 640);
    });
    EXPECT_EQ(Window.Form().ChartList()[2].Integer("Canvas.Width"), 640);
}

} // namespace
