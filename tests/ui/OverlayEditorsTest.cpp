#include "ui/SettingsDialogSupport.h"

#include "data/DateTimeFormats.h"
#include "ui/editors/DlgDayGrid.h"
#include "ui/editors/DlgHourGrid.h"
#include "ui/editors/DlgSunOverlay.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmOverlaySettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class OverlayEditorsTest : public ::testing::Test, public SettingsDialogFixture {
protected:
    // Runs `steps` in the editor the button opens, then closes it with OK.
    template <class TEditor> void Edit(const char* button, std::function<void(TEditor&)> steps) {
        QTimer::singleShot(0, [steps = std::move(steps)] {
            auto* editor = qobject_cast<TEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            steps(*editor);
            editor->accept();
        });
        Overlays()->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    TOverlaySettingsFrm* Overlays() const { return Frame<TOverlaySettingsFrm>("Overlays"); }
    static QStringList Labels(const QListWidget* list) {
        QStringList labels;
        for (int i = 0; i < list->count(); ++i) {
            labels << list->item(i)->text();
        }
        return labels;
    }
};

TEST_F(OverlayEditorsTest, ACustomSunLineArrivesInTheSettings) {
    ChooseRecording();
    Open();
    Edit<TSunDialog>("SunLinesEditBtn", [](TSunDialog& editor) {
        EXPECT_EQ(Labels(editor.LinesList).join(','), "Sunrise,Sunset");
        // "Sunrise" is listed already.
        EXPECT_FALSE(editor.AddBtn->isEnabled());
        editor.PresetsBox->setCurrentIndex(10);
        EXPECT_TRUE(editor.DeltaEdit->isEnabled());
        editor.BaseBox->setCurrentText("Sunset");
        editor.UnitBox->setCurrentText("minutes");
        // Beyond a day, or a number of no finite size, Add stays disabled.
        for (const char* offset : {"1441", "99999999999999999999999"}) {
            editor.DeltaEdit->setText(offset);
            EXPECT_FALSE(editor.AddBtn->isEnabled()) << offset;
        }
        editor.DeltaEdit->setText("-30");
        ASSERT_TRUE(editor.AddBtn->isEnabled());
        editor.AddBtn->click();
        EXPECT_EQ(editor.LinesList->item(2)->text(), "Sunset - 30m");
        EXPECT_FALSE(editor.AddBtn->isEnabled());
        // A decimal comma is written with a point.
        editor.UnitBox->setCurrentText("degrees");
        editor.DeltaEdit->setText("6,5");
        editor.AddBtn->click();
        EXPECT_EQ(editor.Lines(), "R;S;S-30m;S+6.5d");
    });
    EXPECT_EQ(Overlays()->Overlays[2].Data, "R;S;S-30m;S+6.5d");
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Chart->Text("Overlay.SunLinesData"), "R;S;S-30m;S+6.5d");
}

TEST_F(OverlayEditorsTest, EditingASunLineShowsItsPartsAndSavesTheChange) {
    TSunDialog editor;
    editor.SetLines("R+18d;D+60m;;X;R+1E20m;S");
    EXPECT_EQ(Labels(editor.LinesList).join(','), "Astronomical dawn,Midday + 60m,Sunset");

    editor.LinesList->setCurrentRow(0);
    editor.EditBtn->click();
    EXPECT_EQ(editor.PresetsBox->currentText(), "Astronomical dawn");
    EXPECT_EQ(editor.BaseBox->currentText(), "Sunrise");
    EXPECT_EQ(editor.DeltaEdit->text(), "18");
    EXPECT_EQ(editor.UnitBox->currentText(), "degrees");
    EXPECT_EQ(editor.EditBtn->text(), "Save");
    EXPECT_FALSE(editor.AddBtn->isEnabled());

    editor.PresetsBox->setCurrentIndex(10);
    editor.DeltaEdit->setText("12");
    editor.EditBtn->click();
    EXPECT_EQ(editor.EditBtn->text(), "Edit\u2026");
    EXPECT_EQ(editor.Lines(), "R+12d;D+60m;S");
    EXPECT_EQ(editor.LinesList->item(0)->text(), "Nautical dawn");

    // Saving a code that is listed elsewhere is not possible; a click in the list abandons the edit.
    editor.EditBtn->click();
    editor.PresetsBox->setCurrentIndex(5);
    EXPECT_FALSE(editor.EditBtn->isEnabled());
    emit editor.LinesList->itemClicked(editor.LinesList->item(1));
    EXPECT_EQ(editor.EditBtn->text(), "Edit\u2026");
    EXPECT_EQ(editor.Lines(), "R+12d;D+60m;S");
}

TEST_F(OverlayEditorsTest, GridEditorsReadWhatParsesAndWriteTheStepValue) {
    THourGridDialog hours;
    hours.SetData("3600;abc;43200");
    EXPECT_TRUE(hours.CustomRadio->isChecked());
    EXPECT_EQ(hours.Positions, (std::vector<int>{3600, 43200}));
    EXPECT_EQ(hours.LinesList->item(0)->text().toStdString(), FormatLongTime(3600 / 86400.0));
    hours.SetData("R6");
    EXPECT_TRUE(hours.RegularRadio->isChecked());
    EXPECT_EQ(hours.HourStepUpDown->value(), 6);
    // "0" typed and Enter put the step back; the text written is the step's value.
    hours.show();
    hours.HourStepUpDown->setFocus();
    hours.HourStepUpDown->selectAll();
    QTest::keyClicks(hours.HourStepUpDown, "0");
    QTest::keyClick(hours.HourStepUpDown, Qt::Key_Return);
    EXPECT_EQ(hours.GetData(), "R6");

    TDayGridDialog days;
    days.FirstDay = 40300.5;
    days.SetData("40179;abc;40544");
    EXPECT_TRUE(days.CustomRadio->isChecked());
    EXPECT_EQ(days.LinesList->count(), 2);
    days.show();
    // A new date starts at the first day and goes between the two.
    days.AddBtn->click();
    ASSERT_NE(days.Picker, nullptr);
    QTest::keyClick(days.Picker, Qt::Key_Return);
    EXPECT_EQ(days.Picker, nullptr);
    EXPECT_EQ(days.Positions, (std::vector<int>{40179, 40300, 40544}));
    EXPECT_EQ(days.GetData(), "40179;40300;40544");
    days.MonthRadio->setChecked(true);
    EXPECT_FALSE(days.AddBtn->isEnabled());
    EXPECT_EQ(days.GetData(), "M");
}

} // namespace
