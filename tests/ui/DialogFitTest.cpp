// Settings dialogs in daily use: they open large enough for their pages, show only the grouping
// control that applies, start the log on a section, leave values alone under a passing wheel, and the
// palette editor's size field builds on Enter without closing the editor.

#include "ui/SeriesDialogSupport.h"
#include "ui/SettingsDialogSupport.h"
#include "ui/editors/DlgPalette.h"
#include "ui/frames/FrmDataSettings.h"
#include "ui/frames/FrmLog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class DialogFitTest : public SeriesDialogFixture {
protected:
    void ShowSection(const char* name) {
        Dialog->ShowFrame(Dialog->FindFrame(QString::fromLatin1(name)));
        QApplication::processEvents();
    }
    // Turns the wheel one notch down over the control, as a user scrolling the page does.
    static void Wheel(QWidget* control) {
        const QPointF centre(control->width() / 2.0, control->height() / 2.0);
        QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
    }
};

TEST_F(DialogFitTest, EveryPageFitsAcrossAndTheRememberedSizeNeverShrinksBelow) {
    Open("Date");
    AddSeries();
    const QSize opened = Dialog->size();
    EXPECT_GT(opened.width(), 590);
    for (const char* name :
         {"Data series", "1", "Canvas", "Axes", "Bottom", "Labels", "Lines", "Background", "Legend", "Log"}) {
        ShowSection(name);
        EXPECT_FALSE(Dialog->SettingsPanel()->horizontalScrollBar()->isVisible()) << name;
    }
    // The series page shows its buttons whole.
    ShowSection("Data series");
    auto* add = Control<QPushButton>(Overview(), "AddBtn");
    EXPECT_GE(add->width(), add->sizeHint().width());

    // A size the user chose larger is kept; one smaller than the pages need is not.
    for (const QSize remembered : {opened + QSize(60, 40), QSize(400, 200)}) {
        Dialog->resize(remembered);
        Dialog->CancelButton()->click();
        Open("Date");
        EXPECT_EQ(Dialog->size(), remembered.expandedTo(opened))
            << remembered.width() << "x" << remembered.height();
    }
}

TEST_F(DialogFitTest, OnlyTheGroupingControlOfTheVariantIsShown) {
    struct TCase {
        const char* Variant;
        bool Days;
        bool Minutes;
    };
    for (const TCase& c :
         {TCase{"Date", true, false}, TCase{"Time", false, true}, TCase{"Rhythm", true, false}}) {
        Open(c.Variant);
        AddSeries();
        Dialog->OKButton()->click();
        Open(c.Variant);
        TDataSeriesOverviewFrm* overview = Overview();
        EXPECT_EQ(Control<QComboBox>(overview, "DaysPicker")->isVisibleTo(overview), c.Days) << c.Variant;
        EXPECT_EQ(Control<QComboBox>(overview, "MinutesPicker")->isVisibleTo(overview), c.Minutes)
            << c.Variant;
        EXPECT_EQ(Control<QLabel>(overview, "MinutesLabel")->isVisibleTo(overview), c.Minutes) << c.Variant;
    }
}

TEST_F(DialogFitTest, TheLogOpensOnItsFirstSection) {
    Open("Date");
    AddSeries();
    AddSeries();
    TLogFrm* log = Section<TLogFrm>(*Dialog, "Log");
    auto* sections = Control<QComboBox>(log, "SectionBox");
    Dialog->ApplyButton()->click();
    ASSERT_GT(sections->count(), 1);
    EXPECT_EQ(sections->currentIndex(), 0);
    EXPECT_GT(Control<QTreeWidget>(log, "LogView")->topLevelItemCount(), 0);
    // A section the user chose stays chosen when the log is filled again.
    Choose(sections, 1);
    Dialog->ApplyButton()->click();
    EXPECT_EQ(sections->currentIndex(), 1);
}

TEST_F(DialogFitTest, TheWheelScrollsThePageUntilAControlHasFocus) {
    Open("Date");
    TDataSeriesFrm* series = AddSeries();
    ShowSection("1");
    // A page taller than the panel, so that there is something to scroll.
    Dialog->setMinimumHeight(0);
    Dialog->resize(Dialog->width(), 200);
    QApplication::processEvents();
    QScrollBar* bar = Dialog->SettingsPanel()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    auto* color = Control<QComboBox>(series, "ColorBox");
    const int chosen = color->currentIndex();
    bar->setValue(0);
    Wheel(color);
    EXPECT_EQ(color->currentIndex(), chosen);
    EXPECT_GT(bar->value(), 0);

    // Once the user has clicked into the list, the wheel is the list's.
    Dialog->activateWindow();
    color->setFocus();
    ASSERT_TRUE(color->hasFocus());
    const int scrolled = bar->value();
    Wheel(color);
    EXPECT_NE(color->currentIndex(), chosen);
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(DialogFitTest, ListsNameTheChannelInFull) {
    Open("Date");
    TDataSeriesFrm* series = AddSeries();
    EXPECT_EQ(Control<QComboBox>(series, "ChannelBox")->itemText(0), "Activity X");
    EXPECT_EQ(Control<QTreeWidget>(Overview(), "SeriesListView")->topLevelItem(0)->text(2), "Activity X");
}

class ActogramFitTest : public ::testing::Test, public SettingsDialogFixture {};

TEST_F(ActogramFitTest, UtcCorrectionsAreTakenInQuarterHours) {
    ChooseRecording();
    Open();
    auto* utc = Control<QLineEdit>(Frame<TDataSettingsFrm>("Data"), "UTCDeltaEdit");
    struct TCase {
        const char* Typed;
        bool Valid;
    };
    for (const TCase& c : {TCase{"1.3", false}, TCase{"5.1", false}, TCase{"-3.5", true}, TCase{"5,75", true},
                           TCase{"1.5", true}}) {
        utc->setText(c.Typed);
        Dialog->UpdateValidity();
        EXPECT_EQ(Dialog->OKButton()->isEnabled(), c.Valid) << c.Typed;
        EXPECT_EQ(Dialog->FindNode("Data")->text(0), c.Valid ? "Data" : "Data*") << c.Typed;
    }
    Dialog->ApplyButton()->click();
    // Stored and drawn as given, not rounded to a whole hour.
    EXPECT_EQ(Chart->Number(Keys::Data::UTCDelta), 1.5);
    EXPECT_EQ(Recording.Dataset->LastUTCOffset, 1.5);
}

TEST_F(DialogFitTest, SeriesTakeUtcCorrectionsInQuarterHours) {
    Open("Date");
    auto* utc = Control<QLineEdit>(AddSeries(), "UTCDeltaEdit");
    for (const char* typed : {"5.75", "0.3"}) {
        utc->setText(typed);
        Dialog->UpdateValidity();
        EXPECT_EQ(Dialog->OKButton()->isEnabled(), std::string(typed) == "5.75") << typed;
    }
}

TEST(PaletteEditor, EnterInTheSizeFieldBuildsAndKeepsTheEditorOpen) {
    TPaletteDialog editor;
    editor.show();
    editor.activateWindow();
    auto* count = Control<QLineEdit>(&editor, "CountEdit");
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "8");
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(editor.Palette.Count(), 8);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.result(), 0);
}

} // namespace
