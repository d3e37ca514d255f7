/*
 * Works the single settings frames inside an opened dialog, and one frame on its own. Each test
 * checks what the controls show, the JSON fragment the frame writes through GetFragment, and what
 * reaches the chart as a preview. The helpers imitate a user: Enter replaces a control's text with
 * typed keys and presses Return, Leave sends a bare focus-out, and Show switches the visible
 * section. Most values are previewed on Enter, a click or a slider move, while a typed value that
 * is merely left waits for Apply. The last test shows a frame sends previews only after Loaded is
 * set.
 */
#include "ui/SettingsDialogSupport.h"

#include "data/TextRecording.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSettings.h"
#include "ui/frames/FrmLabelSettings.h"
#include "ui/frames/FrmLegendSettings.h"
#include "ui/frames/FrmLineSettings.h"
#include "ui/frames/FrmOverlaySettings.h"
#include "ui/frames/FrmPaletteSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class SettingsFramesTest : public ::testing::Test, public SettingsDialogFixture {
protected:
    // Spin boxes and editable combo boxes hold their text in a child QLineEdit; the first one
    // found is used.
    static QLineEdit* EditOf(QWidget* control) { return control->findChild<QLineEdit*>(); }
    // Types text into a spin box or editable list and presses Enter.
    static void Enter(QWidget* control, const QString& text) {
        QLineEdit* edit = EditOf(control);
        // Selecting all first makes the typed keys replace the old text instead of inserting into
        // it; unlike setText, keys pass the validator one by one.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(control, Qt::Key_Return);
    }
    static void Leave(QWidget* control) {
        // A synthetic focus-out reaches the control without moving the real focus, which is enough
        // for the control to take the typed value.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &out);
    }
    void Show(const char* section) { Dialog->SectionTree()->setCurrentItem(Dialog->FindNode(section)); }
    // Wraps a frame's fragment in a settings handle so values can be looked up by dotted path,
    // such as Data.RangeIndex.
    TSettingsHandle Fragment(const char* section) {
        return TSettingsHandle(Dialog->FindFrame(section)->GetFragment().Object());
    }
};

// Auto and Select stay disabled until a dataset is chosen. Choosing the only dataset picks channel
// 0 and marks the longest range, index 1, because the first range is one sample shorter.
TEST_F(SettingsFramesTest, ThresholdButtonsWaitForDatasetAndChannel) {
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    auto* autoBtn = Control<QPushButton>(data, "AutoBtn");
    EXPECT_FALSE(autoBtn->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(data, "SelectBtn")->isEnabled());
    Choose(Control<QComboBox>(data, "DatasetBox"), 0);
    EXPECT_EQ(Control<QComboBox>(data, "ChannelBox")->currentIndex(), 0);
    EXPECT_EQ(Control<QComboBox>(data, "ChannelBox")->currentText(), "Activity X");
    EXPECT_TRUE(autoBtn->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(data, "SelectBtn")->isEnabled());
    // The longest range is marked; Auto narrows the thresholds to its values (days 3 and 4: 13 and 14).
    EXPECT_EQ(Control<QListWidget>(data, "TimerangeBox")->selectedItems().size(), 1);
    EXPECT_TRUE(Control<QListWidget>(data, "TimerangeBox")->item(1)->isSelected());
    autoBtn->click();
    EXPECT_EQ(Control<TSpinBox>(data, "LowerUpDown")->value(), 13);
    EXPECT_EQ(Control<TSpinBox>(data, "UpperUpDown")->value(), 14);
    // Auto previews nothing: the values take effect with Apply.
    EXPECT_EQ(Chart->Integer("Data.UpperThreshold"), 255);
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Chart->Integer("Data.UpperThreshold"), 14);
    // Apply also sends the marked range as its index.
    EXPECT_EQ(Chart->Integer("Data.RangeIndex"), 1);
}

// A text recording's channel has its own name and range: the thresholds span its values.
TEST_F(SettingsFramesTest, ATextRecordingsChannelGivesItsNameAndRange) {
    // Text import settings make the dataset count as a text recording, whose channels carry their
    // own names. MeasureChannelRanges then finds 10 to 26 for channel 0, the values of days 0 and
    // 16, with the -1 days left out.
    TActivityData& dataset = *Recording.Dataset;
    dataset.TextImport = std::make_shared<const TTextImportSettings>();
    dataset.ChannelNames[0] = "enmo \u00d71000";
    dataset.MeasureChannelRanges();
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    Choose(Control<QComboBox>(data, "DatasetBox"), 0);
    auto* channel = Control<QComboBox>(data, "ChannelBox");
    EXPECT_EQ(channel->itemText(0), "enmo \u00d71000");
    EXPECT_EQ(channel->itemText(1), "Activity Y") << "a channel the file lacks keeps the mode's name";
    auto* lower = Control<TSpinBox>(data, "LowerUpDown");
    auto* upper = Control<TSpinBox>(data, "UpperUpDown");
    EXPECT_EQ(lower->minimum(), 10);
    EXPECT_EQ(lower->value(), 10);
    EXPECT_EQ(upper->maximum(), 26);
    EXPECT_EQ(upper->value(), 26);
    Choose(channel, 1);
    // On channel 1 the thresholds become the mirror image of channel 0's range: 255 - 26 = 229 up
    // to 255 - 10 = 245.
    EXPECT_EQ(lower->value(), 255 - 26);
    EXPECT_EQ(upper->value(), 255 - 10);
}

TEST_F(SettingsFramesTest, AClickWithControlWritesTheMarkedRange) {
    ChooseRecording();
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    QListWidget* ranges = Control<QListWidget>(data, "TimerangeBox");
    const auto click = [ranges](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(ranges->viewport(), Qt::LeftButton, modifiers,
                          ranges->visualItemRect(ranges->item(row)).center());
    };
    // A plain click on range 1 and a shift-click on range 2 mark them as one span. The range index
    // is then -1, and the end date is the day on which range 2 ends, counted from SettingsDayBase.
    click(1, Qt::NoModifier);
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(Fragment("Data").Get("Data.RangeIndex").AsInteger(), -1);
    EXPECT_EQ(Fragment("Data").Get("Data.EndDate").AsDouble(),
              std::floor(Recording.Dataset->SegmentEnd(2)) - SettingsDayBase);

    // A Ctrl+click on a range apart from the marked ones leaves only that range.
    click(4, Qt::ControlModifier);
    EXPECT_EQ(ranges->selectedItems().size(), 1);
    TSettingsHandle fragment = Fragment("Data");
    EXPECT_EQ(fragment.Get("Data.RangeIndex").AsInteger(), 4);
    EXPECT_EQ(fragment.Get("Data.StartDate").AsDouble(),
              std::floor(Recording.Dataset->SegmentStart(4)) - SettingsDayBase);
    // ContinuousRadio is checked after the Ctrl+click.
    EXPECT_TRUE(Control<QRadioButton>(data, "ContinuousRadio")->isChecked());
}

TEST_F(SettingsFramesTest, DaysPerLineIsPreviewedOnlyWithinItsBounds) {
    ChooseRecording();
    Open();
    auto* data = Frame<TDataSettingsFrm>("Data");
    // 1000 days per line is out of bounds: the chart keeps 1 and the section gets its asterisk.
    // With a comma as the separator, 2,5 is read as 2.5, previewed, and written with a full stop.
    Enter(Control<QComboBox>(data, "NumDaysBox"), "1000");
    EXPECT_EQ(Chart->Number("Data.DaysPerLine"), 1);
    EXPECT_EQ(Dialog->FindNode("Data")->text(0), "Data*");
    // Whatever the user's separator, the fragment carries a full stop.
    SetFormatSettings({"dd.MM.yyyy", "HH:mm:ss", ','});
    Enter(Control<QComboBox>(data, "NumDaysBox"), "2,5");
    EXPECT_EQ(Chart->Number("Data.DaysPerLine"), 2.5);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_NE(data->GetFragment().Members().find("\"Data.DaysPerLine\":2.5,"), std::string::npos);
    EXPECT_EQ(Dialog->FindNode("Data")->text(0), "Data");
}

TEST_F(SettingsFramesTest, CanvasSizesStayWithinTheirLimitsAndKeepTheirRatio) {
    ChooseRecording();
    Open();
    Show("Canvas");
    auto* canvas = Frame<TCanvasSettingsFrm>("Canvas");
    auto* widthEdit = Control<TSpinBox>(canvas, "WidthEdit");
    // Keys beyond the limit are refused while typing; a pasted size beyond it is put back on Enter.
    EditOf(widthEdit)->setText("20000");
    QTest::keyClick(widthEdit, Qt::Key_Return);
    EXPECT_EQ(EditOf(widthEdit)->text(), "600");
    Enter(widthEdit, "20000");
    EXPECT_EQ(widthEdit->value(), 2000);
    Enter(widthEdit, "600");
    EXPECT_EQ(Chart->Integer("Canvas.Width"), 600);
    // Escape drops a typed but unentered digit and gives back 600.
    QTest::keyClicks(EditOf(widthEdit), "1");
    QTest::keyClick(widthEdit, Qt::Key_Escape);
    EXPECT_EQ(EditOf(widthEdit)->text(), "600");

    // With the link on, width and height keep their ratio: halving the width from 600 to 300
    // halves the height to 250. Both values reach the chart's settings and its bitmap.
    Control<QCheckBox>(canvas, "LinkCheckBox")->setChecked(true);
    Enter(widthEdit, "300");
    EXPECT_EQ(Control<TSpinBox>(canvas, "HeightEdit")->value(), 250);
    EXPECT_EQ(Chart->Integer("Canvas.Width"), 300);
    EXPECT_EQ(Chart->Integer("Canvas.Height"), 250);
    EXPECT_EQ(Chart->Bitmap.GetWidth(), 300);
    EXPECT_EQ(Chart->Bitmap.GetHeight(), 250);
}

// A focus-out alone commits 3 to the spin box but previews nothing, so the chart keeps line width
// 1 until Apply.
TEST_F(SettingsFramesTest, ATypedValueLeftWithoutEnterIsKeptButNotPreviewed) {
    ChooseRecording();
    Open();
    Show("Lines");
    auto* lines = Frame<TLineSettingsFrm>("Lines");
    auto* axisWidthUpDown = Control<TSpinBox>(lines, "AxisWidthUpDown");
    QLineEdit* edit = EditOf(axisWidthUpDown);
    edit->selectAll();
    QTest::keyClicks(edit, "3");
    Leave(axisWidthUpDown);
    EXPECT_EQ(axisWidthUpDown->value(), 3);
    EXPECT_EQ(Chart->Integer("Axes.LineWidth"), 1);
    Dialog->ApplyButton()->click();
    EXPECT_EQ(Chart->Integer("Axes.LineWidth"), 3);
}

TEST_F(SettingsFramesTest, TheFrameLineIsNeverWiderThanTheAxes) {
    ChooseRecording();
    Open();
    auto* lines = Frame<TLineSettingsFrm>("Lines");
    auto* axisWidthUpDown = Control<TSpinBox>(lines, "AxisWidthUpDown");
    // Lowering the axis width to 2 pulls the frame width of 4 down to 2 and previews both. stepBy
    // previews as well, as a spin arrow would.
    Enter(axisWidthUpDown, "5");
    Control<TSpinBox>(lines, "FrameWidthUpDown")->setValue(4);
    Enter(axisWidthUpDown, "2");
    EXPECT_EQ(Control<TSpinBox>(lines, "FrameWidthUpDown")->value(), 2);
    EXPECT_EQ(Chart->Integer("Axes.LineWidth"), 2);
    EXPECT_EQ(Chart->Integer("Axes.FrameWidth"), 2);
    axisWidthUpDown->stepBy(1);
    EXPECT_EQ(Chart->Integer("Axes.LineWidth"), 3);
}

// A font name the system lacks is added as the box's first item and chosen, so the fragment keeps
// it with its quotes.
TEST_F(SettingsFramesTest, AFontTheSystemLacksIsShownFirstAndKept) {
    Chart->MergeSettings(R"({"AxisLabel":{"FontName":"Nowhere \"Sans\""}})");
    Open();
    auto* labels = Frame<TLabelSettingsFrm>("Labels");
    EXPECT_EQ(Control<TFontNameBox>(labels, "FontNameBox")->itemText(0), "Nowhere \"Sans\"");
    EXPECT_EQ(Control<TFontNameBox>(labels, "FontNameBox")->currentIndex(), 0);
    EXPECT_EQ(Fragment("Labels").Get("AxisLabel.FontName").AsString(), "Nowhere \"Sans\"");
}

TEST_F(SettingsFramesTest, TitlesArePreviewedWithEnterAsEscapedStrings) {
    ChooseRecording();
    Open();
    auto* labels = Frame<TLabelSettingsFrm>("Labels");
    // The title holds quotes and a backslash and comes back unchanged, so the preview must carry
    // it as an escaped JSON string.
    Control<QLineEdit>(labels, "topTitleEdit")->setText("\"Top\" \\ title");
    QTest::keyClick(Control<QLineEdit>(labels, "topTitleEdit"), Qt::Key_Return);
    EXPECT_EQ(Chart->Text("Axes.Top.Label"), "\"Top\" \\ title");
    // Enter belongs to the field: it does not press OK.
    EXPECT_TRUE(Dialog->isVisible());
    // With only left and bottom shown, the top label is written as empty, while left keeps "Date".
    labels->ShowTitles({"left", "bottom"});
    EXPECT_EQ(Fragment("Labels").Get("Axes.Top.Label").AsString(), "");
    EXPECT_EQ(Fragment("Labels").Get("Axes.Left.Label").AsString(), "Date");
}

TEST_F(SettingsFramesTest, AxisSectionsWriteTheirObjectAndPreviewTheAnglePartly) {
    Chart->MergeSettings(R"({"AxisLeft":{"DataFormat":"D.M.","TextAngle":30}})");
    ChooseRecording();
    Open();
    auto* left = Frame<TAxisSettingsFrm>("Left");
    // Each axis frame is named after the object it writes, so its fragment is one AxisLeft object
    // with unset limits as null. A stored format not in the list comes first and is chosen.
    EXPECT_EQ(left->objectName(), "AxisLeft");
    EXPECT_EQ(Control<QComboBox>(left, "FormatBox")->itemText(0), "D.M.");
    EXPECT_EQ(Control<QComboBox>(left, "FormatBox")->currentIndex(), 0);
    EXPECT_EQ(Control<QSlider>(left, "AngleSlider")->value(), 30);
    EXPECT_EQ(left->GetFragment().Object(),
              R"({"AxisLeft":{"TextAngle":30,"DataFormat":"D.M.","Visible":true,"Min":null,"Max":null,)"
              R"("Start":null,"Step":null,"Markers":[]}})");

    // The slider previews the angle at once and starts the chart's completion timer; with
    // TManualTimer the test fires it by hand, and it is inactive afterwards.
    Control<QSlider>(left, "AngleSlider")->setValue(45);
    EXPECT_EQ(Chart->Integer("AxisLeft.TextAngle"), 45);
    auto& timer = dynamic_cast<TManualTimer&>(*Chart->CompletionTimer);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_TRUE(timer.Fire());
    EXPECT_FALSE(timer.IsActive());

    Control<QCheckBox>(left, "VisibleCheck")->click();
    EXPECT_FALSE(Chart->Boolean("AxisLeft.Visible"));
}

TEST_F(SettingsFramesTest, TimeAxesWriteStartsAsDayFractionsAndStepsInTheirUnit) {
    Open();
    auto* bottom = Frame<TAxisSettingsFrm>("Bottom");
    auto* markerList = Control<QTreeWidget>(bottom, "MarkerList");
    // A start of 06:00 is written as 0.25 of a day. The steps come out as 2h, 30m and 90s, each in
    // the unit these cases show: 1:30 is not whole minutes, so it is given in seconds.
    Control<QTimeEdit>(bottom, "StartTime")->setTime(QTime(6, 0));
    const std::pair<QTime, const char*> steps[] = {
        {QTime(2, 0), "2h"}, {QTime(0, 30), "30m"}, {QTime(0, 1, 30), "90s"}};
    for (const auto& [time, text] : steps) {
        Control<QTimeEdit>(bottom, "StepTime")->setTime(time);
        TSettingsHandle fragment(bottom->GetFragment().Object());
        EXPECT_EQ(fragment.Get("AxisBottom.Step").AsString(), text);
        EXPECT_EQ(fragment.Get("AxisBottom.Start").AsDouble(), 0.25);
        EXPECT_TRUE(fragment.IsNull("AxisBottom.Min"));
    }
    // Markers stay sorted by position.
    bottom->InsertMarker(7200);
    bottom->InsertMarker(3600);
    bottom->InsertMarker(5400);
    EXPECT_EQ(bottom->Markers(), (std::vector<double>{3600, 5400, 7200}));
    EXPECT_EQ(markerList->topLevelItem(1)->text(1), "01:30:00");
    TSettingsHandle fragment(bottom->GetFragment().Object());
    EXPECT_EQ(fragment.Get("AxisBottom.Markers").AsString(),
              R"([{"Position":3600},{"Position":5400},{"Position":7200}])");
    // Deleting the current row removes the marker at 3600.
    markerList->setCurrentItem(markerList->topLevelItem(0));
    Control<QPushButton>(bottom, "DeleteBtn")->click();
    EXPECT_EQ(bottom->Markers(), (std::vector<double>{5400, 7200}));
}

TEST_F(SettingsFramesTest, LegendWidthInPercentShowsItsPixels) {
    Chart->MergeSettings(R"({"Legend":{"Width":"20%"}})");
    ChooseRecording();
    Open();
    auto* legend = Frame<TLegendSettingsFrm>("Legend");
    auto* pixelsUpDown = Control<TSpinBox>(legend, "PixelsUpDown");
    // On the 600-pixel canvas, 20% shows 120 pixels, and the pixel box's maximum is the canvas
    // width, so a width of 400 lowers it to 400.
    EXPECT_EQ(pixelsUpDown->value(), 120);
    EXPECT_EQ(pixelsUpDown->maximum(), 600);
    Enter(Control<TSpinBox>(legend, "PercentUpDown"), "25");
    EXPECT_EQ(Chart->Text("Legend.Width"), "25%");
    Control<TSpinBox>(Frame<TCanvasSettingsFrm>("Canvas"), "WidthEdit")->setValue(400);
    EXPECT_EQ(pixelsUpDown->maximum(), 400);
}

// Legend widths are text, which the settings ranges do not check: a huge one overflowed the conversion to
// the spin boxes' integers.
TEST_F(SettingsFramesTest, AHugeLegendWidthShowsAsTheSpinBoxesLimits) {
    // A width of 1 followed by 300 zeros, in percent, is far beyond int; both spin boxes show
    // their maximum instead.
    Chart->MergeSettings(R"({"Legend":{"Width":"1)" + std::string(300, '0') + R"(%"}})");
    ChooseRecording();
    Open();
    auto* legend = Frame<TLegendSettingsFrm>("Legend");
    auto* pixels = Control<TSpinBox>(legend, "PixelsUpDown");
    auto* percent = Control<TSpinBox>(legend, "PercentUpDown");
    EXPECT_EQ(pixels->value(), pixels->maximum());
    EXPECT_EQ(percent->value(), percent->maximum());
}

TEST_F(SettingsFramesTest, AnOpacitySliderFollowsItsEditAndShowsWhileEitherHasTheFocus) {
    Open();
    Show("Overlays");
    // Focus changes need an active window, so the test waits for the dialog to be active before
    // moving the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    auto* overlays = Frame<TOverlaySettingsFrm>("Overlays");
    auto* check = Control<QCheckBox>(overlays, "DayGridCheck");
    auto* opacity = Control<TSpinBox>(overlays, "DayGridOpacity");
    auto* slider = Control<QSlider>(overlays, "DayGridSlider");
    check->click();
    // The slider shows only while the opacity box or the slider has the focus. The two follow each
    // other both ways, and the fragment keeps the last value, 40.
    EXPECT_FALSE(slider->isVisible());
    opacity->setFocus();
    EXPECT_TRUE(slider->isVisible());
    Enter(opacity, "70");
    EXPECT_EQ(slider->value(), 70);
    slider->setValue(40);
    EXPECT_EQ(opacity->value(), 40);
    check->setFocus();
    EXPECT_FALSE(slider->isVisible());
    EXPECT_NE(Dialog->FindFrame("Overlays")->GetFragment().Members().find("\"Overlay.DayGridOpacity\":40,"),
              std::string::npos);
}

TEST_F(SettingsFramesTest, AStoredPaletteMissingFromTheListIsAddedAndChosen) {
    // The stored palette is missing from the built-in list, so it is appended after the list and
    // chosen.
    Chart->MergeSettings("{\"Palette\":\"" + TPalette(4).ToText() + "\"}");
    Open();
    auto* palettes = Frame<TPaletteSettingsFrm>("Palette");
    auto* paletteBox = Control<QListWidget>(palettes, "PaletteBox");
    ASSERT_EQ(paletteBox->count(), PaletteList().Count() + 1);
    EXPECT_EQ(paletteBox->currentRow(), PaletteList().Count());
    EXPECT_EQ(Fragment("Palette").Get("Palette").AsString(), TPalette(4).ToText());
    // Deleting until the button is disabled leaves one palette, so the list is never emptied.
    while (Control<QPushButton>(palettes, "DeleteBtn")->isEnabled()) {
        Control<QPushButton>(palettes, "DeleteBtn")->click();
    }
    EXPECT_EQ(paletteBox->count(), 1);
}

// A frame knows no dialog: it asks for previews and reports changes by signals, and asks for none before
// it is filled.
TEST_F(SettingsFramesTest, AFrameOnItsOwnSpeaksThroughSignals) {
    // A frame built alone, with no dialog, has only its signals to speak through.
    TCanvasSettingsFrm canvas;
    std::vector<std::string> previews;
    int changes = 0;
    QObject::connect(&canvas, &TSettingsFrame::PreviewRequested,
                     [&previews](const std::string& json) { previews.push_back(json); });
    QObject::connect(&canvas, &TSettingsFrame::SectionChanged, [&changes, &canvas](TSettingsFrame* frame) {
        EXPECT_EQ(frame, &canvas);
        ++changes;
    });
    auto* width = Control<TSpinBox>(&canvas, "WidthEdit");
    canvas.show();
    Enter(width, "640");
    // Before Loaded is set, the edit still counts as a change but sends no preview; afterwards,
    // the preview carries only Canvas.Width.
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(changes, 1);
    canvas.Loaded = true;
    Enter(width, "700");
    EXPECT_EQ(previews, std::vector<std::string>{"{\"Canvas.Width\":700}"});
    EXPECT_EQ(changes, 2);
}

} // namespace
