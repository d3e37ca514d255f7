/*
 * Edits the named intervals of the day and which two of them the diurnality index treats as day
 * and night. Each interval's start is either a sun-position code from SunPositionPresets or a time
 * of day held as a string of seconds; IntervalBaseBox chooses which kind the whole list uses.
 * Intervals is the working list and the tree only mirrors it through ShowIntervals. Edits go
 * through a modal dialog and CommitInterval, which keeps the list in day order; Report then
 * announces the names, including a rename, and rebuilds the day and night boxes so a renamed
 * choice stays chosen.
 */
#include "ui/frames/FrmIntervalSettings.h"

#include "data/DateTimeFormats.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

// Each entry is a position code paired with its shown label; PresetIndex and the editor's choice
// list both walk the list in this order.
const std::pair<const char*, const char*> SunPositionPresets[10] = {
    {"R+18d", "Start of astronimical dawn"},
    {"R+12d", "Start of nautical dawn"},
    {"R+6d", "Start of civil dawn"},
    {"R", "Sunrise"},
    {"D", "Midday"},
    {"S", "Sunset"},
    {"S+6d", "End of civil dusk"},
    {"S+12d", "End of nautical dusk"},
    {"S+18d", "End of astronomical dusk"},
    {"N", "Midnight"},
};

namespace {

// Used by ReadSettings when the settings hold no intervals; both start at sun positions ("R" and
// "S" in the preset table).
const std::vector<TDayInterval> DefaultIntervals{{"Day", std::string("R")}, {"Night", std::string("S")}};

// Linear search; an unknown code gives -1.
int PresetIndex(const std::string& code) {
    for (int i = 0; i < 10; ++i) {
        if (code == SunPositionPresets[i].first) {
            return i;
        }
    }
    return -1;
}

} // namespace

TIntervalSettingsFrm::TIntervalSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    IntervalBaseBox = new QComboBox;
    IntervalBaseBox->setObjectName(QStringLiteral("IntervalBaseBox"));
    // Index 0 means sun positions and index 1 times of day, as UsesSunPositions reads it.
    IntervalBaseBox->addItems({QStringLiteral("Sun position"), QStringLiteral("Time of day")});
    IntervalListView = new QTreeWidget;
    IntervalListView->setObjectName(QStringLiteral("IntervalListView"));
    IntervalListView->setHeaderLabels({QStringLiteral("Interval"), QStringLiteral("Start"), QString()});
    IntervalListView->setRootIsDecorated(false);
    AddBtn = new QPushButton(QStringLiteral("Add"));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DayIntervalBox = new QComboBox;
    DayIntervalBox->setObjectName(QStringLiteral("DayIntervalBox"));
    NightIntervalBox = new QComboBox;
    NightIntervalBox->setObjectName(QStringLiteral("NightIntervalBox"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    auto* dayNight = new QFormLayout;
    dayNight->addRow(new QLabel(QStringLiteral(" Intervals to use for diurnality index")));
    dayNight->addRow(QStringLiteral("Day"), DayIntervalBox);
    dayNight->addRow(QStringLiteral("Night"), NightIntervalBox);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Base intervals on"), IntervalBaseBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(IntervalListView, 1);
    layout->addLayout(buttons);
    layout->addLayout(dayNight);

    connect(AddBtn, &QPushButton::clicked, this, [this] { AddInterval(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        const QModelIndex current = IntervalListView->currentIndex();
        if (current.isValid()) {
            DeleteInterval(current.row());
        }
    });
    connect(IntervalListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        EditInterval(IntervalListView->indexOfTopLevelItem(item), false);
    });
    // Switching the kind drops every interval, since a start of one kind means nothing in the
    // other. Report with null names announces no rename.
    connect(IntervalBaseBox, &QComboBox::activated, this, [this] {
        Intervals.clear();
        ShowIntervals();
        Report(QString(), QString());
    });
    for (QComboBox* box : {DayIntervalBox, NightIntervalBox}) {
        connect(box, &QComboBox::activated, this, [this] { Changed(); });
    }
}

bool TIntervalSettingsFrm::UsesSunPositions() const {
    return IntervalBaseBox->currentIndex() == 0;
}

QStringList TIntervalSettingsFrm::IntervalNames() const {
    QStringList names;
    for (int i = 0; i < static_cast<int>(Intervals.size()); ++i) {
        names << QString::fromStdString(ShownIntervalName(Intervals, i));
    }
    return names;
}

QString TIntervalSettingsFrm::PositionText(const std::optional<std::string>& position) const {
    if (!position) {
        return QString();
    }
    if (IsTimeOfDayPosition(*position)) {
        // The seconds are turned into a fraction of a day for FormatLongTime; "21600" becomes
        // 0.25.
        return QString::fromStdString(FormatLongTime(std::stod(*position) / 86400));
    }
    const int preset = PresetIndex(*position);
    // A code that is not a preset is shown as it is stored.
    return preset < 0 ? QString::fromStdString(*position)
                      : QString::fromLatin1(SunPositionPresets[preset].second);
}

void TIntervalSettingsFrm::ShowIntervals() {
    // -1 without a current item. After a deletion or a move the same row number is reselected if
    // it still exists; topLevelItem gives null past the end, leaving no selection.
    const int current = IntervalListView->currentIndex().row();
    IntervalListView->clear();
    for (int i = 0; i < static_cast<int>(Intervals.size()); ++i) {
        auto* item = new QTreeWidgetItem(IntervalListView);
        item->setText(0, QString::fromStdString(ShownIntervalName(Intervals, i)));
        item->setText(1, PositionText(Intervals[i].Position));
    }
    if (QTreeWidgetItem* item = IntervalListView->topLevelItem(current)) {
        IntervalListView->setCurrentItem(item);
    }
}

void TIntervalSettingsFrm::RebuildDayNight(const QString& oldName, const QString& newName) {
    for (QComboBox* box : {DayIntervalBox, NightIntervalBox}) {
        QString chosen = box->currentText();
        // A null old name means no rename; otherwise a box showing the old name follows the new
        // one.
        if (!oldName.isNull() && chosen == oldName) {
            chosen = newName;
        }
        box->clear();
        box->addItems(IntervalNames());
        // A name that no longer exists gives -1 and leaves the box without a choice. With
        // duplicate names the first match wins.
        box->setCurrentIndex(box->findText(chosen));
    }
}

void TIntervalSettingsFrm::Report(const QString& oldName, const QString& newName) {
    emit IntervalsChanged(IntervalNames(), oldName, newName);
    RebuildDayNight(oldName, newName);
    Changed();
}

void TIntervalSettingsFrm::AddInterval() {
    // A placeholder with no start; EditInterval removes it again if the editor is cancelled.
    Intervals.push_back({std::string(), std::nullopt});
    ShowIntervals();
    IntervalListView->setCurrentItem(IntervalListView->topLevelItem(static_cast<int>(Intervals.size()) - 1));
    EditInterval(static_cast<int>(Intervals.size()) - 1, true);
}

void TIntervalSettingsFrm::DeleteInterval(int index) {
    if (index < 0 || index >= static_cast<int>(Intervals.size())) {
        return;
    }
    Intervals.erase(Intervals.begin() + index);
    ShowIntervals();
    Report(QString(), QString());
}

void TIntervalSettingsFrm::EditInterval(int index, bool isNew) {
    if (index < 0 || index >= static_cast<int>(Intervals.size())) {
        return;
    }
    // Read only before exec; CommitInterval may reorder the vector afterwards.
    const TDayInterval& interval = Intervals[index];
    QDialog editor(this);
    editor.setObjectName(QStringLiteral("IntervalEditor"));
    editor.setWindowTitle(QStringLiteral("Interval"));
    auto* nameEdit = new QLineEdit(QString::fromStdString(interval.Name));
    nameEdit->setObjectName(QStringLiteral("NameEdit"));
    QComboBox* sunBox = nullptr;
    QTimeEdit* timeEdit = nullptr;
    auto* form = new QFormLayout(&editor);
    form->addRow(QStringLiteral("Interval"), nameEdit);
    if (UsesSunPositions()) {
        sunBox = new QComboBox;
        sunBox->setObjectName(QStringLiteral("PosBox"));
        for (const auto& [code, label] : SunPositionPresets) {
            sunBox->addItem(QString::fromLatin1(label), QString::fromLatin1(code));
        }
        const int preset = interval.Position ? PresetIndex(*interval.Position) : -1;
        // A missing or unknown start preselects sunrise.
        sunBox->setCurrentIndex(preset < 0 ? PresetIndex("R") : preset);
        form->addRow(QStringLiteral("Start"), sunBox);
    } else {
        timeEdit = new QTimeEdit(QTime(0, 0));
        timeEdit->setObjectName(QStringLiteral("PosBox"));
        timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        if (interval.Position && IsTimeOfDayPosition(*interval.Position)) {
            // Wrapped to one day: "90000" gives 3600 seconds, shown as 01:00:00.
            timeEdit->setTime(QTime(0, 0).addSecs(std::stoi(*interval.Position) % 86400));
        }
        form->addRow(QStringLiteral("Start"), timeEdit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &editor, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    if (editor.exec() == QDialog::Accepted) {
        // The result is stored as a sun-position code, or as seconds since midnight written as a
        // decimal string.
        const std::string position = sunBox ? sunBox->currentData().toString().toStdString()
                                            : std::to_string(QTime(0, 0).secsTo(timeEdit->time()));
        CommitInterval(index, nameEdit->text().toStdString(), position);
    } else if (isNew) {
        // An interval without a start has no place in the day.
        Intervals.erase(Intervals.begin() + index);
        ShowIntervals();
    }
}

void TIntervalSettingsFrm::CommitInterval(int index, const std::string& name, const std::string& position) {
    // Taken before the edit so Report can pass the rename on.
    const QString oldName = QString::fromStdString(ShownIntervalName(Intervals, index));
    TDayInterval edited{name, position};
    // A changed start moves the interval to its place in day order; a new interval always goes
    // this way because its start was empty. An unchanged start keeps the position and changes only
    // the name.
    if (Intervals[index].Position != position) {
        Intervals.erase(Intervals.begin() + index);
        // The third argument is true when the starts are times of day.
        index = DayOrderIndex(Intervals, position, !UsesSunPositions());
        Intervals.insert(Intervals.begin() + index, edited);
    } else {
        Intervals[index].Name = name;
    }
    ShowIntervals();
    IntervalListView->setCurrentItem(IntervalListView->topLevelItem(index));
    Report(oldName, QString::fromStdString(ShownIntervalName(Intervals, index)));
}

TSettingsFragment TIntervalSettingsFrm::GetFragment() {
    // The stored values are box indices, -1 when nothing is chosen.
    const auto chosen = [](const QComboBox* box) { return box->currentIndex(); };
    return TSettingsFragment()
        .Json(Keys::Data::Intervals, DayIntervalsJson(Intervals))
        .Json(Keys::Data::DayNightRatio::Object,
              TSettingsFragment()
                  .Number(Keys::DayNightMember::Day, chosen(DayIntervalBox))
                  .Number(Keys::DayNightMember::Night, chosen(NightIntervalBox))
                  .Object());
}

void TIntervalSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    Intervals = ReadDayIntervals(settings);
    // The kind is set from the stored list; an empty list resets it below to sun positions for the
    // defaults.
    IntervalBaseBox->setCurrentIndex(StoredAsTimesOfDay(settings) ? 1 : 0);
    if (Intervals.empty()) {
        IntervalBaseBox->setCurrentIndex(0);
        Intervals = DefaultIntervals;
    }
    ShowIntervals();
    RebuildDayNight(QString(), QString());
    const auto select = [&settings](QComboBox* box, const TNumberKey& key) {
        // A missing or non-number key gives 0; an index past the box's end gives no choice.
        const int index = settings.TypeOf(key) == SettingsNumber ? settings.Get(key).AsInteger() : 0;
        box->setCurrentIndex(index < box->count() ? index : -1);
    };
    select(DayIntervalBox, Keys::Data::DayNightRatio::Day);
    select(NightIntervalBox, Keys::Data::DayNightRatio::Night);
}

bool TIntervalSettingsFrm::IsValid() {
    const bool intervals = MarkValid(DayIntervalsUsable(Intervals), IntervalListView);
    // Day and night must be chosen only while DiurnalityUsed is set; all three checks run, so each
    // invalid control is marked.
    const bool day = MarkValid(!DiurnalityUsed || DayIntervalBox->currentIndex() >= 0, DayIntervalBox);
    const bool night = MarkValid(!DiurnalityUsed || NightIntervalBox->currentIndex() >= 0, NightIntervalBox);
    return intervals && day && night;
}
