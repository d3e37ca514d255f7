#include "ui/MainWindow.h"

#include "app/AppTestSupport.h"
#include "charts/ChrActivity.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "settings/SettingsFiles.h"
#include "support/TempFolder.h"
#include "ui/dialogs/DlgActogramSettings.h"
#include "ui/dialogs/TemplateSectionsDialog.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSettings.h"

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

class TemplateMenuTest : public ::testing::Test {
protected:
    TemplateMenuTest() { Window.StartUp({}); }

    // Makes a new actogram, running `steps` in its settings dialog; the dialog is closed with OK.
    void NewActogram(std::function<void(TActogramSettingsDialog&)> steps) {
        QTimer::singleShot(0, [steps = std::move(steps)] {
            auto* dialog = qobject_cast<TActogramSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QComboBox* datasets = dialog->DataFrame->DatasetBox;
            datasets->setCurrentIndex(0);
            emit datasets->activated(0);
            steps(*dialog);
            dialog->OKButton()->click();
        });
        Window.findChild<QAction*>(QStringLiteral("NewActogramAction"))->trigger();
    }
    // Answers the next "Select settings to save" with only the named sections checked.
    static void CheckOnly(QStringList wanted) {
        QTimer::singleShot(0, [wanted] {
            auto* chooser = qobject_cast<TTemplateSectionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            QTreeWidget* list = chooser->SectionList();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                item->setCheckState(0, wanted.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
            }
            chooser->accept();
        });
    }
    static void Trigger(TSettingsDialog& dialog, const char* action) {
        dialog.TemplateMenu()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    static TCanvasSettingsFrm* Canvas(TSettingsDialog& dialog) {
        return qobject_cast<TCanvasSettingsFrm*>(dialog.FindFrame(QStringLiteral("Canvas")));
    }

    TAppEnvironment Environment;
    TMainWindow Window;
    TTestDataset Recording{EncodeDate(2011, 5, 3), 18, 300, [](int day, int) { return 10 + day; },
                           &Window.Form().Datasets()};
};

TEST_F(TemplateMenuTest, ATemplateIsExportedImportedAndMadeTheDefault) {
    const std::string path = Environment.Files.File("style.cfg");
    NewActogram([&](TActogramSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.TemplateButton()->isEnabled());
        Canvas(dialog)->WidthEdit->setValue(640);
        dialog.ApplyButton()->click();
        Environment.Dialogs.SaveFileNames.push_back(path);
        CheckOnly({"Canvas", "Palette"});
        Trigger(dialog, "ExportAction");
    });
    TSettingsHandle file(ReadSettingsFile(path, "Actogram"));
    ASSERT_TRUE(file.Enter("Actogram"));
    ASSERT_EQ(file.Count(), 2);
    EXPECT_EQ(file.NameOf(0), "Canvas");
    EXPECT_EQ(file.NameOf(1), "Palette");
    EXPECT_EQ(file.Get("Canvas.Width").AsInteger(), 640);

    // Imported into another actogram, the frames show the template at once.
    NewActogram([&](TActogramSettingsDialog& dialog) {
        EXPECT_EQ(Canvas(dialog)->WidthEdit->value(), 600);
        Environment.Dialogs.OpenFileNames.push_back({path});
        Trigger(dialog, "ImportAction");
        EXPECT_EQ(dialog.Chart.Integer("Canvas.Width"), 640);
        EXPECT_EQ(Canvas(dialog)->WidthEdit->value(), 640);
        EXPECT_TRUE(Canvas(dialog)->Loaded);
        // A damaged file changes nothing.
        const std::string damaged = Environment.Files.File("bad.cfg");
        WriteBinaryFile(damaged, {'{', '"', 'A', 'c', 't'});
        Environment.Dialogs.OpenFileNames.push_back({damaged});
        Trigger(dialog, "ImportAction");
        EXPECT_EQ(Environment.Dialogs.LastMessage(), "Configuration file is corrupted");
        EXPECT_EQ(dialog.Chart.Integer("Canvas.Width"), 640);

        CheckOnly({"Canvas"});
        Trigger(dialog, "DefaultAction");
    });
    ASSERT_EQ(Window.Form().ChartList().Count(), 2);
    EXPECT_EQ(Window.Form().ChartList()[1].Integer("Canvas.Width"), 640);

    // The next new actogram starts from the defaults.
    NewActogram([](TActogramSettingsDialog& dialog) { EXPECT_EQ(Canvas(dialog)->WidthEdit->value(), 640); });
    EXPECT_EQ(Window.Form().ChartList()[2].Integer("Canvas.Width"), 640);
}

} // namespace
