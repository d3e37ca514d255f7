/*
 * Drives the main window's charts page through its widgets and checks that the chart list, the
 * chart tree and the stacked chart panels stay in step through adding, reordering, collapsing,
 * deleting, resizing, saving and opening. Before each test the fixture starts the window on one
 * written ADF file, gives it a fixed size, shows it and switches to page 1. The helpers add titled
 * actograms, read the tree's node texts, sort the visible panels by their y position, and imitate
 * a drag and drop inside the tree by sending enter and drop events. Each file name or answer a
 * dialog will need is queued in Environment.Dialogs before the action that uses it is triggered.
 */
#include "ui/ChartPanel.h"
#include "ui/ChartTree.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/OutputOptionsDialog.h"
#include "ui/dialogs/TemplateSectionsDialog.h"

#include "app/WorkspaceTestSupport.h"
#include "support/PngImage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// findChild returns null for an unknown name, so each caller's name must match an action's object
// name.
QAction* Action(const TMainWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

class ChartsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window.StartUp({QString::fromStdString(Environment.WriteADF("fox.adf", 600))});
        // A fixed size keeps the geometry these tests rely on repeatable: the drop points in the
        // tree, the empty space below its nodes, and which panels lie in view.
        Window.resize(900, 700);
        Window.show();
        // PanelOrder counts only visible panels, and the paint counts need panels on screen, so
        // the page holding them is made current first.
        Window.Pages()->setCurrentIndex(1);
    }

    void AddCharts(const std::vector<std::string>& titles) {
        for (const std::string& title : titles) {
            Window.Form().AddChart(ActogramOf(Window.Form(), 0));
            // The chart just appended is at index Count() - 1. For {"a", "b", "c"} the titles land
            // at indexes 0, 1 and 2.
            Window.Form().SetChartTitle(Window.Form().ChartList().Count() - 1, title);
        }
        // Lets the tree nodes and panels for the new charts be created and laid out before a test
        // reads them.
        QApplication::processEvents();
    }

    QStringList TreeTexts() const {
        QStringList texts;
        for (int i = 0; i < Window.ChartTree()->topLevelItemCount(); ++i) {
            texts << Window.ChartTree()->topLevelItem(i)->text(0);
        }
        return texts;
    }

    // Panels in the order they are stacked in the chart box.
    QStringList PanelOrder() {
        // Pairs of (y, title) for visible panels only, so the panel of a collapsed node drops out.
        // Sorting the pairs orders them by position from top to bottom.
        std::vector<std::pair<int, QString>> panels;
        for (int i = 0; i < Window.Form().ChartList().Count(); ++i) {
            // Panel i is paired with chart i of the list, so each title is read by the same index.
            TChartPanel* panel = Window.ChartPanelAt(i);
            if (panel->isVisible()) {
                panels.emplace_back(panel->y(), QString::fromStdString(Window.Form().ChartList()[i].Title));
            }
        }
        std::sort(panels.begin(), panels.end());
        QStringList order;
        for (const auto& panel : panels) {
            order << panel.second;
        }
        return order;
    }

    void DropTreeNode(int from, const QPoint& position) {
        QTreeWidget* tree = Window.ChartTree();
        tree->setCurrentItem(tree->topLevelItem(from));
        // The node is packed by the tree's own model, so the drop is seen as a move within the
        // tree. The unique_ptr owns the returned data, and it outlives both events that point to
        // it.
        std::unique_ptr<QMimeData> dragged(tree->model()->mimeData({tree->model()->index(from, 0)}));
        QMimeData& data = *dragged;
        // Qt passes a drop only to the widget that accepted the drag entering it.
        QDragEnterEvent enter(position, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDropEvent drop(QPointF(position), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &drop);
    }

    TAppEnvironment Environment;
    TMainWindow Window;
};

TEST_F(ChartsPageTest, TreeAndPanelsFollowTheChartList) {
    AddCharts({"a", "b", "c"});
    EXPECT_EQ(TreeTexts(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(PanelOrder(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Window.ChartPanelAt(0)->TitleLabel()->text(), "a");

    // Dropped onto the third node: in front of it. Onto empty space: last.
    QTreeWidget* tree = Window.ChartTree();
    // Node 0 ("a") is dropped on the centre of node 2 ("c") and lands in front of it, so [a, b, c]
    // becomes [b, a, c].
    DropTreeNode(0, tree->visualItemRect(tree->topLevelItem(2)).center());
    EXPECT_EQ(TreeTexts(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(PanelOrder(), QStringList({"b", "a", "c"}));
    // Node 0 ("b") is dropped 5 px above the viewport's bottom edge, below all three nodes, and
    // goes last: [b, a, c] becomes [a, c, b].
    DropTreeNode(0, QPoint(5, tree->viewport()->height() - 5));
    EXPECT_EQ(TreeTexts(), QStringList({"a", "c", "b"}));
    EXPECT_EQ(PanelOrder(), QStringList({"a", "c", "b"}));

    // Collapsing a node hides its panel and closes the gap.
    Window.Form().SetModified(false);
    // Collapses node 1 ("c"). SetModified(false) just before shows that the collapse itself marks
    // the workspace as modified.
    tree->collapseItem(tree->topLevelItem(1));
    EXPECT_EQ(PanelOrder(), QStringList({"a", "b"}));
    // The list is now [a, c, b], so panel 2 is "b". Its top equals the height of "a", which means
    // "b" sits directly under "a" in the place "c" left.
    EXPECT_EQ(Window.ChartPanelAt(2)->y(), Window.ChartPanelAt(0)->height());
    EXPECT_TRUE(Window.Form().IsModified());
    EXPECT_TRUE(Action(Window, "SaveWorkspaceAction")->isEnabled());

    // Deleting takes panel and node along.
    Window.Form().DeleteChart(0);
    EXPECT_EQ(TreeTexts(), QStringList({"c", "b"}));
    EXPECT_EQ(Window.findChildren<TChartPanel*>().size(), 2);
}

TEST_F(ChartsPageTest, ResizeHandleSizesThePictureAndDrawsTheFinalSizeCompletely) {
    AddCharts({"a"});
    TChartPicture* picture = Window.ChartPanelAt(0)->Picture();
    TActivityChart& chart = Window.Form().ChartList()[0];
    // The press point is 5 px inside the picture's bottom-right corner, and the assertion checks
    // that it lies on the resize handle.
    const QPoint corner(picture->width() - 5, picture->height() - 5);
    ASSERT_TRUE(picture->InHandle(corner));
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, corner);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 60), picture->mapToGlobal(QPointF(100, 60)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    // While the button is held the chart's StopAt reads "Axes". At the move to (100, 60) the
    // picture measures 200 x 200.
    EXPECT_EQ(picture->size(), QSize(200, 200));
    EXPECT_EQ(chart.Text("StopAt"), "Axes");
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(700, 450));
    // The release at (700, 450) keeps the 5 px the press had from the corner: 700 + 5 = 705 and
    // 450 + 5 = 455. StopAt returns to "None" and the width is stored in Canvas.Width.
    EXPECT_EQ(picture->size(), QSize(705, 455));
    EXPECT_EQ(chart.Integer("Canvas.Width"), 705);
    EXPECT_EQ(chart.Text("StopAt"), "None");
    // The panel grows to hold the picture's top offset plus its new height of 455.
    EXPECT_EQ(Window.ChartPanelAt(0)->height(), picture->y() + 455);

    // A drag that ends by leaving the picture still draws the last size completely.
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(700, 450));
    // The press at (700, 450) is again 5 px inside the 705 x 455 corner, so the move to (300, 300)
    // gives 305 x 305.
    QMouseEvent shrink(QEvent::MouseMove, QPointF(300, 300), picture->mapToGlobal(QPointF(300, 300)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &shrink);
    EXPECT_EQ(chart.Text("StopAt"), "Axes");
    QEvent leave(QEvent::Leave);
    // A Leave event ends the drag with no release, and the final size is still drawn with StopAt
    // "None".
    QApplication::sendEvent(picture, &leave);
    EXPECT_EQ(picture->size(), QSize(305, 305));
    EXPECT_EQ(chart.Text("StopAt"), "None");
}

TEST_F(ChartsPageTest, OnlyPanelsInViewArePainted) {
    // Four panels are added to a window 700 px high; the test expects the fourth to start below
    // the viewport.
    AddCharts({"a", "b", "c", "d"});
    QApplication::processEvents();
    // repaint() paints at once, so the PaintCount values can be read right after it.
    Window.ChartScrollBox()->viewport()->repaint();
    EXPECT_GT(Window.ChartPanelAt(0)->Picture()->PaintCount, 0);
    EXPECT_EQ(Window.ChartPanelAt(3)->Picture()->PaintCount, 0);
    // Scrolls so that panel 3's top is at the top of the viewport, bringing it into view.
    Window.ChartScrollBox()->verticalScrollBar()->setValue(Window.ChartPanelAt(3)->y());
    Window.ChartScrollBox()->viewport()->repaint();
    EXPECT_GT(Window.ChartPanelAt(3)->Picture()->PaintCount, 0);
}

TEST_F(ChartsPageTest, SaveNewAndOpenThroughTheFileDialogs) {
    AddCharts({"a", "b"});
    const std::string path = Environment.Files.File("study.lmr");
    // This queued name is used by the save dialog that SaveWorkspaceAsAction opens.
    Environment.Dialogs.SaveFileNames.push_back(path);
    Action(Window, "SaveWorkspaceAsAction")->trigger();
    EXPECT_EQ(Window.windowTitle().toStdString(), path + " \u2013 Lumeroc");
    // After a save the workspace is unmodified, so the Save action is disabled.
    EXPECT_FALSE(Action(Window, "SaveWorkspaceAction")->isEnabled());

    Action(Window, "NewWorkspaceAction")->trigger();
    EXPECT_EQ(Window.ChartTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(Window.findChildren<TChartPanel*>().isEmpty());
    EXPECT_EQ(Window.windowTitle(), "New workspace \u2013 Lumeroc");

    Environment.Dialogs.OpenFileNames.push_back({path});
    Action(Window, "OpenWorkspaceAction")->trigger();
    EXPECT_EQ(TreeTexts(), QStringList({"a", "b"}));
    EXPECT_EQ(PanelOrder(), QStringList({"a", "b"}));
    EXPECT_EQ(Window.windowTitle().toStdString(), path + " \u2013 Lumeroc");
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().Filter, "Lumeroc files (*.lmr)|*.lmr");

    // A damaged file leaves the workspace and the caption as they were.
    WriteBinaryFile(Environment.Files.File("bad.lmr"), {'x'});
    // The one-byte file written just above is queued to be opened. The open fails with a message,
    // and the tree and caption keep the study.
    Environment.Dialogs.OpenFileNames.push_back({Environment.Files.File("bad.lmr")});
    Action(Window, "OpenWorkspaceAction")->trigger();
    EXPECT_EQ(Environment.Dialogs.LastMessage(),
              Environment.Files.File("bad.lmr") + ": Unexpected file structure");
    EXPECT_EQ(TreeTexts(), QStringList({"a", "b"}));
    EXPECT_EQ(Window.windowTitle().toStdString(), path + " \u2013 Lumeroc");
}

TEST_F(ChartsPageTest, SaveGraphicAsWritesThePictureAtTheChosenSize) {
    AddCharts({"a"});
    const std::string out = Environment.Files.File("chart.png");
    Environment.Dialogs.SaveFileNames.push_back(out);
    // SaveGraphic blocks in the modal options dialog. A zero timer runs this lambda once that
    // dialog is active, so the dialog can be driven from inside.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TOutputOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Output options");
        auto* width = dialog->findChild<QLineEdit*>(QStringLiteral("WidthEdit"));
        // The dialog opens at 600 x 500.
        EXPECT_EQ(width->text(), "600");
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("HeightEdit"))->text(), "500");
        // Linking width and height makes an edit of one field scale the other.
        dialog->findChild<QCheckBox*>(QStringLiteral("LinkCheckBox"))->setChecked(true);
        width->setFocus();
        width->selectAll();
        // The "x" is rejected while typing, so "3x0" leaves "30".
        QTest::keyClicks(width, "3x0");
        EXPECT_EQ(width->text(), "30");
        QTest::keyClick(width, Qt::Key_0);
        // With "300" typed, the linked height becomes 500 * 300 / 600 = 250, and the PNG is
        // written at 300 x 250.
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("HeightEdit"))->text(), "250");
        dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Window.SaveGraphic(Window.Form().ChartList()[0]);
    const TPngImage image = ReadPngImage(out);
    EXPECT_EQ(image.Width, 300);
    EXPECT_EQ(image.Height, 250);
}

TEST_F(ChartsPageTest, EpsUnitsAndTheSectionDialog) {
    TOutputOptionsDialog dialog(600, 400);
    auto* format = dialog.findChild<QComboBox*>(QStringLiteral("FormatBox"));
    auto* units = dialog.findChild<QComboBox*>(QStringLiteral("UnitBox"));
    EXPECT_FALSE(units->isEnabled());
    // Format index 1 enables the unit box with four entries, "points" current. Index 0 disables it
    // again, with "pixels" as entry 0.
    format->setCurrentIndex(1);
    EXPECT_TRUE(units->isEnabled());
    EXPECT_EQ(units->currentText(), "points");
    EXPECT_EQ(units->count(), 4);
    format->setCurrentIndex(0);
    EXPECT_EQ(units->itemText(0), "pixels");
    EXPECT_FALSE(units->isEnabled());

    TTemplateSectionsDialog sections({"Canvas", "Palette"});
    EXPECT_EQ(sections.SectionList()->headerItem()->text(0), "Settings section");
    sections.SectionList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Unchecking section 0 of {"Canvas", "Palette"} leaves only index 1 checked.
    EXPECT_EQ(sections.CheckedSections(), std::vector<int>{1});
}

} // namespace
