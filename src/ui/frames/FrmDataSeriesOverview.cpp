/*
 * Lists the series of a series chart and holds the settings they share: the grouping (a cosinor
 * period, time bins in minutes, or date steps) and the visible date range. The frame observes a
 * TSeriesList, rewriting one tree row when one entry changes and rebuilding the tree when all do.
 * Add, Delete, Up, Down and double-clicks only emit signals; the list itself is changed by whoever
 * receives them. GetFragment writes the grouping, the dates and the series array, and ReadSettings
 * reads the dates and grouping back. ShowGroupingControls must run after each change of
 * GroupingMode or SeriesType so that the visible rows match.
 */
#include "ui/frames/FrmDataSeriesOverview.h"

#include "app/DatasetListEntry.h"
#include "app/editing/SeriesList.h"
#include "charts/ChrActivity.h"
#include "data/ActivityData.h"
#include "data/Tools.h"
#include "ui/QtColor.h"
#include "ui/frames/FrameDates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QPushButton* Button(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

// A date step: a whole or fractional number not below 1 followed by one of the units.
bool ValidStep(const QString& text, const QString& units) {
    if (text.isEmpty() || !units.contains(text.back().toLower())) {
        return false;
    }
    const std::optional<double> number = ParseNumber(text.chopped(1).toStdString(), 1, NoBound);
    return number.has_value();
}

} // namespace

TDataSeriesOverviewFrm::TDataSeriesOverviewFrm(QWidget* parent) : TSettingsFrame(parent) {
    SeriesListView = new QTreeWidget;
    SeriesListView->setObjectName(QStringLiteral("SeriesListView"));
    SeriesListView->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Dataset"),
                                     QStringLiteral("Channel"), QStringLiteral("Analysis")});
    SeriesListView->setRootIsDecorated(false);
    // Column 0 holds only the series number, which is also painted in the series colour, so it is
    // kept narrow.
    SeriesListView->header()->resizeSection(0, 30);
    AddBtn = Button(QStringLiteral("Add"), QStringLiteral("AddBtn"));
    DeleteBtn = Button(QStringLiteral("Delete"), QStringLiteral("DeleteBtn"));
    UpBtn = Button(QStringLiteral("Up"), QStringLiteral("UpBtn"));
    DownBtn = Button(QStringLiteral("Down"), QStringLiteral("DownBtn"));
    PeriodLengthBox = new QComboBox;
    PeriodLengthBox->setObjectName(QStringLiteral("PeriodLengthBox"));
    PeriodLengthBox->setEditable(true);
    PeriodLengthBox->addItems(
        {QStringLiteral("24h"), QStringLiteral("7d"), QStringLiteral("28d"), QStringLiteral("1y")});
    // All date pickers start at FirstPickerDate and cannot go below it (see the loop further
    // down).
    PeriodStartDate = new QDateEdit(FirstPickerDate());
    PeriodStartDate->setObjectName(QStringLiteral("PeriodStartDate"));
    PeriodStartTime = new QTimeEdit(QTime(0, 0));
    PeriodStartTime->setObjectName(QStringLiteral("PeriodStartTime"));
    DaysPicker = new QComboBox;
    DaysPicker->setObjectName(QStringLiteral("DaysPicker"));
    DaysPicker->setEditable(true);
    MinutesPicker = new QComboBox;
    MinutesPicker->setObjectName(QStringLiteral("MinutesPicker"));
    MinutesPicker->setEditable(true);
    MinutesPicker->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                             QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("60"),
                             QStringLiteral("90"), QStringLiteral("120")});
    MinutesPicker->setCurrentText(QStringLiteral("60"));
    // Whole minutes only: a fraction would make bins the chart cannot use.
    MinutesPicker->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), MinutesPicker));
    GroupStartDate = new QDateEdit(FirstPickerDate());
    GroupStartDate->setObjectName(QStringLiteral("GroupStartDate"));
    GroupStartTime = new QTimeEdit(QTime(0, 0));
    GroupStartTime->setObjectName(QStringLiteral("GroupStartTime"));
    AutoRadio = new QRadioButton(QStringLiteral("Auto"));
    AutoRadio->setObjectName(QStringLiteral("AutoRadio"));
    AutoRadio->setChecked(true);
    FromRadio = new QRadioButton(QStringLiteral("From"));
    FromRadio->setObjectName(QStringLiteral("FromRadio"));
    FromDate = new QDateEdit(FirstPickerDate());
    FromDate->setObjectName(QStringLiteral("FromDate"));
    ToDate = new QDateEdit(QDate::currentDate());
    ToDate->setObjectName(QStringLiteral("ToDate"));
    for (QDateEdit* picker : {PeriodStartDate, GroupStartDate, FromDate, ToDate}) {
        picker->setMinimumDate(FirstPickerDate());
        picker->setCalendarPopup(true);
    }

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {AddBtn, DeleteBtn, UpBtn, DownBtn}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* list = new QHBoxLayout;
    list->addWidget(SeriesListView, 1);
    list->addLayout(buttons);
    auto* length = new QHBoxLayout;
    length->addWidget(DaysPicker);
    length->addWidget(MinutesPicker);
    MinutesLabel = new QLabel(QStringLiteral("minutes"));
    MinutesLabel->setObjectName(QStringLiteral("MinutesLabel"));
    length->addWidget(MinutesLabel);
    length->addStretch(1);
    auto* start = new QHBoxLayout;
    start->addWidget(GroupStartDate);
    start->addWidget(GroupStartTime);
    start->addStretch(1);
    auto* range = new QHBoxLayout;
    range->addWidget(AutoRadio);
    range->addWidget(FromRadio);
    range->addWidget(FromDate);
    range->addWidget(new QLabel(QStringLiteral("To")));
    range->addWidget(ToDate);
    range->addStretch(1);
    auto* period = new QHBoxLayout;
    period->addWidget(PeriodStartDate);
    period->addWidget(PeriodStartTime);
    period->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Period length"), PeriodLengthBox);
    form->addRow(QStringLiteral("Period start"), period);
    form->addRow(QStringLiteral("Group length"), length);
    form->addRow(QStringLiteral("Group start"), start);
    form->addRow(QStringLiteral("Visible range"), range);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(form);
    // This must come after the form is added to the layout, because ShowGroupingControls finds the
    // form as the second item of this frame's layout. It also fills DaysPicker, which starts out
    // empty.
    SetGroupingType("Date");
    UpdateButtons();

    connect(AddBtn, &QPushButton::clicked, this, [this] { emit AddRequested(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { emit DeleteRequested(SelectedRow()); });
    connect(UpBtn, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(SeriesListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Only rows that match an entry in the list emit SeriesActivated.
    connect(SeriesListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int row = SeriesListView->indexOfTopLevelItem(item);
        if (row >= 0 && row < SeriesCount()) {
            emit SeriesActivated(row);
        }
    });
    // Clamps the typed bin length: an empty text or one below 1 becomes 60, and above 1440 becomes
    // 1440, so "2000" turns into "1440". Changed runs in every case, including when nothing was
    // altered.
    connect(MinutesPicker->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const std::optional<double> minutes =
            ParseNumber(MinutesPicker->currentText().toStdString(), NoBound, NoBound);
        if (!minutes || *minutes < 1) {
            MinutesPicker->setCurrentText(QStringLiteral("60"));
        } else if (*minutes > 1440) {
            MinutesPicker->setCurrentText(QStringLiteral("1440"));
        }
        Changed();
    });
    // SetGroupingType blocks DaysPicker's signals while refilling it, so only a real choice calls
    // Changed here.
    for (QComboBox* box : {DaysPicker, PeriodLengthBox}) {
        connect(box, &QComboBox::currentTextChanged, this, [this] { Changed(); });
    }
    for (QDateEdit* picker : {FromDate, ToDate}) {
        // userDateChanged fires for user edits only. Once Loaded is set, picking a date switches
        // to the fixed range, and DatesFixed stops SetAutoStart and SetAutoEnd from overwriting
        // the pickers.
        connect(picker, &QDateEdit::userDateChanged, this, [this] {
            if (Loaded) {
                FromRadio->setChecked(true);
                DatesFixed = true;
            }
        });
    }
}

// Unregisters the observer so the list never calls back into a destroyed frame.
TDataSeriesOverviewFrm::~TDataSeriesOverviewFrm() {
    if (List) {
        List->Forget(ListObserver);
    }
}

// The new list is dereferenced without a check, so it must not be null. The old list's observer is
// dropped first so that only one list drives the tree.
void TDataSeriesOverviewFrm::SetSeriesList(std::shared_ptr<TSeriesList> list) {
    if (List) {
        List->Forget(ListObserver);
    }
    List = std::move(list);
    ListObserver = List->Observe([this](int index) {
        if (index == TSeriesList::AllRows) {
            RefreshSeriesList();
        } else {
            UpdateSeriesRow(index);
        }
    });
    RefreshSeriesList();
}

// Without a list, the frame behaves as if it held no series: buttons stay disabled and IsValid
// fails.
int TDataSeriesOverviewFrm::SeriesCount() const {
    return List ? List->Count() : 0;
}

// Any type other than "Time" or "Cosinor", such as "Rhythm", maps to "date" grouping. Only
// "Rhythm" sets Overlap, and its step list holds day lengths only.
void TDataSeriesOverviewFrm::SetGroupingType(const std::string& type) {
    SeriesType = type;
    Overlap = type == "Rhythm";
    GroupingMode = type == "Time" ? "time" : type == "Cosinor" ? "cosinor" : "date";
    const QSignalBlocker blocker(DaysPicker);
    DaysPicker->clear();
    if (type == "Rhythm") {
        DaysPicker->addItems({QStringLiteral("7d"), QStringLiteral("10d")});
    } else {
        DaysPicker->addItems({QStringLiteral("1d"), QStringLiteral("7d"), QStringLiteral("10d"),
                              QStringLiteral("1M"), QStringLiteral("3M"), QStringLiteral("6M"),
                              QStringLiteral("1y")});
    }
    DaysPicker->setCurrentIndex(0);
    ShowGroupingControls();
}

void TDataSeriesOverviewFrm::ShowGroupingControls() {
    // Form rows are 0 period length, 1 period start, 2 group length and 3 group start. Cosinor
    // shows rows 0 and 1, and the date and time types show rows 2 and 3, except "Rhythm", which
    // has no group start. Any other type, such as "Periodogram", shows no grouping row.
    auto* form = qobject_cast<QFormLayout*>(layout()->itemAt(1)->layout());
    const bool time = GroupingMode == "time";
    const bool grouped = SeriesType == "Date" || SeriesType == "Time" || SeriesType == "Rhythm";
    const bool groupStart = grouped && SeriesType != "Rhythm";
    // Rows first: showing a row shows every control in it, the other variant's included. A control of a
    // hidden row stays hidden, or Tab would stop at it.
    form->setRowVisible(0, GroupingMode == "cosinor");
    form->setRowVisible(1, GroupingMode == "cosinor");
    form->setRowVisible(2, grouped);
    form->setRowVisible(3, groupStart);
    DaysPicker->setVisible(grouped && !time);
    MinutesPicker->setVisible(grouped && time);
    MinutesLabel->setVisible(grouped && time);
    GroupStartDate->setVisible(groupStart && !time);
    GroupStartTime->setVisible(groupStart && time);
}

// AutoStart is always stored, because GetFragment uses it while Auto is chosen. The picker follows
// it only until the user has fixed the dates.
void TDataSeriesOverviewFrm::SetAutoStart(double value) {
    AutoStart = value;
    if (!DatesFixed) {
        const QSignalBlocker blocker(FromDate);
        FromDate->setDate(DateOfValue(value));
    }
}

// Same as SetAutoStart, for the end of the range.
void TDataSeriesOverviewFrm::SetAutoEnd(double value) {
    AutoEnd = value;
    if (!DatesFixed) {
        const QSignalBlocker blocker(ToDate);
        ToDate->setDate(DateOfValue(value));
    }
}

// Returns -1 when nothing is selected; every caller treats -1 as "no row".
int TDataSeriesOverviewFrm::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = SeriesListView->selectedItems();
    return selected.isEmpty() ? -1 : SeriesListView->indexOfTopLevelItem(selected.front());
}

// A row without an item, such as -1, leaves the list unselected; the buttons are updated either
// way.
void TDataSeriesOverviewFrm::SelectRow(int row) {
    SeriesListView->clearSelection();
    if (QTreeWidgetItem* item = SeriesListView->topLevelItem(row)) {
        item->setSelected(true);
        SeriesListView->setCurrentItem(item);
    }
    UpdateButtons();
}

// Up needs a row above the selected one, and Down needs a row below it. With a single series, only
// Delete can be enabled.
void TDataSeriesOverviewFrm::UpdateButtons() {
    const int row = SelectedRow();
    DeleteBtn->setEnabled(row >= 0);
    UpBtn->setEnabled(row > 0);
    DownBtn->setEnabled(row >= 0 && row + 1 < SeriesCount());
}

// For example, row 2 with step -1 asks to move to row 1, and the selection then follows the moved
// series. Moves past either end are dropped.
void TDataSeriesOverviewFrm::MoveSelected(int step) {
    const int row = SelectedRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= SeriesCount()) {
        return;
    }
    emit MoveRequested(row, target);
    SelectRow(target);
}

// The selection survives a rebuild where possible. With row 4 selected and five series, a delete
// leaving four reselects row 3. With no series or no selection, min gives -1 and nothing is
// selected.
void TDataSeriesOverviewFrm::RefreshSeriesList() {
    const int selected = SelectedRow();
    SeriesListView->clear();
    for (int row = 0; row < SeriesCount(); ++row) {
        new QTreeWidgetItem(SeriesListView);
        UpdateSeriesRow(row);
    }
    SelectRow(std::min(selected, SeriesCount() - 1));
}

// Rows without a tree item, or past the end of the list, are ignored.
void TDataSeriesOverviewFrm::UpdateSeriesRow(int row) {
    QTreeWidgetItem* item = SeriesListView->topLevelItem(row);
    if (!item || row >= SeriesCount()) {
        return;
    }
    const TSeriesEntry& entry = (*List)[row];
    item->setText(0, QString::number(row + 1));
    item->setText(1, entry.Dataset
                         ? QString::fromStdString(Datasets ? DatasetListTitle(*Datasets, *entry.Dataset)
                                                           : entry.Dataset->Title())
                         : QString());
    item->setText(2, QString::fromStdString(SeriesChannelName(
                         entry.Dataset, List->ChannelChosen(row) ? entry.Channel : -1, true)));
    item->setText(3, QString::fromStdString(SeriesAnalysisText(entry)));
    const TColor color = List->EffectiveColor(row);
    item->setBackground(0, QtColor(color));
    // The number's colour is set against its background: white on colours of luminance up to 0.47,
    // black above.
    item->setForeground(0, Luminance(color) <= 0.47 ? Qt::white : Qt::black);
    // Odd rows get a grey dataset cell, so neighbouring rows are easy to tell apart.
    item->setBackground(1,
                        SeriesListView->indexOfTopLevelItem(item) % 2 ? QColor(0xEE, 0xEE, 0xEE) : Qt::white);
}

// The cosinor start is a date-time value whose fraction is the time of day, so 06:00 adds 0.25.
// The time-grouping start is whole seconds after midnight, so 06:30 gives 23400. The date start is
// counted from SettingsDayBase.
TSettingsFragment TDataSeriesOverviewFrm::GetFragment() {
    TSettingsFragment grouping;
    if (GroupingMode == "cosinor") {
        grouping.String(Keys::GroupingMember::Type, "Cosinor")
            .String(Keys::GroupingMember::Step, PeriodLengthBox->currentText().toStdString())
            .Number(Keys::GroupingMember::Start,
                    ValueOfDate(PeriodStartDate->date()) +
                        PeriodStartTime->time().msecsSinceStartOfDay() / 86400000.0);
    } else if (GroupingMode == "time") {
        grouping.String(Keys::GroupingMember::Type, "Time")
            .Number(Keys::GroupingMember::Start, GroupStartTime->time().msecsSinceStartOfDay() / 1000)
            .String(Keys::GroupingMember::Step, MinutesPicker->currentText().toStdString())
            .Boolean(Keys::GroupingMember::Overlap, false);
    } else {
        grouping.String(Keys::GroupingMember::Type, "Date")
            .Number(Keys::GroupingMember::Start, ValueOfDate(GroupStartDate->date()) - SettingsDayBase)
            .String(Keys::GroupingMember::Step, DaysPicker->currentText().toStdString())
            .Boolean(Keys::GroupingMember::Overlap, Overlap);
    }
    // Both range ends are whole days counted from SettingsDayBase. Auto writes the automatic
    // bounds and ignores the pickers.
    const bool automatic = AutoRadio->isChecked();
    TSettingsFragment dates;
    dates
        .Number(Keys::DatesMember::StartDate,
                std::floor(automatic ? AutoStart : ValueOfDate(FromDate->date())) - SettingsDayBase)
        .Number(Keys::DatesMember::EndDate,
                std::floor(automatic ? AutoEnd : ValueOfDate(ToDate->date())) - SettingsDayBase);
    std::string series;
    for (int row = 0; row < SeriesCount(); ++row) {
        const TSeriesEntry& entry = (*List)[row];
        // A series without a dataset, or a frame without Datasets, writes identity 0.
        const int identity = entry.Dataset && Datasets ? Datasets->IdentityOf(entry.Dataset) : 0;
        // Joins the members into JSON objects separated by commas, so two series give "{…},{…}"
        // inside the brackets added below.
        series += (series.empty() ? "{" : ",{") + SeriesEntryMembers(entry, identity) + "}";
    }
    TSettingsFragment fragment;
    // A periodogram spans the dates as a whole: it has no grouping.
    if (SeriesType != "Periodogram") {
        fragment.Json(Keys::Data::Grouping::Object, grouping.Object());
    }
    return fragment.Json(Keys::Data::Dates::Object, dates.Object())
        .Json(Keys::Data::Series, "[" + series + "]");
}

// Dates are only read when the list has series. Stored dates equal to the current pickers count as
// the automatic range, and any others fix the range.
void TDataSeriesOverviewFrm::ReadSettings(TSettingsHandle& settings) {
    if (SeriesCount() > 0 && settings.IsObject(Keys::Data::Dates::Object)) {
        const QDate start =
            DateOfValue(settings.Get(Keys::Data::Dates::StartDate).AsDouble() + SettingsDayBase);
        const QDate end = DateOfValue(settings.Get(Keys::Data::Dates::EndDate).AsDouble() + SettingsDayBase);
        if (start == FromDate->date() && end == ToDate->date()) {
            AutoRadio->setChecked(true);
        } else {
            FromDate->setDate(start);
            ToDate->setDate(end);
            FromRadio->setChecked(true);
            DatesFixed = true;
        }
    }
    // Without a grouping object, the mode and the visible controls stay as they are.
    if (!settings.IsObject(Keys::Data::Grouping::Object)) {
        return;
    }
    const std::string type = settings.Get(Keys::Data::Grouping::Type).AsString();
    const QString step = QString::fromStdString(settings.Get(Keys::Data::Grouping::Step).AsString());
    if (type == "Date") {
        GroupingMode = "date";
        GroupStartDate->setDate(
            DateOfValue(settings.Get(Keys::Data::Grouping::Start).AsDouble() + SettingsDayBase));
        // This call is not signal-blocked, so a changed text calls Changed.
        DaysPicker->setCurrentText(step);
    } else if (type == "Cosinor") {
        GroupingMode = "cosinor";
        PeriodLengthBox->setCurrentText(step);
        // Unlike the date start, the cosinor start is read without SettingsDayBase. The fraction
        // gives the time, so 0.75 becomes 64800000 ms, or 18:00.
        const double start = settings.Get(Keys::Data::Grouping::Start).AsDouble();
        // A start earlier than the pickers' minimum is raised to FirstPickerDate.
        PeriodStartDate->setDate(std::max(DateOfValue(start), FirstPickerDate()));
        PeriodStartTime->setTime(
            QTime(0, 0).addMSecs(CheckedInteger(std::round((start - std::floor(start)) * 86400000))));
    } else if (type == "Time") {
        GroupingMode = "time";
        GroupStartTime->setTime(QTime(0, 0).addSecs(settings.Get(Keys::Data::Grouping::Start).AsInteger()));
        MinutesPicker->setCurrentText(step);
    }
    ShowGroupingControls();
}

// Each check puts valid last in the &&, so every box is marked even after an earlier failure. An
// empty list still fails the whole frame.
bool TDataSeriesOverviewFrm::IsValid() {
    bool valid = SeriesCount() > 0;
    if (GroupingMode == "cosinor") {
        valid =
            MarkValid(ValidCosinorPeriod(PeriodLengthBox->currentText().toStdString()), PeriodLengthBox) &&
            valid;
    } else if (GroupingMode == "time" && MinutesPicker->isVisibleTo(this)) {
        const std::string minutes = MinutesPicker->currentText().toStdString();
        valid = MarkValid(IsNumber(minutes, true, 1, 1440), MinutesPicker) && valid;
    } else if (DaysPicker->isVisibleTo(this)) {
        // "Rhythm" allows day steps only; the other date types also accept months and years.
        const QString units = SeriesType == "Rhythm" ? QStringLiteral("d") : QStringLiteral("dmy");
        valid = MarkValid(ValidStep(DaysPicker->currentText(), units), DaysPicker) && valid;
    }
    return valid;
}
