/*
 * Drives the palette editor and the thresholds dialog through the settings dialog's frames as a
 * user would. A button that opens a modal dialog does not return until that dialog closes, so each
 * test first queues its steps with WhenOpen and then presses the button. The queued steps run
 * inside the dialog's own event loop and must end it with accept or reject. The tests then check
 * that an accepted palette reaches the frame's list and the chart, and that a dragged range
 * reaches the data frame's spin boxes and, after Apply, the chart's thresholds.
 */
#include "ui/SettingsDialogSupport.h"

#include "app/editing/PaletteEditing.h"
#include "support/TempFolder.h"
#include "ui/editors/DlgPalette.h"
#include "ui/editors/DlgThresholds.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmDataSettings.h"
#include "ui/frames/FrmPaletteSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two colors for the scripted color dialog to hand to the palette editor; they are compared only
// with what the editor and TPalette report.
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000;

class PaletteThresholdsTest : public ::testing::Test, public SettingsDialogFixture {
protected:
    // Runs `steps` in the modal dialog of type TModal once it is open.
    template <class TModal> static void WhenOpen(std::function<void(TModal&)> steps) {
        // A zero-delay single shot fires only once an event loop runs. Here that is the loop of
        // the modal dialog being opened, so the steps find it as the active modal widget.
        QTimer::singleShot(0, [steps = std::move(steps)] {
            auto* dialog = qobject_cast<TModal*>(QApplication::activeModalWidget());
            // A failed ASSERT inside the lambda returns from the lambda only, not from the test.
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
        });
    }
};

TEST_F(PaletteThresholdsTest, APaletteIsCreatedFilledReversedSavedAndLoaded) {
    ChooseRecording();
    Open();
    auto* frame = Frame<TPaletteSettingsFrm>("Palette");
    auto* palettes = Control<QListWidget>(frame, "PaletteBox");
    // The row count before creating, so the new palette is expected as one more row, selected at
    // index entries.
    const int entries = palettes->count();
    const std::string path = Environment.Files.File("hsl.pal");
    std::string made;
    // Captures by reference: path and made stay alive throughout, because the click below blocks
    // until these steps have run.
    WhenOpen<TPaletteDialog>([&](TPaletteDialog& editor) {
        // Preset from the selected 256-entry palette.
        EXPECT_EQ(editor.Palette.Count(), 256);
        // Sizes outside 2 to 1024 leave the palette and put its size back.
        Control<QRadioButton>(&editor, "CountCustomRadio")->setChecked(true);
        auto* count = Control<QLineEdit>(&editor, "CountEdit");
        // Each size is typed while the custom size radio is on. Reset refuses it and rewrites the
        // edit with the current 256.
        for (const char* size : {"0", "1025", "2000000000"}) {
            count->setText(size);
            editor.Reset();
            EXPECT_EQ(editor.Palette.Count(), 256) << size;
            EXPECT_EQ(count->text(), "256") << size;
        }
        // A size in range is taken by Reset, giving the 8-entry palette that the remaining steps
        // work on.
        count->setText("8");
        editor.Reset();
        ASSERT_EQ(editor.Palette.Count(), 8);

        // The scripted color dialog hands out these answers in order, so the first panel clicked
        // receives Red and the second Blue.
        Environment.Dialogs.ColorAnswers = {Red, Blue};
        QTest::mouseClick(editor.findChild<QWidget*>("Color1Panel"), Qt::LeftButton);
        QTest::mouseClick(editor.findChild<QWidget*>("Color2Panel"), Qt::LeftButton);
        Control<QRadioButton>(&editor, "ClockwiseRadio")->setChecked(true);
        editor.Fill();
        // An 8-entry clockwise palette built separately from the same two colors is the expected
        // result; palettes are compared through their text form.
        const TPalette clockwise(8, TPaletteFillMode::HSLClockwise, Blue, Red);
        EXPECT_EQ(editor.Palette.ToText(), clockwise.ToText());
        // A selection fills only its entries.
        editor.SelectRange(5, 2);
        // The range given as 5, 2 is shown in ascending order, From 2 and To 5.
        EXPECT_EQ(Control<QLineEdit>(&editor, "FromEdit")->text(), "2");
        EXPECT_EQ(Control<QLineEdit>(&editor, "ToEdit")->text(), "5");
        Control<QRadioButton>(&editor, "SolidRadio")->setChecked(true);
        editor.Fill();
        // Entry 3 lies inside 2..5 and takes the first color from the solid fill. Entry 6 lies
        // outside and keeps its clockwise color.
        EXPECT_EQ(editor.Palette.GetColor(3), Red);
        EXPECT_EQ(editor.Palette.GetColor(6), clockwise.GetColor(6));
        // Clearing the selection and filling clockwise again restores the whole palette to the
        // expected one.
        editor.Unselect();
        Control<QRadioButton>(&editor, "ClockwiseRadio")->setChecked(true);
        editor.Fill();

        // Reverse swaps the two colors as well as the entries, so a second call returns both to
        // where they were.
        editor.Reverse();
        EXPECT_EQ(editor.Color1, Blue);
        EXPECT_EQ(editor.Palette.GetColor(0), Blue);
        editor.Reverse();
        EXPECT_EQ(editor.Palette.ToText(), clockwise.ToText());
        EXPECT_EQ(editor.Color1, Red);

        // The scripted save dialog answers with this path.
        Environment.Dialogs.SaveFileNames.push_back(path);
        editor.SavePalette();
        // A damaged file leaves the palette being edited as it was; a good one replaces it and checks
        // the fill mode that describes it.
        editor.Reset();
        // Switching to RGB first lets the later ClockwiseRadio check prove that loading the good
        // file set the fill mode.
        Control<QRadioButton>(&editor, "RGBRadio")->setChecked(true);
        const std::string before = editor.Palette.ToText();
        const std::string damaged = Environment.Files.File("damaged.pal");
        std::vector<unsigned char> bytes = ReadBinaryFile(path);
        // Cutting three bytes off the saved file gives a file that the loader must refuse.
        bytes.resize(bytes.size() - 3);
        WriteBinaryFile(damaged, bytes);
        Environment.Dialogs.OpenFileNames.push_back({damaged});
        editor.LoadPalette();
        EXPECT_EQ(Environment.Dialogs.LastMessage(), "Failed to open file!");
        EXPECT_EQ(editor.Palette.ToText(), before);
        Environment.Dialogs.OpenFileNames.push_back({path});
        editor.LoadPalette();
        EXPECT_EQ(editor.Palette.ToText(), clockwise.ToText());
        EXPECT_TRUE(Control<QRadioButton>(&editor, "ClockwiseRadio")->isChecked());
        // The loaded palette's text is kept for the checks made after the dialog closes.
        made = editor.Palette.ToText();
        editor.accept();
    });
    // Pressing Create opens the editor modally; the steps queued above run and accept it before
    // this call returns.
    Control<QPushButton>(frame, "CreateBtn")->click();
    ASSERT_EQ(palettes->count(), entries + 1);
    EXPECT_EQ(palettes->currentRow(), entries);
    EXPECT_TRUE(PaletteList().Contains(made));
    // The new palette is in the palette list and is also written as the chart's Palette setting.
    EXPECT_EQ(Chart->Text("Palette"), made);
}

TEST_F(PaletteThresholdsTest, ARangeDraggedOnTheHistogramArrivesInTheDataFrame) {
    ChooseRecording();
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    auto* selectBtn = Control<QPushButton>(data, "SelectBtn");
    ASSERT_TRUE(selectBtn->isEnabled());
    // The dialog opens on the whole range 0 to 255 with everything selected.
    WhenOpen<TThresholdsDialog>([](TThresholdsDialog& dialog) {
        QWidget* histogram = dialog.findChild<QWidget*>("HistogramImage");
        EXPECT_EQ(dialog.Low, 0);
        EXPECT_EQ(dialog.High, 255);
        EXPECT_EQ(Control<QLabel>(&dialog, "PercentSelected")->text(), "100.0%");
        // Value v lies under pixel v + 1.
        QTest::mousePress(histogram, Qt::LeftButton, {}, QPoint(41, 50));
        QTest::mouseMove(histogram, QPoint(11, 50));
        QTest::mouseRelease(histogram, Qt::LeftButton, {}, QPoint(11, 50));
        // The drag runs right to left, from pixel 41 (value 40) to pixel 11 (value 10). The range
        // still comes out ordered, Low 10 and High 40.
        EXPECT_EQ(dialog.Low, 10);
        EXPECT_EQ(dialog.High, 40);
        EXPECT_EQ(Control<QSpinBox>(&dialog, "LowUpDown")->value(), 10);
        EXPECT_EQ(Control<QSpinBox>(&dialog, "HighUpDown")->maximum(), 255);
        // The high spin box's lower limit follows Low, so High cannot be set below the selected
        // low value.
        EXPECT_EQ(Control<QSpinBox>(&dialog, "HighUpDown")->minimum(), 10);
        dialog.accept();
        // Accepting writes the range as low;high text, and the data frame reads it into its spin
        // boxes.
        EXPECT_EQ(dialog.ResultText, "10;40");
    });
    selectBtn->click();
    EXPECT_EQ(Control<TSpinBox>(data, "LowerUpDown")->value(), 10);
    EXPECT_EQ(Control<TSpinBox>(data, "UpperUpDown")->value(), 40);
    // Only Apply writes the spin boxes into the chart's Data thresholds.
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Chart->Integer("Data.LowerThreshold"), 10);
    EXPECT_EQ(Chart->Integer("Data.UpperThreshold"), 40);

    // A double click selects the channel's whole range; Cancel keeps the thresholds.
    WhenOpen<TThresholdsDialog>([](TThresholdsDialog& dialog) {
        QWidget* histogram = dialog.findChild<QWidget*>("HistogramImage");
        // The second opening starts from the stored thresholds, not from the full range.
        EXPECT_EQ(dialog.Low, 10);
        // The double click itself, then its release.
        QTest::mouseDClick(histogram, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseRelease(histogram, Qt::LeftButton, {}, QPoint(100, 50));
        // After the double click at pixel 100, the range spans the whole 0 to 255.
        EXPECT_EQ(dialog.Low, 0);
        EXPECT_EQ(dialog.High, 255);
        dialog.reject();
    });
    selectBtn->click();
    // Rejected, the dialog leaves the data frame's lower threshold at 10.
    EXPECT_EQ(Control<TSpinBox>(data, "LowerUpDown")->value(), 10);
}

} // namespace
