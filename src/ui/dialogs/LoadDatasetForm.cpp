/*
 * Lists the locally cached dataset records, followed by download requests added in this dialog,
 * and builds new requests from a database connection. Adding a request goes step by step:
 * connection parameters, then the animals, one animal's activity modes, that mode's study dates,
 * and finally Load. Each step clears and disables the steps after it, and changing a parameter
 * drops the session. Deleting a stored record only marks it in Marked, so the list's rows are the
 * unmarked cache records in cache order, followed by Requests. DeletedRecords reports the marked
 * ones. Retry, by contrast, marks the record in the cache at once.
 */
#include "ui/dialogs/LoadDatasetForm.h"
#include "ui/KeyboardAccess.h"
#include "ui/dialogs/ConnectionFields.h"

#include "data/ActivityData.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

const char* const Caption = "Load dataset";
// Day numbers count whole days from this date: DayZero itself is day 0 and the next day is day 1.
const QDate DayZero(1899, 12, 30);

int DayNumber(const QDate& date) {
    return static_cast<int>(DayZero.daysTo(date));
}

QDate DateOf(double dayNumber) {
    // The fraction of a day is floored away, so 2.75 gives the date two days after DayZero.
    return DayZero.addDays(CheckedInteger<qint64>(std::floor(dayNumber)));
}

// Sets the object name and returns the same widget, so creation and naming fit in one assignment.
template <typename TWidget> TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void ShowError(const std::string& text) {
    UserDialogs().ShowMessage(text, Caption, TMessageKind::Error);
}

} // namespace

// Marked starts with one false entry per cache record, so every stored record is visible at first.
TLoadDatasetForm::TLoadDatasetForm(TDataCache& cache, const std::string& connectionsArray, QWidget* parent)
    : QDialog(parent), Cache(cache), Connections(PrivateConnections),
      Marked(static_cast<std::size_t>(cache.Count())) {
    setWindowTitle(QString::fromLatin1(Caption));
    setMinimumSize(464, 485);
    resize(468, 491);
    Connections.Assign(connectionsArray);

    auto* local = new QGroupBox(QStringLiteral(" Locally available datasets"), this);
    DatasetsList = Named(new QListWidget(local), "DatasetsList");
    DatasetsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DeleteBtn = Named(new QPushButton(QStringLiteral("Delete"), local), "DeleteBtn");
    AddBtn = Named(new QPushButton(QStringLiteral("Add"), local), "AddBtn");
    RetryBtn = Named(new QPushButton(QStringLiteral("Retry"), local), "RetryBtn");
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(DeleteBtn);
    listButtons->addWidget(AddBtn);
    listButtons->addWidget(RetryBtn);
    auto* localLayout = new QVBoxLayout(local);
    localLayout->addWidget(DatasetsList, 1);
    localLayout->addLayout(listButtons);

    ConnectionGroup = new QGroupBox(QStringLiteral(" Database connection"), this);
    auto* form = new QFormLayout(ConnectionGroup);
    ConnectionBox = Named(new QComboBox(ConnectionGroup), "ConnectionBox");
    form->addRow(QStringLiteral("Connection name"), ConnectionBox);
    Fields = new TConnectionFields(ConnectionGroup, form);
    GetDataBtn = Named(new QPushButton(QStringLiteral("Get animal data"), ConnectionGroup), "GetDataBtn");
    Fields->TestRow()->addWidget(GetDataBtn);
    AnimalPicker = Named(new QComboBox(ConnectionGroup), "AnimalPicker");
    form->addRow(QStringLiteral("Animal"), AnimalPicker);
    ActivityModePicker = Named(new QComboBox(ConnectionGroup), "ActivityModePicker");
    form->addRow(QStringLiteral("Activity mode"), ActivityModePicker);
    StartDatePicker = Named(new QDateEdit(ConnectionGroup), "StartDatePicker");
    EndDatePicker = Named(new QDateEdit(ConnectionGroup), "EndDatePicker");
    for (QDateEdit* picker : {StartDatePicker, EndDatePicker}) {
        picker->setCalendarPopup(true);
    }
    form->addRow(QStringLiteral("Start date"), StartDatePicker);
    form->addRow(QStringLiteral("End date"), EndDatePicker);
    LoadBtn = Named(new QPushButton(QStringLiteral("Load"), ConnectionGroup), "LoadBtn");
    form->addRow(LoadBtn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkBtn = Named(buttons->button(QDialogButtonBox::Ok), "OkBtn");
    Named(buttons->button(QDialogButtonBox::Cancel), "CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(local, 1);
    layout->addWidget(ConnectionGroup);
    layout->addWidget(buttons);

    // Item 0 is blank, meaning no stored connection, so combo index i + 1 is stored connection i.
    // ConnectionChosen and Load both depend on this offset.
    ConnectionBox->addItem(QString());
    for (int i = 0; i < Connections.Count(); ++i) {
        ConnectionBox->addItem(QString::fromStdString(Connections.NameAt(i)));
    }
    // Delete, Retry and OK stay disabled until a selection or a change enables them. The
    // connection group stays disabled until Add is clicked.
    DeleteBtn->setEnabled(false);
    RetryBtn->setEnabled(false);
    OkBtn->setEnabled(false);
    EnableConnectionGroup(false);
    RefreshList();

    connect(AddBtn, &QPushButton::clicked, this, [this] {
        EnableConnectionGroup(true);
        Fields->FocusHost();
    });
    connect(Fields, &TConnectionFields::Edited, this, &TLoadDatasetForm::ParameterChanged);
    connect(ConnectionBox, &QComboBox::activated, this, &TLoadDatasetForm::ConnectionChosen);
    connect(GetDataBtn, &QPushButton::clicked, this, &TLoadDatasetForm::GetAnimals);
    connect(AnimalPicker, &QComboBox::activated, this, &TLoadDatasetForm::AnimalChosen);
    connect(ActivityModePicker, &QComboBox::activated, this, &TLoadDatasetForm::ModeChosen);
    connect(LoadBtn, &QPushButton::clicked, this, &TLoadDatasetForm::Load);
    connect(DatasetsList, &QListWidget::itemSelectionChanged, this, &TLoadDatasetForm::ListClicked);
    connect(DeleteBtn, &QPushButton::clicked, this, &TLoadDatasetForm::DeleteEntries);
    connect(RetryBtn, &QPushButton::clicked, this, &TLoadDatasetForm::Retry);
    PrepareKeyboardAccess(this);
}

int TLoadDatasetForm::VisibleStoredCount() const {
    // The number of stored records not marked for deletion, which is also the number of list rows
    // that come before the first request.
    return static_cast<int>(std::count(Marked.begin(), Marked.end(), false));
}

// Maps a list row to its cache index by skipping marked records. With Marked = {false, true,
// false}, row 1 skips index 1 and returns index 2. Rows at or past the visible stored count belong
// to Requests and give -1.
int TLoadDatasetForm::StoredIndexOf(int entry) const {
    if (entry >= VisibleStoredCount()) {
        return -1;
    }
    for (int index = 0; index < static_cast<int>(Marked.size()); ++index) {
        // The post-decrement counts down one unmarked record at a time. The match happens when the
        // countdown is already zero on reaching an unmarked record.
        if (!Marked[static_cast<std::size_t>(index)] && entry-- == 0) {
            return index;
        }
    }
    return -1;
}

// The cache indices marked for deletion, in ascending order.
std::vector<int> TLoadDatasetForm::DeletedRecords() const {
    std::vector<int> deleted;
    for (int index = 0; index < static_cast<int>(Marked.size()); ++index) {
        if (Marked[static_cast<std::size_t>(index)]) {
            deleted.push_back(index);
        }
    }
    return deleted;
}

std::vector<int> TLoadDatasetForm::SelectedEntries() const {
    std::vector<int> selected;
    for (int entry = 0; entry < DatasetsList->count(); ++entry) {
        if (DatasetsList->item(entry)->isSelected()) {
            selected.push_back(entry);
        }
    }
    return selected;
}

// A stored row reads its record from the cache. A request row reads Requests at its row minus the
// visible stored count, so with 3 visible stored records, row 4 is Requests[1].
std::string TLoadDatasetForm::EntryText(int entry) const {
    const int stored = StoredIndexOf(entry);
    return stored >= 0 ? Cache.RecordText(stored)
                       : Requests[static_cast<std::size_t>(entry - VisibleStoredCount())];
}

// Rebuilds every row from its record text. The selection is restored by row number, and rows past
// the new count are dropped.
void TLoadDatasetForm::RefreshList() {
    std::vector<int> selected = SelectedEntries();
    DatasetsList->clear();
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    const int count = VisibleStoredCount() + static_cast<int>(Requests.size());
    for (int entry = 0; entry < count; ++entry) {
        const TSettingsHandle record(EntryText(entry));
        const int code = record.Get(Keys::CacheRecord::Code).AsInteger();
        // Codes 0 to 10 name the mode from ActivityModeNames. Any other code, negative ones
        // included, is shown as its number.
        const QString mode = code >= 0 && code <= 10
                                 ? QString::fromLatin1(ActivityModeNames[static_cast<std::size_t>(code)])
                                 : QString::number(code);
        QString first =
            QStringLiteral("%1, %2\u2013%3, %4, %5s")
                .arg(QString::fromStdString(StringAt(record, Keys::CacheRecord::AnimalName.Path())),
                     text(FormatShortDate(record.Get(Keys::CacheRecord::StartDate).AsDouble())),
                     text(FormatShortDate(record.Get(Keys::CacheRecord::EndDate).AsDouble() - 1)), mode,
                     QString::number(record.Get(Keys::CacheRecord::dt).AsInteger()));
        QString second =
            QStringLiteral("%1:%2 \u2013 %3")
                .arg(QString::fromStdString(StringAt(record, Keys::CacheRecord::Host.Path())),
                     QString::number(record.Get(Keys::CacheRecord::Port).AsInteger()),
                     QString::fromStdString(StringAt(record, Keys::CacheRecord::Database.Path())));
        if (record.Exists(Keys::CacheRecord::LoadDate)) {
            const double loaded = record.Get(Keys::CacheRecord::LoadDate).AsDouble();
            second +=
                QStringLiteral(", loaded ") + text(FormatShortDate(loaded) + " " + FormatLongTime(loaded));
        }
        const std::string state = StringAt(record, Keys::CacheRecord::State.Path());
        // SP_CustomBase stands for "no icon". The checks give a request the new-folder icon first;
        // after that a stored record's state decides, and a record with a file name but no such
        // state gets the apply icon.
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        if (StoredIndexOf(entry) < 0) {
            icon = QStyle::SP_FileDialogNewFolder;
        } else if (state == "Loading") {
            icon = QStyle::SP_ArrowDown;
        } else if (state == "Failed") {
            icon = QStyle::SP_MessageBoxCritical;
        } else if (state == "Retry") {
            icon = QStyle::SP_BrowserReload;
        } else if (record.Exists(Keys::CacheRecord::Filename)) {
            icon = QStyle::SP_DialogApplyButton;
        }
        auto* item = new QListWidgetItem(first + QLatin1Char('\n') + second, DatasetsList);
        if (icon != QStyle::SP_CustomBase) {
            item->setIcon(style()->standardIcon(icon));
        }
        // The record's state is kept in the item's user role next to its text.
        item->setData(Qt::UserRole, QString::fromStdString(state));
    }
    for (int entry : selected) {
        if (entry < DatasetsList->count()) {
            DatasetsList->item(entry)->setSelected(true);
        }
    }
}

// The picker chain is reset on both enabling and disabling, so an opened group always starts again
// from the animals.
void TLoadDatasetForm::EnableConnectionGroup(bool enabled) {
    ConnectionGroup->setEnabled(enabled);
    ResetAnimalGroup();
}

// Clears the loaded animals and modes and disables everything after the connection fields. The
// date pickers go back to the range from DayZero to 2100-01-01, with a start of 2000-01-01 and an
// end of today.
void TLoadDatasetForm::ResetAnimalGroup() {
    AnimalPicker->clear();
    ActivityModePicker->clear();
    Animals.clear();
    Modes.clear();
    for (QWidget* widget : std::initializer_list<QWidget*>{AnimalPicker, ActivityModePicker, StartDatePicker,
                                                           EndDatePicker, LoadBtn}) {
        widget->setEnabled(false);
    }
    for (QDateEdit* picker : {StartDatePicker, EndDatePicker}) {
        picker->setDateRange(DayZero, QDate(2100, 1, 1));
    }
    StartDatePicker->setDate(QDate(2000, 1, 1));
    EndDatePicker->setDate(QDate::currentDate());
}

// Dropping the session makes the next step connect again with the edited parameters. The choices
// loaded through the old session are cleared with it.
void TLoadDatasetForm::ParameterChanged() {
    Session.Disconnect();
    ResetAnimalGroup();
}

// The blank item 0 gives -1 and leaves the fields as they are. It still drops the session like any
// edit.
void TLoadDatasetForm::ConnectionChosen(int index) {
    const int stored = index - 1;
    if (stored >= 0) {
        Fields->Show(Connections.At(stored), Caption);
    }
    ParameterChanged();
}

// An existing session is reused. Only a TDatabaseError is reported here; any other exception
// passes on to the caller.
bool TLoadDatasetForm::EnsureSession() {
    if (Session.Connected()) {
        return true;
    }
    try {
        Session.Connect(Fields->Parameters());
    } catch (const TDatabaseError&) {
        ShowError("Connection failed.");
        return false;
    }
    return true;
}

void TLoadDatasetForm::GetAnimals() {
    if (!EnsureSession()) {
        return;
    }
    TBusyCursor busy;
    try {
        // The animals load into a local first, so a failed load keeps the previous list and
        // pickers untouched. The reset only happens after success.
        std::vector<TAnimal> animals = LoadAnimals(Session);
        ResetAnimalGroup();
        Animals = std::move(animals);
    } catch (const TDatabaseError&) {
        ShowError("Error loading animal names.");
        return;
    }
    AnimalPicker->setEnabled(true);
    for (const TAnimal& animal : Animals) {
        AnimalPicker->addItem(QString::fromStdString(animal.NameCode));
    }
    // With no animal selected, choosing even the first entry fires activated. The popup opens only
    // while the dialog is visible.
    AnimalPicker->setCurrentIndex(-1);
    if (isVisible()) {
        AnimalPicker->showPopup();
    }
}

void TLoadDatasetForm::AnimalChosen(int index) {
    if (index < 0 || index >= static_cast<int>(Animals.size()) || !EnsureSession()) {
        return;
    }
    TBusyCursor busy;
    // The modes are cleared before loading, so a failure leaves an empty, disabled mode picker.
    ActivityModePicker->clear();
    Modes.clear();
    try {
        Modes = LoadActivityModes(Session, Animals[static_cast<std::size_t>(index)].ID);
    } catch (const TDatabaseError&) {
        ShowError("Error loading activity modes.");
        return;
    }
    ActivityModePicker->setEnabled(true);
    for (const TActivityModeChoice& mode : Modes) {
        ActivityModePicker->addItem(QString::fromStdString(ModeChoiceText(mode)));
    }
    ActivityModePicker->setCurrentIndex(-1);
    // Dates and Load wait for a mode of this animal to be chosen.
    StartDatePicker->setEnabled(false);
    EndDatePicker->setEnabled(false);
    LoadBtn->setEnabled(false);
}

void TLoadDatasetForm::ModeChosen(int index) {
    // Disabled first, so every early return and every failure leaves Load disabled.
    LoadBtn->setEnabled(false);
    const int animal = AnimalPicker->currentIndex();
    if (index < 0 || index >= static_cast<int>(Modes.size()) || animal < 0 || !EnsureSession()) {
        return;
    }
    TBusyCursor busy;
    std::optional<TStudyDates> dates;
    try {
        dates = LoadStudyDates(Session, Animals[static_cast<std::size_t>(animal)].ID,
                               Modes[static_cast<std::size_t>(index)]);
    } catch (const TDatabaseError&) {
        ShowError("Error loading study dates.");
        return;
    }
    // Without study dates the pickers keep their current state, but Load is still enabled below.
    if (dates) {
        for (QDateEdit* picker : {StartDatePicker, EndDatePicker}) {
            picker->setEnabled(true);
            // The range is set before the dates, so each date falls inside the study range.
            picker->setDateRange(DateOf(dates->First), DateOf(dates->Last));
        }
        StartDatePicker->setDate(DateOf(dates->First));
        EndDatePicker->setDate(DateOf(dates->Last));
    }
    LoadBtn->setEnabled(true);
}

void TLoadDatasetForm::Load() {
    const int animal = AnimalPicker->currentIndex();
    const int mode = ActivityModePicker->currentIndex();
    if (animal < 0 || mode < 0) {
        return;
    }
    // The connection name is stored only when a stored connection is chosen. The blank item gives
    // an empty name.
    const std::string connection =
        ConnectionBox->currentIndex() > 0 ? ConnectionBox->currentText().toStdString() : "";
    // The request carries the password encrypted, which fails only without random bytes or a cipher.
    try {
        Requests.push_back(
            DownloadRequestText(connection, Fields->Parameters(), Animals[static_cast<std::size_t>(animal)],
                                Modes[static_cast<std::size_t>(mode)], DayNumber(StartDatePicker->date()),
                                DayNumber(EndDatePicker->date())));
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), Caption, TMessageKind::Error);
        return;
    }
    // The new request is the last row, since requests follow all stored rows, so selecting the
    // last item selects it.
    RefreshList();
    DatasetsList->item(DatasetsList->count() - 1)->setSelected(true);
    // Disabling the group also clears the animal chain for the next Add.
    EnableConnectionGroup(false);
    OkBtn->setEnabled(true);
}

void TLoadDatasetForm::ListClicked() {
    const int focused = DatasetsList->currentRow();
    // Delete needs the current row to be selected, not merely focused.
    const bool hasFocus = focused >= 0 && DatasetsList->currentItem()->isSelected();
    DeleteBtn->setEnabled(hasFocus);
    // OK is only enabled here, never disabled, once anything is selected.
    if (!DatasetsList->selectedItems().isEmpty()) {
        OkBtn->setEnabled(true);
    }
    // Retry is offered only for a stored record whose cache state is "Failed". Request rows give
    // -1 and so never qualify.
    RetryBtn->setEnabled(hasFocus && StoredIndexOf(focused) >= 0 &&
                         Cache.State(StoredIndexOf(focused)) == "Failed");
}

void TLoadDatasetForm::DeleteEntries() {
    const std::vector<int> selected = SelectedEntries();
    // Walking from the last row down handles request rows before any stored record is marked. That
    // keeps VisibleStoredCount, and with it each request's index, unchanged while requests are
    // erased. Marking a stored record never shifts the mapping of earlier rows.
    for (auto entry = selected.rbegin(); entry != selected.rend(); ++entry) {
        const int stored = StoredIndexOf(*entry);
        if (stored >= 0) {
            Marked[static_cast<std::size_t>(stored)] = true;
            // Marking a stored record is a change that needs OK. Erasing a request made in this
            // dialog does not enable it.
            OkBtn->setEnabled(true);
        } else {
            Requests.erase(Requests.begin() + (*entry - VisibleStoredCount()));
        }
    }
    // Cleared before the rebuild, so no row numbers are carried over onto the shifted rows.
    DatasetsList->clearSelection();
    RefreshList();
    DeleteBtn->setEnabled(false);
}

void TLoadDatasetForm::Retry() {
    // Acts on the current row only. A request row maps to -1 and does nothing.
    const int stored = StoredIndexOf(DatasetsList->currentRow());
    if (stored >= 0) {
        Cache.MarkForRetry(stored);
        RefreshList();
        OkBtn->setEnabled(true);
    }
}
