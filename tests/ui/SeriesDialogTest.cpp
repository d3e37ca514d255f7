/*
 * Exercises the settings dialogs of series charts. It covers the statistical chart's series, axes,
 * grouping, log and legend sections, the time budget's intervals, the cosinor's period, and the
 * main window commands that create each chart. SeriesDialogTest starts from a Date chart and opens
 * its dialog only when a test asks. Written reads what the series overview would write, so
 * settings can be checked before OK. The time budget and cosinor tests build their own chart and
 * dialog. The command test drives the real main window and answers each modal dialog from a queued
 * single shot.
 */
#include "ui/MainWindow.h"

#include "charts/ChrCosinor.h"
#include "charts/ChrTimeBudget.h"
#include "support/TempFolder.h"
#include "ui/SeriesDialogSupport.h"
#include "ui/dialogs/DlgCosinorSettings.h"
#include "ui/dialogs/DlgTimeBudgetSettings.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmIntervalSettings.h"
#include "ui/frames/FrmLabelSettings.h"
#include "ui/frames/FrmLog.h"
#include "ui/frames/FrmStatLegendSettings.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SeriesDialogTest : public SeriesDialogFixture {
protected:
    // Only the Date chart is made here; tests open the dialog themselves, or replace the chart
    // through Open.
    SeriesDialogTest() { NewChart("Date"); }
    // Adds a series with the recording against the left (0) or right (1) axis.
    TDataSeriesFrm* AddSeries(int axis = 0) {
        // The recording is given first, then the axis: index 0 is the left axis and 1 the right.
        TDataSeriesFrm* series = SeriesDialogFixture::AddSeries();
        Choose(Control<QComboBox>(series, "YAxisBox"), axis);
        return series;
    }
    // The series overview's fragment as settings, read without pressing OK or Apply.
    TSettingsHandle Written() const { return TSettingsHandle(Overview()->GetFragment().Object()); }
    // The names of the series nodes under Data series, which are numbered from 1.
    QStringList SeriesNodes() const {
        QStringList names;
        QTreeWidgetItem* root = Dialog->FindNode("Data series");
        for (int i = 0; i < root->childCount(); ++i) {
            names << root->child(i)->text(0);
        }
        return names;
    }
};

TEST_F(SeriesDialogTest, ANewDateSeriesWritesItsEntry) {
    OpenDialog();
    EXPECT_EQ(Dialog->windowTitle(), "Statistical chart settings");
    EXPECT_EQ(Dialog->FindNode("Data series")->text(0), "Data series*")
        << "a dialog without series is invalid";
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    AddSeries();
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
    TSettingsHandle written = Written();
    ASSERT_EQ(written.CountOf("Data.Series"), 1);
    // The whole entry is compared as text, so its key order is fixed. It holds -1 for the dates
    // and color, a line of width 2, and the generated description and analysis for a mean with
    // alpha 0.05.
    EXPECT_EQ(
        written.Get("Data.Series.0").AsString(),
        "{\"StartDate\":-1,\"EndDate\":-1,\"UTCDelta\":0,\"Description\":\"fox.adf, X, mean \u00b1 alpha "
        "0.05\",\"Analysis\":\"mean,alpha,0.05\",\"Dataset\":" +
            std::to_string(Recording.Identity()) +
            ",\"Channel\":0,\"Color\":-1,\"Display\":\"line\",\"LineWidth\":2,\"DotShape\":0,\"DotSize\":0,"
            "\"Axis\":0}");
    // The visible range follows the dataset, and so does the automatic bottom axis.
    EXPECT_EQ(written.Get("Data.Dates.StartDate").AsInteger(),
              static_cast<int>(std::floor(Recording.Dataset->FirstTime) - SettingsDayBase));
    // The bottom axis minimum shows the recording's first day and stays automatic.
    auto* bottom = qobject_cast<TAxisSettingsFrm*>(Dialog->FindFrame("Bottom"));
    EXPECT_EQ(Control<QDateEdit>(bottom, "MinDate")->date(), QDate(2011, 5, 3));
    EXPECT_TRUE(Control<QRadioButton>(bottom, "MinAutoRadio")->isChecked());
    Dialog->ApplyButton()->click();
    // Apply leaves the chart drawable and sends exactly one report, an empty one.
    EXPECT_TRUE(Chart->CanDraw());
    EXPECT_EQ(Receiver.Reports, QStringList{""});
}

TEST_F(SeriesDialogTest, SeriesAreDeletedAndMovedOnlyWithASelection) {
    OpenDialog();
    TDataSeriesOverviewFrm* overview = Overview();
    auto* downBtn = Control<QPushButton>(overview, "DownBtn");
    auto* upBtn = Control<QPushButton>(overview, "UpBtn");
    // Three series are added, then the first is set to Count and the third to Median, with the
    // default mean in between.
    for (int i = 0; i < 3; ++i) {
        AddSeries();
    }
    Control<QComboBox>(Dialog->GetSeries(0), "AnalysisBox")->setCurrentText("Count");
    Control<QComboBox>(Dialog->GetSeries(2), "AnalysisBox")->setCurrentText("Median");
    // With no row selected, the buttons are disabled and deleting index -1 fails, leaving all
    // three series.
    Control<QTreeWidget>(overview, "SeriesListView")->clearSelection();
    EXPECT_FALSE(Control<QPushButton>(overview, "DeleteBtn")->isEnabled());
    EXPECT_FALSE(upBtn->isEnabled());
    EXPECT_FALSE(downBtn->isEnabled());
    EXPECT_FALSE(Dialog->DeleteSeries(-1));
    EXPECT_EQ(Dialog->SeriesCount(), 3);

    // The last row can move up but not down.
    overview->SelectRow(2);
    EXPECT_TRUE(upBtn->isEnabled());
    EXPECT_FALSE(downBtn->isEnabled());
    upBtn->click();
    // The moved series stays selected, now at row 1, and the written order swaps mean and Median.
    EXPECT_EQ(overview->SelectedRow(), 1);
    TSettingsHandle written = Written();
    EXPECT_EQ(written.Get("Data.Series.0.Analysis").AsString(), "count");
    EXPECT_EQ(written.Get("Data.Series.1.Analysis").AsString(), "median,alpha,0.05");
    EXPECT_EQ(written.Get("Data.Series.2.Analysis").AsString(), "mean,alpha,0.05");
    // Down moves the same selected Median back to the end.
    downBtn->click();
    EXPECT_EQ(Written().Get("Data.Series.2.Analysis").AsString(), "median,alpha,0.05");

    overview->SelectRow(1);
    // Deleting the middle series renumbers the rest. The nodes read 1 and 2, the former third
    // series takes index 1 and node 2, and its settings move to Series.1.
    Control<QPushButton>(overview, "DeleteBtn")->click();
    EXPECT_EQ(SeriesNodes(), (QStringList{"1", "2"}));
    EXPECT_EQ(Dialog->GetSeries(1)->SeriesIndex(), 1);
    EXPECT_EQ(Dialog->FindFrame("2"), Dialog->GetSeries(1));
    EXPECT_EQ(Written().Get("Data.Series.1.Analysis").AsString(), "median,alpha,0.05");
}

TEST_F(SeriesDialogTest, ValueAxisSectionsFollowTheSeries) {
    OpenDialog();
    // Lists the names of the nodes under Axes.
    const auto axes = [this] {
        QStringList names;
        QTreeWidgetItem* node = Dialog->FindNode("Axes");
        for (int i = 0; i < node->childCount(); ++i) {
            names << node->child(i)->text(0);
        }
        return names;
    };
    EXPECT_EQ(axes(), QStringList{"Bottom"});
    // A right-axis series adds Right and a left-axis series adds Left. Deleting the first series,
    // the only one on the right, removes Right.
    AddSeries(1);
    EXPECT_EQ(axes(), (QStringList{"Bottom", "Right"}));
    AddSeries(0);
    EXPECT_EQ(axes(), (QStringList{"Bottom", "Left", "Right"}));
    Dialog->DeleteSeries(0);
    EXPECT_EQ(axes(), (QStringList{"Bottom", "Left"}));
    // The remaining Left section writes its own AxisLeft settings.
    EXPECT_TRUE(
        TSettingsHandle(Dialog->FindFrame("Left")->GetFragment().Object()).Exists("AxisLeft.Visible"));
}

TEST_F(SeriesDialogTest, GroupingMinutesAreWholeFrom1To1440) {
    // The minutes picker is checked on a chart by time of day, so the chart is replaced before the
    // dialog opens.
    Open("Time");
    AddSeries();
    QComboBox* minutes = Control<QComboBox>(Overview(), "MinutesPicker");
    EXPECT_TRUE(minutes->isVisibleTo(Overview()));
    // The field takes digits only, so a fraction cannot be typed.
    QTest::keyClicks(minutes->lineEdit(), "7.5");
    EXPECT_FALSE(minutes->currentText().contains('.'));
    struct TCase {
        const char* Typed;
        const char* Kept;
    };
    // On editing finished, 2000 is cut to 1440, 0 and an empty field fall back to 60, and 45
    // stays.
    for (const TCase& c : {TCase{"2000", "1440"}, TCase{"0", "60"}, TCase{"", "60"}, TCase{"45", "45"}}) {
        minutes->setCurrentText(c.Typed);
        emit minutes->lineEdit()->editingFinished();
        EXPECT_EQ(minutes->currentText(), c.Kept) << c.Typed;
    }
    // Without editing finished, 1441 is not corrected, and only the validity check rejects it.
    minutes->setCurrentText("1441");
    Dialog->UpdateValidity();
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    EXPECT_EQ(Written().Get("Data.Grouping.Type").AsString(), "Time");
}

TEST_F(SeriesDialogTest, TheLogFollowsEveryChangeAndIsCopiedAndSaved) {
    OpenDialog();
    AddSeries();
    TLogFrm* log = Section<TLogFrm>(*Dialog, "Log");
    auto* sections = Control<QComboBox>(log, "SectionBox");
    auto* view = Control<QTreeWidget>(log, "LogView");
    auto* copy = Control<QPushButton>(log, "CopyBtn");
    auto* save = Control<QPushButton>(log, "SaveBtn");
    // The section list stays empty until Apply computes the chart and fills its log.
    EXPECT_EQ(sections->count(), 0);
    Dialog->ApplyButton()->click();
    ASSERT_GE(sections->count(), 1);
    const std::string name = sections->itemText(0).toStdString();
    Choose(sections, 0);
    const std::vector<std::string>& rows = Chart->Log.SectionRows(name);
    ASSERT_GE(rows.size(), 2u);
    // The first row of a section is its header, so the view holds one item fewer than the section
    // has rows.
    EXPECT_EQ(view->topLevelItemCount(), static_cast<int>(rows.size()) - 1);
    // The header aligns the first column left and the second column right.
    EXPECT_EQ(view->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(view->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    copy->click();
    // Copy puts the whole chosen section on the scripted clipboard.
    EXPECT_EQ(Dialogs.Clipboard, Chart->Log.SectionText(name));

    const TTempFolder folder;
    const std::string path = folder.File("log.txt");
    Dialogs.SaveFileNames.push_back(path);
    save->click();
    const std::string saved = ReadTextFile(path);
    EXPECT_EQ(saved, Chart->Log.SectionText(name));
    // Saved lines end in CR LF, shown by the first row followed by those two characters.
    EXPECT_EQ(saved.substr(0, rows[0].size() + 2), rows[0] + "\r\n");
    // The save request asked for txt as its default extension.
    EXPECT_EQ(Dialogs.FileRequests.back().DefaultExtension, "txt");

    // A file that cannot be written is reported.
    Dialogs.SaveFileNames.push_back(folder.File("missing/log.txt"));
    save->click();
    // The message names the path and gives the system's error text.
    EXPECT_EQ(Dialogs.LastMessage(),
              "Could not save " + folder.File("missing/log.txt") + ": No such file or directory.");

    // A preview that leaves the chart without its series clears the log: the list follows, and the
    // section that was shown is simply empty.
    Dialog->PreviewFragment("{\"Data.Series\":[]}");
    EXPECT_EQ(sections->count(), 0);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // With no section shown, Copy leaves the clipboard as it was.
    Dialogs.Clipboard = "kept";
    copy->click();
    EXPECT_EQ(Dialogs.Clipboard, "kept");
}

TEST_F(SeriesDialogTest, ReopeningShowsTheStoredSeries) {
    OpenDialog();
    // The series goes on the right axis, with Median, standard deviation error bars and a factor
    // of 1.960.
    TDataSeriesFrm* series = AddSeries(1);
    Control<QComboBox>(series, "AnalysisBox")->setCurrentText("Median");
    Control<QComboBox>(series, "ErrorBarsBox")->setCurrentText("Std. deviation");
    Control<QComboBox>(series, "FactorBox")->setCurrentText("1.960");
    Dialog->OKButton()->click();
    // A fresh dialog over the same chart must rebuild the series from the stored settings.
    Dialog.reset();
    OpenDialog();
    ASSERT_EQ(Dialog->SeriesCount(), 1);
    // Filling the frames again, as after importing a template, must not add the series a second time.
    Dialog->ReloadFrames();
    ASSERT_EQ(Dialog->SeriesCount(), 1);
    TDataSeriesFrm* reopened = Dialog->GetSeries(0);
    EXPECT_EQ(Control<QComboBox>(reopened, "DatasetBox")->currentText(), "fox.adf");
    EXPECT_EQ(Control<QComboBox>(reopened, "AnalysisBox")->currentText(), "Median");
    EXPECT_EQ(Control<QComboBox>(reopened, "FactorBox")->currentText(), "1.960");
    // YAxisBox index 1 is the right axis, and its section is back in the tree.
    EXPECT_EQ(Control<QComboBox>(reopened, "YAxisBox")->currentIndex(), 1);
    EXPECT_TRUE(reopened->CustomDescription().empty());
    EXPECT_TRUE(Dialog->FindNode("Right"));
    auto* overviewList = Control<QTreeWidget>(Overview(), "SeriesListView");
    // The overview's fourth column shows the generated analysis text.
    EXPECT_EQ(overviewList->topLevelItem(0)->text(3), "median \u00b1 1.960 stddev");
    // A description typed in the legend section is kept as the series' own.
    TStatLegendSettingsFrm* legend = Section<TStatLegendSettingsFrm>(*Dialog, "Legend");
    auto* descriptions = Control<QTreeWidget>(legend, "SeriesListView");
    // Editing column 1 of the legend's list writes that text as the series description.
    descriptions->topLevelItem(0)->setText(1, "Fox by day");
    EXPECT_EQ(Written().Get("Data.Series.0.Description").AsString(), "Fox by day");
    descriptions->setCurrentItem(descriptions->topLevelItem(0));
    // Reset, with the row selected, restores the generated description.
    Control<QPushButton>(legend, "ResetBtn")->click();
    EXPECT_EQ(Written().Get("Data.Series.0.Description").AsString(), "fox.adf, X, median \u00b1 1.960 SD");
}

TEST_F(SeriesDialogTest, ValueAxesTakeNumbersAndCancelledMarkersGo) {
    OpenDialog();
    AddSeries();
    auto* left = qobject_cast<TAxisSettingsFrm*>(Dialog->FindFrame("Left"));
    ASSERT_NE(left, nullptr);
    // The value axis offers number formats; entry 1 reads fff.
    EXPECT_EQ(Control<QComboBox>(left, "FormatBox")->itemText(1), "fff");
    Control<QRadioButton>(left, "MaxCustomRadio")->setChecked(true);
    // 0,5 is written as 0.5, so a comma is taken here as the decimal separator.
    Control<QLineEdit>(left, "MaxEdit")->setText("0,5");
    Control<QRadioButton>(left, "StepCustomRadio")->setChecked(true);
    // A step that is not a number is written as null.
    Control<QLineEdit>(left, "StepEdit")->setText("step");
    EXPECT_EQ(
        left->GetFragment().Members(),
        R"("AxisLeft":{"TextAngle":0,"DataFormat":"f","Visible":false,"Min":null,"Max":0.5,"Start":null,)"
        R"("Step":null,"Markers":[]})");
    EXPECT_TRUE(Control<QRadioButton>(left, "StepAutoRadio")->isChecked())
        << "a step that is no number is automatic again";

    // A marker added and left with Escape is removed.
    Dialog->ShowFrame(left);
    // With the frame shown, a marker at 2 is inserted, then Add creates a new marker with the
    // PosEdit editor open.
    left->InsertMarker(2);
    Control<QPushButton>(left, "AddBtn")->click();
    auto* editor = Control<QTreeWidget>(left, "MarkerList")->findChild<QLineEdit*>("PosEdit");
    ASSERT_NE(editor, nullptr);
    // Escape abandons the new marker. Processing events lets its removal happen before the check,
    // which finds only the marker at 2.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(left->Markers(), std::vector<double>{2});
}

class TimeBudgetDialogTest : public ::testing::Test {
protected:
    // The chart adopts the recording and gets its image before any dialog opens.
    TimeBudgetDialogTest() {
        Recording.Adopt(Chart);
        Chart.AttachImage(&Image);
    }
    // The dialog is released before the chart it was built over.
    ~TimeBudgetDialogTest() override { Dialog.reset(); }
    void Open() {
        Dialog = std::make_unique<TTimeBudgetSettingsDialog>(Chart, AppSettings);
        Dialog->show();
        Intervals = Section<TIntervalSettingsFrm>(*Dialog, "Intervals");
    }
    TDataSeriesFrm* AddSeries() {
        TDataSeriesFrm* series = Dialog->AddSeries();
        Choose(Control<QComboBox>(series, "DatasetBox"), 0);
        Control<QLineEdit>(series, "TBLongEdit")->setText("9.5");
        Control<QLineEdit>(series, "TBLatEdit")->setText("51.3");
        return series;
    }
    // Answers the interval editor once it is open: a time of day, or Cancel.
    static void WhenEditorOpens(std::function<void(QDialog&)> steps) {
        // The same zero-delay pattern as the other dialog tests: the steps run once the interval
        // editor is the active modal widget.
        QTimer::singleShot(0, [steps = std::move(steps)] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            steps(*editor);
        });
    }
    // The interval section's fragment as settings, read before OK.
    TSettingsHandle Written() const { return TSettingsHandle(Intervals->GetFragment().Object()); }

    TAppEnvironment Environment;
    TScopedScriptedDialogs Dialogs;
    TTestDataset Recording{EncodeDate(2011, 5, 3), 6, 300,
                           [](int day, int second) { return day + second / 3600; }};
    TOffscreenImage Image;
    TTimeBudgetChart Chart;
    TSettings AppSettings;
    TReportReceiver Receiver;
    std::unique_ptr<TTimeBudgetSettingsDialog> Dialog;
    TIntervalSettingsFrm* Intervals = nullptr;
};

TEST_F(TimeBudgetDialogTest, ATimeOfDayIsStoredAsDigitsAndReopensAsOne) {
    Open();
    // The section starts with Day and Night; base 1, time of day, starts with no day intervals.
    EXPECT_EQ(Intervals->IntervalNames(), (QStringList{"Day", "Night"}));
    Choose(Control<QComboBox>(Intervals, "IntervalBaseBox"), 1);
    EXPECT_TRUE(Intervals->DayIntervals().empty());
    // Evening at 18:00 is added before Morning at 6:00.
    for (const QTime start : {QTime(18, 0), QTime(6, 0)}) {
        WhenEditorOpens([start](QDialog& editor) {
            editor.findChild<QLineEdit*>("NameEdit")->setText(start.hour() == 6 ? "Morning" : "Evening");
            editor.findChild<QTimeEdit*>("PosBox")->setTime(start);
            editor.accept();
        });
        Control<QPushButton>(Intervals, "AddBtn")->click();
    }
    // The intervals are stored sorted by time, as seconds of the day in digit strings: 6 h is
    // 21600 and 18 h is 64800.
    EXPECT_EQ(Written().Get("Data.Intervals").AsString(),
              R"([{"Name":"Morning","Position":"21600"},{"Name":"Evening","Position":"64800"}])");
    // A new interval whose editor is cancelled is gone again.
    WhenEditorOpens([](QDialog& editor) { editor.reject(); });
    // A cancelled editor adds nothing, so two intervals remain.
    Control<QPushButton>(Intervals, "AddBtn")->click();
    EXPECT_EQ(Intervals->DayIntervals().size(), 2u);

    AddSeries();
    // The first interval is used as day and the second as night.
    Control<QComboBox>(Intervals, "DayIntervalBox")->setCurrentIndex(0);
    Control<QComboBox>(Intervals, "NightIntervalBox")->setCurrentIndex(1);
    Dialog->OKButton()->click();
    EXPECT_EQ(Chart.Text("Data.Intervals.0.Position"), "21600");
    EXPECT_EQ(Dialogs.LastMessage(), "") << "the chart takes the intervals";
    Dialog.reset();
    Open();
    EXPECT_EQ(Control<QComboBox>(Intervals, "IntervalBaseBox")->currentText(), "Time of day");
    // The reopened list shows the stored 21600 as 06:00:00.
    EXPECT_EQ(Control<QTreeWidget>(Intervals, "IntervalListView")->topLevelItem(0)->text(1), "06:00:00");
    EXPECT_EQ(Control<QComboBox>(Dialog->GetSeries(0), "TBIntervalBox")->count(), 3);
}

TEST_F(TimeBudgetDialogTest, SeriesFollowTheIntervalsAndNamesAreUnique) {
    Open();
    TDataSeriesFrm* series = AddSeries();
    auto* per = Control<QComboBox>(series, "TBIntervalBox");
    // Analysis 2 with interval 2 is written as nump,2.
    Choose(Control<QComboBox>(series, "TBAnalysisBox"), 2);
    Choose(per, 2);
    EXPECT_NE(Section<TDataSeriesOverviewFrm>(*Dialog, "Data series")
                  ->GetFragment()
                  .Object()
                  .find("\"Analysis\":\"nump,2\""),
              std::string::npos);
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());

    // Renaming the chosen interval keeps it chosen.
    Intervals->CommitInterval(1, "Dark", "S");
    EXPECT_EQ(per->currentText(), "Dark");
    // A sun interval moved to civil dawn goes before sunrise.
    Intervals->CommitInterval(1, "Dawn", "R+6d");
    // Intervals are listed by position, so the moved interval comes first and the series' choice
    // follows it.
    EXPECT_EQ(Intervals->IntervalNames(), (QStringList{"Dawn", "Day"}));
    EXPECT_EQ(per->currentText(), "Dawn");
    // Two intervals of one name make the section invalid.
    Intervals->CommitInterval(0, "Day", "R+6d");
    EXPECT_EQ(Dialog->FindNode("Intervals")->text(0), "Intervals*");
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    // Renaming back to a unique name makes the section valid again.
    Intervals->CommitInterval(0, "Dawn", "R+6d");
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
    // Deleting the chosen interval leaves "per" empty and the series invalid.
    Intervals->DeleteInterval(0);
    // With its interval gone, the series box has no current entry.
    EXPECT_EQ(per->currentIndex(), -1);
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());

    // The diurnality index needs the day/night pair.
    Choose(Control<QComboBox>(series, "TBAnalysisBox"), 6);
    // Unsetting the night interval makes the diurnality index invalid. Setting day and night, here
    // both to entry 0, makes it valid again.
    Control<QComboBox>(Intervals, "NightIntervalBox")->setCurrentIndex(-1);
    Dialog->UpdateValidity();
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    Control<QComboBox>(Intervals, "DayIntervalBox")->setCurrentIndex(0);
    Control<QComboBox>(Intervals, "NightIntervalBox")->setCurrentIndex(0);
    Dialog->UpdateValidity();
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
}

TEST(CosinorDialog, ThePeriodLengthIsValidated) {
    TAppEnvironment environment;
    TScopedScriptedDialogs dialogs;
    TTestDataset recording{EncodeDate(2011, 5, 3), 6, 300,
                           [](int day, int second) { return day + second / 3600; }};
    TOffscreenImage image;
    TCosinorChart chart;
    recording.Adopt(chart);
    chart.AttachImage(&image);
    TSettings appSettings;
    TReportReceiver receiver;
    TCosinorSettingsDialog dialog(chart, appSettings);
    dialog.show();
    // A cosinor dialog has a Radius section and no Left axis section, and its series hide the axis
    // choice.
    EXPECT_TRUE(dialog.FindNode("Radius"));
    EXPECT_FALSE(dialog.FindNode("Left"));
    TDataSeriesFrm* series = dialog.AddSeries();
    Choose(Control<QComboBox>(series, "DatasetBox"), 0);
    EXPECT_TRUE(Control<QComboBox>(series, "YAxisBox")->isHidden());
    QComboBox* period =
        Control<QComboBox>(Section<TDataSeriesOverviewFrm>(dialog, "Data series"), "PeriodLengthBox");
    // Each of 0h, -1d, 30m and x marks the Data series node and disables OK.
    for (const char* text : {"0h", "-1d", "30m", "x"}) {
        period->setCurrentText(text);
        EXPECT_EQ(dialog.FindNode("Data series")->text(0), "Data series*") << text;
        EXPECT_FALSE(dialog.OKButton()->isEnabled()) << text;
    }
    period->setCurrentText("12h");
    EXPECT_TRUE(dialog.OKButton()->isEnabled());
    dialog.OKButton()->click();
    // The period is stored as typed, as the grouping step, and the series analysis as cosinor.
    EXPECT_EQ(chart.Text("Data.Grouping.Step"), "12h");
    EXPECT_EQ(chart.Text("Data.Series.0.Analysis"), "cosinor");
    EXPECT_TRUE(chart.CanDraw());
}

class SeriesChartCommandTest : public ::testing::Test {
protected:
    // StartUp runs after every member, the recording included, has been constructed.
    SeriesChartCommandTest() { Window.StartUp({}); }

    TAppEnvironment Environment;
    TMainWindow Window;
    // Twelve days, registered in the main window's datasets so that each new chart can choose
    // them.
    TTestDataset Recording{EncodeDate(2011, 5, 3), 12, 300,
                           [](int day, int second) { return day + second / 3600; },
                           &Window.Form().Datasets()};
};

TEST_F(SeriesChartCommandTest, EachSeriesCommandMakesItsChart) {
    struct TCase {
        const char* Action;
        const char* Shortcut;
        const char* Grouping;
    };
    // For each command: its action name, its shortcut and, when the chart is statistical, the
    // expected grouping name.
    const TCase cases[] = {
        {"NewDateChartAction", "Ctrl+2", "Date"},       {"NewTimeChartAction", "Ctrl+3", "Time"},
        {"NewRhythmicChartAction", "Ctrl+4", "Rhythm"}, {"NewCosinorChartAction", "Ctrl+5", ""},
        {"NewTimeBudgetChartAction", "Ctrl+6", ""},     {"NewPeriodogramChartAction", "Ctrl+7", ""}};
    int count = 0;
    for (const TCase& c : cases) {
        QAction* action = Window.findChild<QAction*>(QString::fromLatin1(c.Action));
        ASSERT_TRUE(action->isEnabled());
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.Shortcut)));
        // Queued before trigger, because the action opens the dialog modally. The steps give a
        // series the first dataset, fill TBLongEdit and TBLatEdit, and press OK.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TSeriesChartSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            TDataSeriesFrm* series = dialog->AddSeries();
            Choose(Control<QComboBox>(series, "DatasetBox"), 0);
            Control<QLineEdit>(series, "TBLongEdit")->setText("9.5");
            Control<QLineEdit>(series, "TBLatEdit")->setText("51.3");
            dialog->OKButton()->click();
        });
        action->trigger();
        // Events still pending after the dialog closes are handled before the chart list is
        // counted.
        QCoreApplication::processEvents();
        // Each command adds one chart, and it is the last one in the list.
        ASSERT_EQ(Window.Form().ChartList().Count(), ++count) << c.Action;
        const TActivityChart& chart = Window.Form().ChartList()[count - 1];
        if (const auto* statistical = dynamic_cast<const TStatisticalChart*>(&chart)) {
            EXPECT_EQ(statistical->GroupingName(), c.Grouping);
        }
        EXPECT_TRUE(chart.CanDraw()) << c.Action;
        // A drawable chart with at least one log section shows that it was computed over the
        // recording.
        EXPECT_GT(chart.Log.SectionCount(), 0) << c.Action;
    }
}

} // namespace
