// The main window in daily use: new charts start from the selected dataset and are shown when their
// dialog closes, an opened workspace shows its charts, deleting a chart asks, a zoom retitles the chart,
// and save dialogs start where the work is with a name made from it.

#include "ui/ChartDialogSupport.h"

#include "app/WorkspaceTestSupport.h"
#include "charts/ChrActivity.h"
#include "ui/ChartPanel.h"
#include "ui/ChartTree.h"
#include "ui/ValueListModel.h"
#include "ui/ValueListView.h"
#include "ui/dialogs/DlgStatChartSettings.h"
#include "ui/dialogs/OutputOptionsDialog.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmLog.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace {

class WindowUseTest : public ChartDialogFixture {
protected:
    // Gives each sample a value that steps every ten minutes and shifts by seven per day, wrapping
    // below 200. For example, day 1 at second 1200 gives (7 + 2) % 200 = 9.
    WindowUseTest() : ChartDialogFixture([](int day, int second) { return (day * 7 + second / 600) % 200; }) {
        // The fixture's recording must be listed before a test selects row 0. The window is shown
        // so that panels and scroll bars get real geometry.
        Window.Form().RefreshDatasetList();
        Window.resize(900, 500);
        Window.show();
    }

    void SelectRecording() {
        Window.DatasetListBox()->setCurrentIndex(Window.DatasetListBox()->model()->index(0, 0));
    }
    void AddActograms(int count) {
        for (int k = 0; k < count; ++k) {
            Window.Form().AddChart(ActogramOf(Window.Form(), 0));
        }
        // Events are processed so that each added chart has its panel laid out before a test
        // measures or clicks it.
        QApplication::processEvents();
    }
    QAction* WindowAction(const char* name) const {
        return Window.findChild<QAction*>(QString::fromLatin1(name));
    }
};

TEST_F(WindowUseTest, ANewActogramStartsFromTheSelectedDatasetAndIsShownAfterOK) {
    // Two charts already exist, so the new one is third and lies below the top of the scroll area.
    AddActograms(2);
    // The test starts on the first page so the switch to the chart page can be seen.
    Window.Pages()->setCurrentIndex(0);
    SelectRecording();
    WhenDialogOpens([](TActogramSettingsDialog& dialog) {
        const auto* data = Section<TDataSettingsFrm>(dialog, "Data");
        EXPECT_EQ(Control<QComboBox>(data, "DatasetBox")->currentText(), "Test fox");
        EXPECT_EQ(Control<QComboBox>(data, "ChannelBox")->currentIndex(), 0);
        EXPECT_TRUE(dialog.OKButton()->isEnabled());
        dialog.OKButton()->click();
    });
    NewActogramAction()->trigger();
    QApplication::processEvents();

    ASSERT_EQ(Window.Form().ChartList().Count(), 3);
    EXPECT_EQ(Window.Form().ChartList()[2].Dataset, Recording.Dataset);
    EXPECT_EQ(Window.Pages()->currentIndex(), 1);
    const QScrollBar* bar = Window.ChartScrollBox()->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);
    // The scroll area moves to the new panel's top, clipped to how far the bar can go.
    EXPECT_EQ(bar->value(), std::min(Window.ChartPanelAt(2)->y(), bar->maximum()));
}

TEST_F(WindowUseTest, ASeriesAddedToANewChartStartsFromTheSelectedDataset) {
    SelectRecording();
    // The new-chart action blocks in its modal dialog, so the checks are queued to run once that
    // dialog is up.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TStatChartSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        TDataSeriesFrm* series = dialog->AddSeries();
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(Control<QComboBox>(series, "DatasetBox")->currentText(), "Test fox");
        // Cancelling means no chart is added, so only the new series' dataset is checked.
        dialog->CancelButton()->click();
    });
    WindowAction("NewDateChartAction")->trigger();
    QApplication::processEvents();
}

TEST_F(WindowUseTest, AnOpenedWorkspaceShowsItsChartsAndTheFirstDatasetSelected) {
    const std::string fox = Environment.WriteADF("fox.adf", 600);
    Window.Form().OpenFiles({fox});
    AddActograms(1);
    const std::string path = Environment.Files.File("study.lmr");
    Environment.Dialogs.SaveFileNames.push_back(path);
    // Saved with one chart and the loaded file, so reopening has charts and datasets to show.
    ASSERT_TRUE(Window.Form().SaveWorkspaceAsCommand());

    // Opening from the menu and opening as a file argument must end in the same state.
    for (const bool menu : {true, false}) {
        Window.Pages()->setCurrentIndex(0);
        if (menu) {
            Environment.Dialogs.OpenFileNames.push_back({path});
            WindowAction("OpenWorkspaceAction")->trigger();
        } else {
            // As the command line opens it.
            Window.Form().OpenFiles({path});
        }
        EXPECT_EQ(Window.Pages()->currentIndex(), 1) << menu;
        const TActivityDataList& datasets = Window.Form().Datasets();
        ASSERT_GT(datasets.Count(), 0);
        // The value list shows the first dataset, and its row is selected in the dataset list.
        EXPECT_EQ(Window.Form().ValueList().Dataset(), &datasets[0]) << menu;
        EXPECT_EQ(Window.DatasetListBox()->currentIndex().row(), 0) << menu;
        EXPECT_GT(Window.ValueListView()->Model()->rowCount(), 0) << menu;
    }
}

TEST_F(WindowUseTest, LoadedFilesShowTheFirstDatasetSelected) {
    Environment.Dialogs.OpenFileNames = {{Environment.WriteADF("fox.adf", 600)}};
    WindowAction("LoadADFAction")->trigger();
    const QModelIndex current = Window.DatasetListBox()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(Window.Form().ValueList().Dataset(), &Window.Form().Datasets()[current.row()]);
}

TEST_F(WindowUseTest, AFileAlreadyLoadedAsksAndAlikeTitlesShowTheirFolders) {
    const std::string fox = Environment.WriteADF("fox.adf", 600);
    const std::filesystem::path copies = Environment.Files.Path() / "copies";
    std::filesystem::create_directory(copies);
    const std::string copy = (copies / "fox.adf").string();
    std::filesystem::copy_file(fox, copy);
    const std::string alias = Environment.Files.File("alias.adf");
    std::filesystem::create_symlink(fox, alias);
    Window.Form().OpenFiles({fox});
    const TActivityDataList& datasets = Window.Form().Datasets();
    // The fixture's own dataset plus fox.adf.
    ASSERT_EQ(datasets.Count(), 2);

    // Both a byte-for-byte copy in another folder and a symbolic link are found to be the same
    // recording, and answering No loads neither.
    for (const std::string& path : {copy, alias}) {
        Environment.Dialogs.Answers = {TAnswer::No};
        Window.Form().OpenFiles({path});
        EXPECT_EQ(datasets.Count(), 2) << path;
        EXPECT_EQ(Environment.Dialogs.LastMessage(),
                  "\"" + path +
                      "\" holds the same recording as the loaded dataset \"fox.adf\". Load it again?");
    }
    // Answering Yes loads the copy anyway, giving a third dataset.
    Environment.Dialogs.Answers = {TAnswer::Yes};
    Window.Form().OpenFiles({copy});
    ASSERT_EQ(datasets.Count(), 3);

    // Two datasets with the same file name are told apart by the name of their parent folder, here
    // the temporary folder's own name and "copies".
    const QString own = QStringLiteral("fox.adf (%1)").arg(Environment.Files.Path().filename().c_str());
    QStringList listed;
    for (int row = 0; row < Window.DatasetListBox()->model()->rowCount(); ++row) {
        listed << Window.DatasetListBox()->model()->index(row, 0).data().toString();
    }
    EXPECT_TRUE(listed.contains(own)) << listed.join('|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("fox.adf (copies)"))) << listed.join('|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Test fox")));

    // A data settings frame built on its own must offer the same folder-qualified names in its
    // dataset box.
    TDataSettingsFrm data;
    data.Datasets = &Window.Form().Datasets();
    data.RefreshDatasets();
    const auto* box = Control<QComboBox>(&data, "DatasetBox");
    QStringList offered;
    for (int k = 0; k < box->count(); ++k) {
        offered << box->itemText(k);
    }
    EXPECT_TRUE(offered.contains(own) && offered.contains(QStringLiteral("fox.adf (copies)")))
        << offered.join('|').toStdString();
}

TEST_F(WindowUseTest, DeleteChartAsksFirst) {
    AddActograms(1);
    Window.Form().SetChartTitle(0, "Fox in May");
    Window.ChartTree()->setCurrentItem(Window.ChartTree()->topLevelItem(0));
    // The first question is answered No and the second Yes, so only the second trigger removes the
    // chart.
    Environment.Dialogs.Answers = {TAnswer::No, TAnswer::Yes};
    ASSERT_NE(WindowAction("DeleteChartAction"), nullptr);
    WindowAction("DeleteChartAction")->trigger();
    EXPECT_EQ(Window.Form().ChartList().Count(), 1);
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Delete the chart \"Fox in May\"?");
    WindowAction("DeleteChartAction")->trigger();
    EXPECT_EQ(Window.Form().ChartList().Count(), 0);
}

// Pressing in the middle of the first plot and releasing near its bottom selects rows to zoom
// into.
TEST_F(WindowUseTest, DraggingOverActogramRowsRetitlesTheChart) {
    AddActograms(1);
    Window.Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    TActivityChart& chart = Window.Form().ChartList()[0];
    const std::string before = chart.Title;
    const TRect plot = chart.PlotRects[0];
    TChartPicture* picture = Window.ChartPanelAt(0)->Picture();
    const QPoint from(plot.Left + 20, plot.Top + plot.Height() / 2);
    const QPoint to(plot.Left + 20, plot.Bottom - 3);
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, from);
    // The move carries the held left button, as a real drag does.
    QMouseEvent move(QEvent::MouseMove, to, picture->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, to);

    // The zoom retitles the chart with the start date in day.month.year form. The date is read
    // after the drag and offset by the settings day base.
    const std::string zoomed =
        FormatPattern("DD.MM.YYYY", 0, chart.Number("Data.StartDate") + SettingsDayBase);
    EXPECT_NE(chart.Title, before);
    EXPECT_NE(chart.Title.find(zoomed), std::string::npos) << chart.Title;
    // The panel's title label and the chart tree item both follow the new title.
    EXPECT_EQ(Window.ChartPanelAt(0)->TitleLabel()->text().toStdString(), chart.Title);
    EXPECT_EQ(Window.ChartTree()->topLevelItem(0)->text(0).toStdString(), chart.Title);
}

TEST_F(WindowUseTest, SaveDialogsStartInTheWorkspaceFolderWithANameFromTheChart) {
    AddActograms(1);
    Window.Form().SetChartTitle(0, "Fox: May/June");
    const std::filesystem::path folder = Environment.Files.Path() / "study";
    std::filesystem::create_directory(folder);
    Environment.Dialogs.SaveFileNames.push_back((folder / "study.lmr").string());
    ASSERT_TRUE(Window.Form().SaveWorkspaceAsCommand());

    // Saving a graphic first asks for output options, and OK is pressed on that dialog.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TOutputOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    // Cancelling the file chooser writes nothing, but the request with its starting folder and
    // name is still recorded.
    Environment.Dialogs.SaveFileNames.push_back(std::nullopt);
    Window.SaveGraphic(Window.Form().ChartList()[0]);
    ASSERT_FALSE(Environment.Dialogs.FileRequests.empty());
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().InitialFolder, folder.string());
    // The characters ':' and '/' in the title each become '_', so "Fox: May/June" gives "Fox_
    // May_June".
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().FileName, "Fox_ May_June.png");

    // The log is saved under the chart's title and the section's name, in the folder used last.
    const std::filesystem::path other = Environment.Files.Path() / "logs";
    std::filesystem::create_directory(other);
    // The first save goes to the logs folder and the second chooser is cancelled. The second
    // request shows that the last folder used is offered instead of the workspace folder.
    Environment.Dialogs.SaveFileNames.push_back((other / "first.txt").string());
    Environment.Dialogs.SaveFileNames.push_back(std::nullopt);
    TActivityChart& chart = Window.Form().ChartList()[0];
    chart.Log.BeginSection("Summary", true);
    chart.Log.AddRow("a\tb");
    TLogFrm log(chart);
    log.Refresh();
    Control<QPushButton>(&log, "SaveBtn")->click();
    Control<QPushButton>(&log, "SaveBtn")->click();
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().InitialFolder, other.string());
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().FileName, "Fox_ May_June - Summary.txt");
}

} // namespace
