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

// The sun line editor's controls.
struct TSunControls {
    explicit TSunControls(const TSunDialog& editor)
        : Lines(Control<QListWidget>(&editor, "LinesList")),
          Presets(Control<QComboBox>(&editor, "PresetsBox")), Base(Control<QComboBox>(&editor, "BaseBox")),
          Delta(Control<QLineEdit>(&editor, "DeltaEdit")), Unit(Control<QComboBox>(&editor, "UnitBox")),
          Add(Control<QPushButton>(&editor, "AddBtn")), Edit(Control<QPushButton>(&editor, "EditBtn")) {}
    QListWidget* Lines;
    QComboBox* Presets;
    QComboBox* Base;
    QLineEdit* Delta;
    QComboBox* Unit;
    QPushButton* Add;
    QPushButton* Edit;
};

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
        const TSunControls sun(editor);
        EXPECT_EQ(Labels(sun.Lines).join(','), "Sunrise,Sunset");
        // "Sunrise" is listed already.
        EXPECT_FALSE(sun.Add->isEnabled());
        sun.Presets->setCurrentIndex(10);
        EXPECT_TRUE(sun.Delta->isEnabled());
        sun.Base->setCurrentText("Sunset");
        sun.Unit->setCurrentText("minutes");
        // Beyond a day, or a number of no finite size, Add stays disabled.
        for (const char* offset : {"1441", "99999999999999999999999"}) {
            sun.Delta->setText(offset);
            EXPECT_FALSE(sun.Add->isEnabled()) << offset;
        }
        sun.Delta->setText("-30");
        ASSERT_TRUE(sun.Add->isEnabled());
        sun.Add->click();
        EXPECT_EQ(sun.Lines->item(2)->text(), "Sunset - 30m");
        EXPECT_FALSE(sun.Add->isEnabled());
        // A decimal comma is written with a point.
        sun.Unit->setCurrentText("degrees");
        sun.Delta->setText("6,5");
        sun.Add->click();
        EXPECT_EQ(editor.Lines(), "R;S;S-30m;S+6.5d");
    });
    EXPECT_EQ(Overlays()->OverlayData(2), "R;S;S-30m;S+6.5d");
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Chart->Text("Overlay.SunLinesData"), "R;S;S-30m;S+6.5d");
}

TEST_F(OverlayEditorsTest, EditingASunLineShowsItsPartsAndSavesTheChange) {
    TSunDialog editor;
    editor.SetLines("R+18d;D+60m;;X;R+1E20m;S");
    const TSunControls sun(editor);
    EXPECT_EQ(Labels(sun.Lines).join(','), "Astronomical dawn,Midday + 60m,Sunset");

    sun.Lines->setCurrentRow(0);
    sun.Edit->click();
    EXPECT_EQ(sun.Presets->currentText(), "Astronomical dawn");
    EXPECT_EQ(sun.Base->currentText(), "Sunrise");
    EXPECT_EQ(sun.Delta->text(), "18");
    EXPECT_EQ(sun.Unit->currentText(), "degrees");
    EXPECT_EQ(sun.Edit->text(), "Save");
    EXPECT_FALSE(sun.Add->isEnabled());

    sun.Presets->setCurrentIndex(10);
    sun.Delta->setText("12");
    sun.Edit->click();
    EXPECT_EQ(sun.Edit->text(), "Edit\u2026");
    EXPECT_EQ(editor.Lines(), "R+12d;D+60m;S");
    EXPECT_EQ(sun.Lines->item(0)->text(), "Nautical dawn");

    // Saving a code that is listed elsewhere is not possible; a click in the list abandons the edit.
    sun.Edit->click();
    sun.Presets->setCurrentIndex(5);
    EXPECT_FALSE(sun.Edit->isEnabled());
    emit sun.Lines->itemClicked(sun.Lines->item(1));
    EXPECT_EQ(sun.Edit->text(), "Edit\u2026");
    EXPECT_EQ(editor.Lines(), "R+12d;D+60m;S");
}

TEST_F(OverlayEditorsTest, GridEditorsReadWhatParsesAndWriteTheStepValue) {
    THourGridDialog hours;
    hours.SetData("3600;abc;43200");
    EXPECT_TRUE(Control<QRadioButton>(&hours, "CustomRadio")->isChecked());
    EXPECT_EQ(hours.Positions, (std::vector<int>{3600, 43200}));
    EXPECT_EQ(Control<QListWidget>(&hours, "LinesList")->item(0)->text().toStdString(),
              FormatLongTime(3600 / 86400.0));
    hours.SetData("R6");
    EXPECT_TRUE(Control<QRadioButton>(&hours, "RegularRadio")->isChecked());
    EXPECT_EQ(Control<TSpinBox>(&hours, "HourStepUpDown")->value(), 6);
    // "0" typed and Enter put the step back; the text written is the step's value.
    hours.show();
    auto* step = Control<TSpinBox>(&hours, "HourStepUpDown");
    step->setFocus();
    step->selectAll();
    QTest::keyClicks(step, "0");
    QTest::keyClick(step, Qt::Key_Return);
    EXPECT_EQ(hours.GetData(), "R6");

    TDayGridDialog days;
    days.FirstDay = 40300.5;
    days.SetData("40179;abc;40544");
    EXPECT_TRUE(Control<QRadioButton>(&days, "CustomRadio")->isChecked());
    EXPECT_EQ(Control<QListWidget>(&days, "LinesList")->count(), 2);
    days.show();
    // A new date starts at the first day and goes between the two.
    Control<QPushButton>(&days, "AddBtn")->click();
    ASSERT_NE(days.OpenPicker(), nullptr);
    QTest::keyClick(days.OpenPicker(), Qt::Key_Return);
    EXPECT_EQ(days.OpenPicker(), nullptr);
    EXPECT_EQ(days.Positions, (std::vector<int>{40179, 40300, 40544}));
    EXPECT_EQ(days.GetData(), "40179;40300;40544");
    Control<QRadioButton>(&days, "MonthRadio")->setChecked(true);
    EXPECT_FALSE(Control<QPushButton>(&days, "AddBtn")->isEnabled());
    EXPECT_EQ(days.GetData(), "M");
}

} // namespace
