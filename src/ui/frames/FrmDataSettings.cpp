/*
 * Edits the "Data" settings section: which dataset and channel to show, the threshold pair, days
 * per line, gap filling, the period and the UTC correction. Choosing a dataset goes through
 * DatasetChosen, which rebuilds the recording-range list and then RefillChannels, whose
 * ChannelChosen sets the threshold bounds. Code-driven updates block widget signals, so only user
 * actions flip the period radios or report a change. GetFragment and IsValid read the widgets as
 * they stand; ReadSettings fills them in a fixed order so that values from the settings overwrite
 * the defaults that choosing a dataset applies.
 */
#include "ui/frames/FrmDataSettings.h"

#include "charts/ChrActivity.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "ui/editors/DlgThresholds.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrameDates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Always formats with two decimals; used for the days-per-line text and the UTC correction.
QString DecimalText(double value) {
    return QString::fromStdString(FormatFixed(value, 2));
}

} // namespace

TDataSettingsFrm::TDataSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    DatasetBox = new QComboBox;
    DatasetBox->setObjectName(QStringLiteral("DatasetBox"));
    ChannelBox = new QComboBox;
    ChannelBox->setObjectName(QStringLiteral("ChannelBox"));
    LowerUpDown = new TSpinBox(0, 255, 0);
    LowerUpDown->setObjectName(QStringLiteral("LowerUpDown"));
    UpperUpDown = new TSpinBox(0, 255, 255);
    UpperUpDown->setObjectName(QStringLiteral("UpperUpDown"));
    SelectBtn = new QPushButton(QStringLiteral("Select\u2026"));
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    // Both threshold buttons stay disabled until UpdateThresholdButtons finds a dataset with a
    // current channel.
    SelectBtn->setEnabled(false);
    AutoBtn = new QPushButton(QStringLiteral("Auto"));
    AutoBtn->setObjectName(QStringLiteral("AutoBtn"));
    AutoBtn->setEnabled(false);
    NumDaysBox = new QComboBox;
    NumDaysBox->setObjectName(QStringLiteral("NumDaysBox"));
    NumDaysBox->setEditable(true);
    NumDaysBox->setInsertPolicy(QComboBox::NoInsert);
    NumDaysBox->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    GapLenCheck = new QCheckBox(QStringLiteral("Fill gaps by interpolation, up to"));
    GapLenCheck->setObjectName(QStringLiteral("GapLenCheck"));
    GapLenUpDown = new TSpinBox(0, 100, 0);
    GapLenUpDown->setObjectName(QStringLiteral("GapLenUpDown"));
    // Enabled only while GapLenCheck is ticked, through the toggled connection below.
    GapLenUpDown->setEnabled(false);
    TimerangeBox = new QListWidget;
    TimerangeBox->setObjectName(QStringLiteral("TimerangeBox"));
    TimerangeBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ContinuousRadio = new QRadioButton(QStringLiteral("Continuous range"));
    ContinuousRadio->setObjectName(QStringLiteral("ContinuousRadio"));
    ContinuousRadio->setChecked(true);
    ManualRadio = new QRadioButton(QStringLiteral("Manual selection"));
    ManualRadio->setObjectName(QStringLiteral("ManualRadio"));
    FromDate = new QDateEdit;
    FromDate->setObjectName(QStringLiteral("FromDate"));
    ToDate = new QDateEdit;
    ToDate->setObjectName(QStringLiteral("ToDate"));
    for (QDateEdit* picker : {FromDate, ToDate}) {
        picker->setCalendarPopup(true);
        // The same limits go on both pickers, so any date the user can pick in one can also be
        // picked in the other.
        picker->setMinimumDate(FirstPickerDate());
        picker->setDate(QDate::currentDate());
    }
    UTCDeltaEdit = new QLineEdit(QStringLiteral("0"));
    UTCDeltaEdit->setObjectName(QStringLiteral("UTCDeltaEdit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Dataset")), 0, 0);
    grid->addWidget(DatasetBox, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Channel")), 1, 0);
    grid->addWidget(ChannelBox, 1, 1, 1, 3);
    auto* thresholds = new QHBoxLayout;
    thresholds->addWidget(LowerUpDown);
    thresholds->addWidget(new QLabel(QStringLiteral("to")));
    thresholds->addWidget(UpperUpDown);
    thresholds->addWidget(SelectBtn);
    thresholds->addWidget(AutoBtn);
    grid->addWidget(new QLabel(QStringLiteral("Thresholds")), 2, 0);
    grid->addLayout(thresholds, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Days per line")), 3, 0);
    grid->addWidget(NumDaysBox, 3, 1);
    auto* gaps = new QHBoxLayout;
    gaps->addWidget(GapLenCheck);
    gaps->addWidget(GapLenUpDown);
    gaps->addWidget(new QLabel(QStringLiteral("value(s)")));
    gaps->addStretch(1);
    grid->addLayout(gaps, 4, 0, 1, 4);
    grid->addWidget(ContinuousRadio, 5, 0, 1, 2);
    grid->addWidget(TimerangeBox, 6, 0, 1, 4);
    grid->addWidget(ManualRadio, 7, 0, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From")));
    dates->addWidget(FromDate);
    dates->addWidget(new QLabel(QStringLiteral("To")));
    dates->addWidget(ToDate);
    dates->addStretch(1);
    grid->addLayout(dates, 8, 0, 1, 4);
    auto* utc = new QHBoxLayout;
    utc->addWidget(new QLabel(QStringLiteral("UTC correction")));
    utc->addWidget(UTCDeltaEdit);
    utc->addWidget(new QLabel(QStringLiteral("hour(s)")));
    utc->addStretch(1);
    grid->addLayout(utc, 9, 0, 1, 4);

    // activated fires only on a user's pick, so the dataset's defaults (longest range, its dates,
    // its UTC offset) are applied only then and not when code changes the box.
    connect(DatasetBox, &QComboBox::activated, this, [this] {
        Guarded([this] {
            DatasetChosen(true);
            Changed();
        });
    });
    connect(ChannelBox, &QComboBox::activated, this, [this] {
        ChannelChosen();
        Changed();
    });
    // While one threshold is stepped past the other, the other follows it, so lower never ends
    // above upper. The follower's valueChanged then reports the change.
    connect(LowerUpDown, &TSpinBox::Stepped, this, [this](int value) {
        if (value > UpperUpDown->value()) {
            UpperUpDown->setValue(value);
        }
    });
    connect(UpperUpDown, &TSpinBox::Stepped, this, [this](int value) {
        if (value < LowerUpDown->value()) {
            LowerUpDown->setValue(value);
        }
    });
    // Committing a value is what sends a preview; stepping alone only keeps the pair ordered.
    connect(LowerUpDown, &TSpinBox::Committed, this, &TDataSettingsFrm::LowerCommitted);
    connect(UpperUpDown, &TSpinBox::Committed, this, &TDataSettingsFrm::UpperCommitted);
    for (TSpinBox* spin : {LowerUpDown, UpperUpDown}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
    }
    connect(AutoBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AutoClicked(); }); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SelectClicked(); }); });
    // A pick from the list or Return in the text previews the value; typing alone only reports a
    // change.
    connect(NumDaysBox, &QComboBox::activated, this, &TDataSettingsFrm::PreviewDaysPerLine);
    connect(NumDaysBox->lineEdit(), &QLineEdit::returnPressed, this, &TDataSettingsFrm::PreviewDaysPerLine);
    connect(NumDaysBox, &QComboBox::editTextChanged, this, [this] { Changed(); });
    connect(GapLenCheck, &QCheckBox::toggled, GapLenUpDown, &QWidget::setEnabled);
    connect(TimerangeBox, &QListWidget::itemClicked, this, [this] { RangesClicked(); });
    // Selecting everything and then narrowing to the run around the focused row keeps the whole
    // list, because every row is then part of one unbroken run.
    connect(TimerangeBox, &QListWidget::itemDoubleClicked, this, [this] {
        TimerangeBox->selectAll();
        RangesClicked();
    });
    for (QRadioButton* radio : {ContinuousRadio, ManualRadio}) {
        connect(radio, &QRadioButton::clicked, this, [this] { Changed(); });
    }
    for (QDateEdit* picker : {FromDate, ToDate}) {
        // Dates set by code block the signal: only the user's changes choose the manual selection.
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            ManualRadio->setChecked(true);
            Changed();
        });
    }
    connect(UTCDeltaEdit, &QLineEdit::textChanged, this, [this] { Changed(); });
}

// An empty box gives null; otherwise the identity stored as item data is looked up, which needs
// Datasets set whenever the box has a current entry.
TActivityData* TDataSettingsFrm::Dataset() const {
    return DatasetBox->currentIndex() < 0 ? nullptr
                                          : Datasets->DatasetOfIdentity(DatasetBox->currentData().toInt());
}

void TDataSettingsFrm::RefreshDatasets() {
    FillDatasetBox(*DatasetBox, Datasets);
    // A negative index means the previous choice did not survive the refill, so the range list and
    // buttons must not keep showing it.
    if (DatasetBox->currentIndex() < 0) {
        // The chosen dataset is gone: its ranges go with it.
        RebuildRanges();
        UpdateThresholdButtons();
    }
}

// The same steps as a user's pick: dataset defaults, the first channel with its full range as
// thresholds, then a change report.
void TDataSettingsFrm::Preselect(int identity) {
    const int index = DatasetBox->findData(identity);
    if (index < 0) {
        return;
    }
    DatasetBox->setCurrentIndex(index);
    DatasetChosen(true);
    ChannelBox->setCurrentIndex(0);
    ChannelChosen();
    Changed();
}

void TDataSettingsFrm::RebuildRanges() {
    // Blocked so that clearing and refilling emit no list signals; the selection is set afterwards
    // by the caller.
    const QSignalBlocker blocker(TimerangeBox);
    TimerangeBox->clear();
    if (const TActivityData* dataset = Dataset()) {
        // One entry per segment of the dataset, in segment order, so a row index is a segment
        // index.
        for (int k = 0; k < dataset->SegmentCount(); ++k) {
            TimerangeBox->addItem(QString::fromStdString(RangeEntryText(*dataset, k)));
        }
    }
}

void TDataSettingsFrm::RefillChannels() {
    const TActivityData* dataset = Dataset();
    if (!dataset) {
        return;
    }
    // A dataset whose channels are named alike keeps the choice, and the thresholds with it.
    QStringList names;
    // Always lists ChannelCount names, whatever the dataset, which makes the comparison below a
    // plain list match.
    for (int c = 0; c < ChannelCount; ++c) {
        names.append(QString::fromStdString(dataset->ChannelLongName(c)));
    }
    QStringList shown;
    for (int i = 0; i < ChannelBox->count(); ++i) {
        shown.append(ChannelBox->itemText(i));
    }
    if (names == shown) {
        // Only the bounds are refreshed; the thresholds the user set are kept, though setRange may
        // still clamp them into the new channel's range.
        ChannelChosen(false);
        return;
    }
    const QSignalBlocker blocker(ChannelBox);
    // Signals are blocked so refilling fires no activated; the first channel is then chosen with
    // its thresholds reset.
    ChannelBox->clear();
    ChannelBox->addItems(names);
    ChannelBox->setCurrentIndex(0);
    ChannelChosen();
}

void TDataSettingsFrm::ChannelChosen(bool resetThresholds) {
    const int channel = ChannelBox->currentIndex();
    const TActivityData* dataset = Dataset();
    if (channel >= 0) {
        // Without a dataset the bounds come from a default-constructed TChannelRange.
        const TChannelRange range = dataset ? dataset->ChannelRange(channel) : TChannelRange{};
        for (TSpinBox* spin : {LowerUpDown, UpperUpDown}) {
            // setRange can clamp the current value; the blocker keeps that clamp from counting as
            // a user change.
            const QSignalBlocker blocker(spin);
            spin->setRange(range.Low, range.High);
        }
        if (resetThresholds) {
            const QSignalBlocker lower(LowerUpDown);
            const QSignalBlocker upper(UpperUpDown);
            LowerUpDown->setValue(range.Low);
            UpperUpDown->setValue(range.High);
        }
    }
    UpdateThresholdButtons();
}

void TDataSettingsFrm::UpdateThresholdButtons() {
    const bool hasChannel = Dataset() && ChannelBox->currentIndex() >= 0;
    AutoBtn->setEnabled(hasChannel);
    SelectBtn->setEnabled(hasChannel);
}

// Selects exactly one row; an index outside the list, such as -1, leaves no row selected.
void TDataSettingsFrm::MarkRange(int index) {
    const QSignalBlocker blocker(TimerangeBox);
    TimerangeBox->clearSelection();
    if (index >= 0 && index < TimerangeBox->count()) {
        TimerangeBox->setCurrentRow(index, QItemSelectionModel::Select);
    }
}

void TDataSettingsFrm::DatasetChosen(bool userChoice) {
    TActivityData* dataset = Dataset();
    RebuildRanges();
    UpdateThresholdButtons();
    if (!dataset) {
        return;
    }
    // Only a user's pick resets the period; ReadSettings passes false so the stored dates and UTC
    // correction stay.
    if (userChoice) {
        const int longest = LongestRange(*dataset);
        // The longest range is marked and its start and end days become the typed dates, blocked
        // so the manual radio is not chosen.
        MarkRange(longest);
        const QSignalBlocker from(FromDate);
        const QSignalBlocker to(ToDate);
        FromDate->setDate(DateOfValue(dataset->SegmentStart(longest)));
        ToDate->setDate(DateOfValue(dataset->SegmentEnd(longest)));
        ContinuousRadio->setChecked(true);
        // A NaN offset means the dataset has none, and the current correction is kept.
        if (!std::isnan(dataset->LastUTCOffset)) {
            const QSignalBlocker utc(UTCDeltaEdit);
            UTCDeltaEdit->setText(DecimalText(dataset->LastUTCOffset));
        }
    }
    // Runs last so the channel list matches the dataset just chosen.
    RefillChannels();
}

void TDataSettingsFrm::RangesClicked() {
    // Several selected entries shrink to the unbroken run around the focused one.
    const int focused = TimerangeBox->currentRow();
    // Nothing is narrowed when the focused row is not selected, for example after a ctrl-click
    // that deselected it.
    if (focused >= 0 && TimerangeBox->item(focused)->isSelected()) {
        // Example: rows 1, 2, 4 and 5 selected with row 5 focused; first walks back to 4 and stops
        // at the gap at 3, last stays 5, so only rows 4 and 5 remain selected.
        int first = focused;
        int last = focused;
        while (first > 0 && TimerangeBox->item(first - 1)->isSelected()) {
            --first;
        }
        while (last + 1 < TimerangeBox->count() && TimerangeBox->item(last + 1)->isSelected()) {
            ++last;
        }
        const QSignalBlocker blocker(TimerangeBox);
        for (int i = 0; i < TimerangeBox->count(); ++i) {
            TimerangeBox->item(i)->setSelected(i >= first && i <= last);
        }
    }
    // Clicking a range always means the range choice, never the typed dates.
    ContinuousRadio->setChecked(true);
    Changed();
}

void TDataSettingsFrm::LowerCommitted(int value) {
    // An out-of-order pair gets no preview, but Changed still runs so validation can flag it.
    if (value <= UpperUpDown->value()) {
        SendPreview(TSettingsFragment().Number(Keys::Data::LowerThreshold, value));
    }
    Changed();
}

void TDataSettingsFrm::UpperCommitted(int value) {
    if (value >= LowerUpDown->value()) {
        SendPreview(TSettingsFragment().Number(Keys::Data::UpperThreshold, value));
    }
    Changed();
}

void TDataSettingsFrm::AutoClicked() {
    TActivityStats stats;
    const int channel = ChannelBox->currentIndex();
    // No current channel, or no statistics for the current selection, leaves the thresholds as
    // they are.
    if (channel < 0 || !SelectionStats(Selection(), stats)) {
        return;
    }
    const auto [lower, upper] = AutoThresholds(stats, channel);
    const QSignalBlocker lowerBlocker(LowerUpDown);
    const QSignalBlocker upperBlocker(UpperUpDown);
    LowerUpDown->setValue(lower);
    UpperUpDown->setValue(upper);
    Changed();
}

void TDataSettingsFrm::SelectClicked() {
    const int channel = ChannelBox->currentIndex();
    if (channel < 0) {
        return;
    }
    // A period without samples shows an empty histogram; the thresholds can still be typed there.
    TActivityStats stats;
    // The result is ignored on purpose, as the comment above says: the dialog opens even without
    // statistics.
    SelectionStats(Selection(), stats);
    TThresholdsDialog dialog(this);
    dialog.SetStats(stats);
    dialog.SetChannel(channel);
    dialog.InitialLow = LowerUpDown->value();
    dialog.InitialHigh = UpperUpDown->value();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The dialog's result is "low;high"; any other number of parts changes nothing. A part that is
    // not a number reads as 0.
    const QStringList parts = QString::fromStdString(dialog.ResultText).split(';');
    if (parts.size() == 2) {
        const QSignalBlocker lowerBlocker(LowerUpDown);
        const QSignalBlocker upperBlocker(UpperUpDown);
        LowerUpDown->setValue(parts[0].toInt());
        UpperUpDown->setValue(parts[1].toInt());
        Changed();
    }
}

void TDataSettingsFrm::PreviewDaysPerLine() {
    const std::optional<double> days =
        ParseNumber(NumDaysBox->currentText().toStdString(), MinDaysPerLine, MaxDaysPerLine);
    if (days) {
        SendPreview(TSettingsFragment().Number(Keys::Data::DaysPerLine, *days));
    }
    Changed();
}

TDataSelection TDataSettingsFrm::Selection() const {
    TDataSelection selection;
    selection.Dataset = Dataset();
    // Identity 0 when no dataset list is set.
    selection.DatasetIdentity = Datasets ? Datasets->IdentityOf(selection.Dataset) : 0;
    selection.Manual = ManualRadio->isChecked();
    selection.From = ValueOfDate(FromDate->date());
    selection.To = ValueOfDate(ToDate->date());
    selection.UTCDelta =
        ParseNumber(UTCDeltaEdit->text().toStdString(), -MaxUTCDelta, MaxUTCDelta).value_or(0);
    // One flag per list row, in row order, matching segment indices.
    for (int i = 0; i < TimerangeBox->count(); ++i) {
        selection.Marked.push_back(TimerangeBox->item(i)->isSelected());
    }
    return selection;
}

double TDataSettingsFrm::FirstDay() const {
    const TDataSelection selection = Selection();
    const int first = MarkedRun(selection.Marked).first;
    // Typed dates, no dataset or no marked run (a negative first index) fall back to the earlier
    // of the two dates. Example: From 45000.7 and To 44990.2 give 44990.
    if (selection.Manual || !selection.Dataset || first < 0) {
        return std::floor(std::min(selection.From, selection.To));
    }
    // Otherwise the period starts on the day of the first marked segment.
    return std::floor(selection.Dataset->SegmentStart(first));
}

TSettingsFragment TDataSettingsFrm::GetFragment() {
    TDataSectionValues values;
    values.Selection = Selection();
    values.DaysPerLine = ParseNumber(NumDaysBox->currentText().toStdString(), MinDaysPerLine, MaxDaysPerLine)
                             .value_or(NoBound);
    values.LowerThreshold = LowerUpDown->value();
    values.UpperThreshold = UpperUpDown->value();
    values.Channel = ChannelBox->currentIndex();
    values.FillGaps = GapLenCheck->isChecked();
    values.GapLength = GapLenUpDown->value();
    return DataFragment(values);
}

bool TDataSettingsFrm::IsValid() {
    // Each check uses &= rather than &&, so every check runs and every invalid control is marked,
    // not just the first.
    bool valid = MarkValid(Dataset() != nullptr, DatasetBox);
    // An empty channel box counts as valid; only a filled box without a current entry is not.
    valid &= MarkValid(ChannelBox->count() == 0 || ChannelBox->currentIndex() >= 0, ChannelBox);
    const std::optional<double> utc =
        ParseNumber(UTCDeltaEdit->text().toStdString(), -MaxUTCDelta, MaxUTCDelta);
    // The correction must parse within ±MaxUTCDelta and be a whole number of quarter hours, so
    // 5.25 passes and 5.1 fails.
    valid &= MarkValid(utc && IsQuarterHour(*utc), UTCDeltaEdit);
    valid &= MarkValid(
        ParseNumber(NumDaysBox->currentText().toStdString(), MinDaysPerLine, MaxDaysPerLine).has_value(),
        NumDaysBox);
    // A continuous range needs at least one selected row, unless the dataset has no ranges at all.
    valid &= MarkValid(!ContinuousRadio->isChecked() || TimerangeBox->count() == 0 ||
                           !TimerangeBox->selectedItems().isEmpty(),
                       TimerangeBox);
    const bool ordered = LowerUpDown->value() <= UpperUpDown->value();
    // Both spin boxes are marked, but the shared condition is counted once.
    MarkValid(ordered, LowerUpDown);
    valid &= MarkValid(ordered, UpperUpDown);
    return valid;
}

void TDataSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    // Refilled first so the stored identity can be found in the box.
    RefreshDatasets();
    const int identity = settings.Get(Keys::Data::Dataset).AsInteger();
    // Stored dates are offset by SettingsDayBase; adding it gives the date-time values the pickers
    // and segments use.
    const double start = settings.Get(Keys::Data::StartDate).AsDouble() + SettingsDayBase;
    const double end = settings.Get(Keys::Data::EndDate).AsDouble() + SettingsDayBase;
    {
        // Blocked so that setting the dates does not choose the manual radio.
        const QSignalBlocker from(FromDate);
        const QSignalBlocker to(ToDate);
        FromDate->setDate(DateOfValue(start));
        ToDate->setDate(DateOfValue(end));
    }
    ContinuousRadio->setChecked(true);
    // With identity 0 the box keeps whatever the refill left current.
    if (identity != 0) {
        const QSignalBlocker blocker(DatasetBox);
        DatasetBox->setCurrentIndex(DatasetBox->findData(identity));
    }
    if (const TActivityData* dataset = Dataset()) {
        // No defaults: the stored dates and UTC correction must stay, and RefillChannels has
        // already picked a channel.
        DatasetChosen(false);
        const int channel = settings.Get(Keys::Data::Channel).AsInteger();
        // A stored channel outside the list keeps the channel RefillChannels chose. The thresholds
        // this resets are overwritten from the settings further down.
        if (channel >= 0 && channel < ChannelBox->count()) {
            ChannelBox->setCurrentIndex(channel);
            ChannelChosen();
        }
        const int rangeIndex =
            settings.Exists(Keys::Data::RangeIndex) ? settings.Get(Keys::Data::RangeIndex).AsInteger() : -1;
        // Without a stored range index, ranges are found by day: the first segment starting on the
        // start day and the last segment ending on the end day.
        if (rangeIndex != -1) {
            MarkRange(rangeIndex);
        } else {
            int first = -1;
            int last = -1;
            for (int k = 0; k < dataset->SegmentCount(); ++k) {
                if (first < 0 && std::floor(dataset->SegmentStart(k)) == std::floor(start)) {
                    first = k;
                }
                if (std::floor(dataset->SegmentEnd(k)) == std::floor(end)) {
                    last = k;
                }
            }
            // A missing start, missing end or end before start means the stored dates match no run
            // of ranges, so the typed dates are used.
            if (first >= 0 && last >= first) {
                const QSignalBlocker blocker(TimerangeBox);
                for (int k = first; k <= last; ++k) {
                    TimerangeBox->item(k)->setSelected(true);
                }
            } else {
                ManualRadio->setChecked(true);
            }
        }
    }
    NumDaysBox->setEditText(DecimalText(settings.Get(Keys::Data::DaysPerLine).AsDouble()));
    {
        const QSignalBlocker lower(LowerUpDown);
        const QSignalBlocker upper(UpperUpDown);
        // Set after the channel, whose ChannelChosen reset them; blocked so no preview or change
        // is sent.
        LowerUpDown->setValue(settings.Get(Keys::Data::LowerThreshold).AsInteger());
        UpperUpDown->setValue(settings.Get(Keys::Data::UpperThreshold).AsInteger());
    }
    // Also after DatasetChosen, so the stored correction wins over the dataset's own offset.
    UTCDeltaEdit->setText(DecimalText(settings.Get(Keys::Data::UTCDelta).AsDouble()));
    // One number holds both settings: 0 leaves gap filling off, any other value is the gap length
    // with filling on.
    const int gaps = settings.Get(Keys::Data::FillGaps).AsInteger();
    GapLenUpDown->setValue(gaps);
    GapLenCheck->setChecked(gaps != 0);
}

int TDataSettingsFrm::ChosenDataset() const {
    return DatasetBox->currentIndex() < 0 ? 0 : DatasetBox->currentData().toInt();
}
