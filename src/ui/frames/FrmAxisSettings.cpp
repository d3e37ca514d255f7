/*
 * Edits one axis stored under Section: visibility, data format, text angle, a scale of four rows
 * (Min, Max, Start, Step) that are each Auto or Custom, and a sorted list of marker positions.
 * SetAxisKind chooses real, cosinor, date or time handling. The kind decides which row controls
 * are shown, how ReadSettings fills them and how GetFragment turns them back into a fragment
 * nested under the section. Markers live in MarkerPositions, ShowMarkers shows them, and
 * TMarkerDelegate edits them in place by removing the edited position and reinserting it in order.
 * Angle, format and visibility changes are sent as previews at once.
 */
#include "ui/frames/FrmAxisSettings.h"

#include "charts/ChrActivity.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"
#include "settings/SettingsNode.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrameDates.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These are row indices into ScaleRows, RowNames and RowKeys, which must all keep this order.
enum { RowMin, RowMax, RowStart, RowStep };
const std::array<const char*, 4> RowNames{"Min", "Max", "Start", "Step"};
const std::array<const TSettingsKey*, 4> RowKeys{&Keys::AxisMember::Min, &Keys::AxisMember::Max,
                                                 &Keys::AxisMember::Start, &Keys::AxisMember::Step};
constexpr double DaySeconds = 86400;

// Converts seconds to a fraction of a day rounded to nine decimals, so 3600 s (0.0416666...) is
// stored as 0.041666667.
double RoundedDayFraction(double seconds) {
    return std::round(seconds / DaySeconds * 1e9) / 1e9;
}

// "2h", "30m" or "90s": the largest unit that divides the step.
std::string StepText(int seconds) {
    // For 5400 s: not a whole number of hours but 90 minutes, so "90m".
    if (seconds % 3600 == 0) {
        return std::to_string(seconds / 3600) + "h";
    }
    if (seconds % 60 == 0) {
        return std::to_string(seconds / 60) + "m";
    }
    return std::to_string(seconds) + "s";
}

// This is the inverse of StepText. The last character is the unit and the text before it the
// number, so "30m" gives 1800 and "2h" gives 7200. Any other last character counts as seconds, and
// an empty text gives 0.
int StepSeconds(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    // The cast truncates a fractional number before scaling, so "1.5h" gives 3600.
    const int value = static_cast<int>(StrToFloatTolerant(text.substr(0, text.size() - 1)));
    switch (text.back()) {
    case 'h':
        return value * 3600;
    case 'm':
        return value * 60;
    default:
        return value;
    }
}

} // namespace

// Markers are edited in place: a date picker, a time picker or a text edit over the position cell;
// clicking elsewhere accepts, Escape discards.
class TMarkerDelegate : public QStyledItemDelegate {
public:
    explicit TMarkerDelegate(TAxisSettingsFrm* frame) : QStyledItemDelegate(frame), Frame(frame) {}

    // The editor type follows the axis kind when editing starts: a line edit for real and cosinor,
    // a date picker for the date kind, a time picker otherwise. Each is named PosEdit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        if (Frame->IsRealKind()) {
            auto* editor = new QLineEdit(parent);
            editor->setObjectName(QStringLiteral("PosEdit"));
            return editor;
        }
        if (Frame->IsDateKind()) {
            auto* editor = new QDateEdit(parent);
            editor->setObjectName(QStringLiteral("PosEdit"));
            editor->setMinimumDate(FirstPickerDate());
            return editor;
        }
        auto* editor = new QTimeEdit(parent);
        editor->setObjectName(QStringLiteral("PosEdit"));
        editor->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The value comes from the frame's marker positions by row, not from the cell text.
        const double position = Frame->Markers().at(index.row());
        if (auto* text = qobject_cast<QLineEdit*>(editor)) {
            text->setText(QString::fromStdString(FormatGeneralNumber(position, '.')));
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            date->setDate(DateOfValue(position));
        } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
            // Time positions are seconds after midnight.
            time->setTime(QTime(0, 0).addSecs(CheckedInteger(position)));
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        double position = 0;
        if (auto* text = qobject_cast<QLineEdit*>(editor)) {
            // An unparsable text returns before any change, so the marker keeps its old position.
            // For a new marker, NewMarkerPending stays set and MarkerEditorClosed later drops it.
            const std::optional<double> typed = ParseNumber(text->text().toStdString(), NoBound, NoBound);
            if (!typed) {
                return;
            }
            position = *typed;
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            position = ValueOfDate(date->date());
        } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
            position = QTime(0, 0).secsTo(time->time());
        }
        // Clearing the flag before the close handler runs keeps a just-added marker that received
        // a position.
        Frame->NewMarkerPending = false;
        // The position is removed here and reinserted in sorted order by InsertMarker, so an
        // edited marker moves to its new place in the list.
        Frame->MarkerPositions.erase(Frame->MarkerPositions.begin() + index.row());
        // The list is rebuilt after the view has finished with the editor.
        QMetaObject::invokeMethod(
            Frame, [frame = Frame, position] { frame->InsertMarker(position); }, Qt::QueuedConnection);
    }

private:
    TAxisSettingsFrm* Frame;
};

TAxisSettingsFrm::TAxisSettingsFrm(const TObjectKey& section, QWidget* parent)
    : TSettingsFrame(parent), Section(section) {
    setObjectName(QString::fromLatin1(section.Path()));
    VisibleCheck = new QCheckBox(QStringLiteral("Visible"));
    VisibleCheck->setObjectName(QStringLiteral("VisibleCheck"));
    // Stays hidden until ShowVisibility shows it.
    VisibleCheck->hide();
    FormatBox = new QComboBox;
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    FormatBox->setEditable(true);
    // Typed formats are not added to the list; on Enter the preview takes the typed text through
    // currentText.
    FormatBox->setInsertPolicy(QComboBox::NoInsert);
    AngleSlider = new QSlider(Qt::Horizontal);
    AngleSlider->setObjectName(QStringLiteral("AngleSlider"));
    AngleSlider->setRange(-90, 90);
    AngleSlider->setTickInterval(15);
    AngleSlider->setTickPosition(QSlider::TicksBelow);
    AngleEdit = new TSpinBox(-90, 90, 0);
    AngleEdit->setObjectName(QStringLiteral("AngleEdit"));
    // The spin box has no arrow buttons, so the angle changes through the slider or by typing and
    // pressing Enter.
    AngleEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);

    ScaleBox = new QGroupBox(QStringLiteral(" Scale"));

    ScaleBox->setObjectName(QStringLiteral("ScaleBox"));
    auto* scale = new QGridLayout(ScaleBox);
    for (int row = 0; row < 4; ++row) {
        TScaleRow& r = ScaleRows[row];
        r.Caption = new QLabel(QString::fromLatin1(RowNames[row]));
        const QString rowName = QString::fromLatin1(RowNames[row]);
        r.Auto = new QRadioButton(QStringLiteral("Auto"));
        r.Auto->setObjectName(rowName + QStringLiteral("AutoRadio"));
        r.Auto->setChecked(true);
        r.Custom = new QRadioButton;
        r.Custom->setObjectName(rowName + QStringLiteral("CustomRadio"));
        // Each row gets its own button group. Auto-exclusive radio buttons otherwise act across
        // one parent, which would make all eight radios in the scale box exclusive together.
        auto* group = new QButtonGroup(this);
        group->addButton(r.Auto);
        group->addButton(r.Custom);
        scale->addWidget(r.Caption, row, 0);
        scale->addWidget(r.Auto, row, 1);
        scale->addWidget(r.Custom, row, 2);
        // Min, Max and Start get a date picker in column 3, and Step uses StepBox there instead.
        if (row != RowStep) {
            r.Date = new QDateEdit(FirstPickerDate());
            r.Date->setObjectName(rowName + QStringLiteral("Date"));
            r.Date->setMinimumDate(FirstPickerDate());
            r.Date->setCalendarPopup(true);
            scale->addWidget(r.Date, row, 3);
            connect(r.Date, &QDateEdit::dateChanged, r.Custom,
                    [custom = r.Custom] { custom->setChecked(true); });
        }
        // Every row has a number edit in column 5, used by the real kinds.
        r.Number = new QLineEdit;
        r.Number->setObjectName(rowName + QStringLiteral("Edit"));
        scale->addWidget(r.Number, row, 5);
        connect(r.Number, &QLineEdit::textEdited, r.Custom,
                [custom = r.Custom] { custom->setChecked(true); });
        // Only Start and Step get a time picker, in column 4.
        if (row == RowStart || row == RowStep) {
            r.Time = new QTimeEdit;
            r.Time->setObjectName(rowName + QStringLiteral("Time"));
            r.Time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            scale->addWidget(r.Time, row, 4);
            connect(r.Time, &QTimeEdit::timeChanged, r.Custom,
                    [custom = r.Custom] { custom->setChecked(true); });
        }
    }
    StepBox = new QComboBox;
    StepBox->setObjectName(QStringLiteral("StepBox"));
    // These are the step choices of the date kind. ReadSettings selects a stored step only if it
    // is one of these texts.
    StepBox->addItems({QStringLiteral("1d"), QStringLiteral("7d"), QStringLiteral("10d"),
                       QStringLiteral("1M"), QStringLiteral("3M"), QStringLiteral("6M"),
                       QStringLiteral("1y")});
    scale->addWidget(StepBox, RowStep, 3);
    // activated fires only on a user choice, not when ReadSettings sets the text, so loading does
    // not check Custom.
    connect(StepBox, &QComboBox::activated, ScaleRows[RowStep].Custom,
            [this] { ScaleRows[RowStep].Custom->setChecked(true); });

    MarkerBox = new QGroupBox(QStringLiteral("Markers"));

    MarkerBox->setObjectName(QStringLiteral("MarkerBox"));
    MarkerList = new QTreeWidget;
    MarkerList->setObjectName(QStringLiteral("MarkerList"));
    MarkerList->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Position")});
    MarkerList->setRootIsDecorated(false);
    auto* delegate = new TMarkerDelegate(this);
    MarkerList->setItemDelegateForColumn(1, delegate);
    // Queued so that MarkerEditorClosed runs after the editor is gone and after any reinsertion
    // that setModelData queued.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, &TAxisSettingsFrm::MarkerEditorClosed,
            Qt::QueuedConnection);
    // Only a double click opens the editor on an existing marker; Add opens it directly.
    MarkerList->setEditTriggers(QAbstractItemView::DoubleClicked);
    AddBtn = new QPushButton(QStringLiteral("Add"));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    auto* markerButtons = new QVBoxLayout;
    markerButtons->addWidget(AddBtn);
    markerButtons->addWidget(DeleteBtn);
    markerButtons->addStretch(1);
    auto* markers = new QHBoxLayout(MarkerBox);
    markers->addWidget(MarkerList, 1);
    markers->addLayout(markerButtons);

    auto* angle = new QHBoxLayout;
    angle->addWidget(AngleSlider, 1);
    angle->addWidget(AngleEdit);
    auto* top = new QGridLayout;
    top->addWidget(VisibleCheck, 0, 0, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Data format")), 1, 0);
    top->addWidget(FormatBox, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Text angle")), 2, 0);
    top->addLayout(angle, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ScaleBox);
    layout->addWidget(MarkerBox);
    layout->addStretch(1);

    connect(VisibleCheck, &QCheckBox::clicked, this, [this](bool checked) {
        SendPreview(TSettingsFragment().Boolean(Key(Keys::AxisMember::Visible), checked));
    });
    // The blocker stops the spin box's valueChanged from echoing back. While the slider is
    // dragged, each value it passes is previewed.
    connect(AngleSlider, &QSlider::valueChanged, this, [this](int value) {
        const QSignalBlocker blocker(AngleEdit);
        AngleEdit->setValue(value);
        PreviewAngle(value);
    });
    // A typed angle reaches the slider and the preview only when Enter commits it.
    connect(AngleEdit, &TSpinBox::Committed, this, [this](int value) {
        const QSignalBlocker blocker(AngleSlider);
        AngleSlider->setValue(value);
        PreviewAngle(value);
    });
    const auto previewFormat = [this] {
        SendPreview(TSettingsFragment().String(Key(Keys::AxisMember::DataFormat),
                                               FormatBox->currentText().toStdString()));
    };
    connect(FormatBox, &QComboBox::activated, this, previewFormat);
    connect(FormatBox->lineEdit(), &QLineEdit::returnPressed, this, previewFormat);
    connect(AddBtn, &QPushButton::clicked, this, &TAxisSettingsFrm::AddMarker);
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        // With no current item the row is -1 and nothing is deleted.
        const int row = MarkerList->indexOfTopLevelItem(MarkerList->currentItem());
        if (row >= 0) {
            MarkerPositions.erase(MarkerPositions.begin() + row);
            ShowMarkers();
        }
    });
    // The frame starts as the time kind until SetAxisKind is called again.
    SetAxisKind(QStringLiteral("time"));
}

// Member keys become full paths under the section, for previews that are not wrapped in the
// section object.
std::string TAxisSettingsFrm::Key(const TSettingsKey& member) const {
    return MemberPath(Section.Path(), member);
}

void TAxisSettingsFrm::PreviewAngle(int angle) {
    SendPreview(
        TSettingsFragment().Number(Key(Keys::AxisMember::TextAngle), angle).String(Keys::StopAt, "Axes"));
}

void TAxisSettingsFrm::SetAxisKind(const QString& kind) {
    // Kinds compare without case. "cosinor" is also real, "real" is real, "time" is the time kind,
    // and any other text is the date kind.
    const QString lower = kind.toLower();
    CosinorKind = lower == QLatin1String("cosinor");
    RealKind = CosinorKind || lower == QLatin1String("real");
    DateKind = !RealKind && lower != QLatin1String("time");
    if (RealKind) {
        SetFormats({QStringLiteral("f"), QStringLiteral("fff")});
        // Real kinds reset the four row texts whenever the kind is set. The kind must therefore be
        // set before ReadSettings, which also branches on it; otherwise these defaults would
        // overwrite stored numbers.
        const std::array<const char*, 4> defaults{"0", "255", "0", "50"};
        for (int row = 0; row < 4; ++row) {
            ScaleRows[row].Number->setText(QString::fromLatin1(defaults[row]));
        }
    } else {
        SetFormats(DateKind ? QStringList{QStringLiteral("DD.MM.YY"), QStringLiteral("MMM YY")}
                            : QStringList{QStringLiteral("HH:mm")});
    }
    ShowKindControls();
}

void TAxisSettingsFrm::ShowKindControls() {
    for (int row = 0; row < 4; ++row) {
        const TScaleRow& r = ScaleRows[row];
        // The time kind has neither minimum nor maximum, the cosinor radius no minimum.
        const bool rowShown =
            (RealKind && !(CosinorKind && row == RowMin)) || DateKind || row == RowStart || row == RowStep;
        for (QWidget* widget : {r.Caption, static_cast<QWidget*>(r.Auto), static_cast<QWidget*>(r.Custom)}) {
            widget->setVisible(rowShown);
        }
        // Pickers follow the kind alone: date pickers for the date kind, time pickers only when
        // the kind is neither date nor real.
        if (r.Date) {
            r.Date->setVisible(DateKind);
        }
        if (r.Time) {
            r.Time->setVisible(!DateKind && !RealKind);
        }
        r.Number->setVisible(RealKind);
    }
    // The step combo fills the step row's date column only for the date kind.
    StepBox->setVisible(DateKind);
    for (QWidget* control : {static_cast<QWidget*>(AngleSlider), static_cast<QWidget*>(AngleEdit)}) {
        control->setVisible(!CosinorKind);
    }
    MarkerBox->setVisible(!CosinorKind);
}

void TAxisSettingsFrm::SetFormats(const QStringList& formats) {
    // Replacing the list drops any format that ReadSettings inserted, and the first entry becomes
    // current.
    FormatBox->clear();
    FormatBox->addItems(formats);
    FormatBox->setCurrentIndex(0);
}

void TAxisSettingsFrm::ShowVisibility(bool shown) {
    VisibleCheck->setVisible(shown);
}

void TAxisSettingsFrm::ShowScaleAndMarkers(bool shown) {
    ScaleBox->setVisible(shown);
    // Markers stay hidden for cosinor even when shown here.
    MarkerBox->setVisible(shown && !CosinorKind);
}

QString TAxisSettingsFrm::MarkerText(double position) const {
    // Real positions are shown as plain numbers, date positions as short dates, and time positions
    // as seconds after midnight in HH:mm:ss.
    if (RealKind) {
        return QString::fromStdString(FormatGeneralNumber(position, '.'));
    }
    if (DateKind) {
        return QString::fromStdString(FormatShortDate(position));
    }
    return QTime(0, 0).addSecs(CheckedInteger(position)).toString(QStringLiteral("HH:mm:ss"));
}

void TAxisSettingsFrm::ShowMarkers() {
    // The list is rebuilt from MarkerPositions each time, and column 0 numbers the rows from 1.
    MarkerList->clear();
    for (std::size_t i = 0; i < MarkerPositions.size(); ++i) {
        auto* item =
            new QTreeWidgetItem(MarkerList, {QString::number(i + 1), MarkerText(MarkerPositions[i])});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

int TAxisSettingsFrm::InsertMarker(double position) {
    // lower_bound keeps the list ascending and places a position before an equal one, so inserting
    // 4 into 1, 3, 5 gives row 2.
    const auto place = std::lower_bound(MarkerPositions.begin(), MarkerPositions.end(), position);
    const int row = static_cast<int>(place - MarkerPositions.begin());
    MarkerPositions.insert(place, position);
    ShowMarkers();
    MarkerList->setCurrentItem(MarkerList->topLevelItem(row));
    return row;
}

void TAxisSettingsFrm::MarkerEditorClosed() {
    // A marker whose first edit was cancelled has no position of its own.
    if (NewMarkerPending && !MarkerPositions.empty()) {
        // The new marker is the last one, since AddMarker appends it unsorted and setModelData
        // clears the flag once it is reinserted.
        MarkerPositions.pop_back();
        ShowMarkers();
    }
    NewMarkerPending = false;
}

void TAxisSettingsFrm::AddMarker() {
    NewMarkerPending = true;
    // The date kind starts a new marker at SettingsDayBase and the other kinds at 0. It stays
    // appended unsorted until its edit commits.
    MarkerPositions.push_back(DateKind ? SettingsDayBase : 0);
    ShowMarkers();
    QTreeWidgetItem* item = MarkerList->topLevelItem(MarkerList->topLevelItemCount() - 1);
    MarkerList->setCurrentItem(item);
    MarkerList->scrollToItem(item);
    // Opens the position editor at once. Escape leaves NewMarkerPending set, so MarkerEditorClosed
    // removes the marker again.
    MarkerList->editItem(item, 1);
}

std::string TAxisSettingsFrm::MarkersJson() const {
    // Builds a JSON array of objects that each hold only the position member; with no markers the
    // result is "[]".
    std::string json = "[";
    for (std::size_t i = 0; i < MarkerPositions.size(); ++i) {
        json += (i ? ",{" : "{") +
                TSettingsFragment().Number(Keys::Marker::Position, MarkerPositions[i]).Members() + "}";
    }
    return json + "]";
}

double TAxisSettingsFrm::RowDay(int row) const {
    const TScaleRow& r = ScaleRows[row];
    // Picker dates become settings days by subtracting SettingsDayBase, and an Auto row gives
    // NoBound.
    return r.Custom->isChecked() ? ValueOfDate(r.Date->date()) - SettingsDayBase : NoBound;
}

double TAxisSettingsFrm::RowNumber(int row) {
    TScaleRow& r = ScaleRows[row];
    if (!r.Custom->isChecked()) {
        return NoBound;
    }
    // An unparsable custom text sets the row back to Auto, so GetFragment changes the dialog as a
    // side effect and writes NoBound.
    const std::optional<double> number = ParseNumber(r.Number->text().toStdString(), NoBound, NoBound);
    if (!number) {
        r.Auto->setChecked(true);
        return NoBound;
    }
    return *number;
}

double TAxisSettingsFrm::RowTime(int row) const {
    const TScaleRow& r = ScaleRows[row];
    // Only rows with a time picker give a value, as a rounded day fraction.
    return r.Custom->isChecked() && r.Time ? RoundedDayFraction(QTime(0, 0).secsTo(r.Time->time())) : NoBound;
}

TSettingsFragment TAxisSettingsFrm::GetFragment() {
    TSettingsFragment axis;
    // These three members are written for every kind.
    axis.Number(Keys::AxisMember::TextAngle, AngleSlider->value())
        .String(Keys::AxisMember::DataFormat, FormatBox->currentText().toStdString())
        .Boolean(Keys::AxisMember::Visible, VisibleCheck->isChecked());
    if (RealKind) {
        // Cosinor has no minimum, so its Min is always NoBound.
        axis.Number(Keys::AxisMember::Min, CosinorKind ? NoBound : RowNumber(RowMin))
            .Number(Keys::AxisMember::Max, RowNumber(RowMax))
            .Number(Keys::AxisMember::Start, RowNumber(RowStart));
        const double step = RowNumber(RowStep);
        // A NaN step is written as null. Otherwise the text itself is stored with a comma turned
        // into a dot, so "2,5" is written "2.5".
        if (std::isnan(step)) {
            axis.Null(Keys::AxisMember::Step);
        } else {
            axis.String(Keys::AxisMember::Step,
                        ScaleRows[RowStep].Number->text().replace(',', '.').toStdString());
        }
        axis.Json(Keys::AxisMember::Markers, MarkersJson());
        // The members are wrapped as one object under the section key.
        return TSettingsFragment().Json(Section, axis.Object());
    }
    // Date rows give settings days. The time kind has no Min or Max, and its Start is a fraction
    // of a day.
    const double min = DateKind ? RowDay(RowMin) : NoBound;
    const double start = DateKind ? RowDay(RowStart) : RowTime(RowStart);
    axis.Number(Keys::AxisMember::Min, min)
        .Number(Keys::AxisMember::Max, DateKind ? RowDay(RowMax) : NoBound);
    // A NaN start takes the minimum, which for the time kind is NoBound as well.
    axis.Number(Keys::AxisMember::Start, std::isnan(start) ? min : start);
    if (!ScaleRows[RowStep].Custom->isChecked()) {
        axis.Null(Keys::AxisMember::Step);
    } else if (DateKind) {
        axis.String(Keys::AxisMember::Step, StepBox->currentText().toStdString());
    } else {
        // The step time becomes its largest exact unit, so 01:30:00 is 5400 s and is written
        // "90m".
        axis.String(Keys::AxisMember::Step, StepText(QTime(0, 0).secsTo(ScaleRows[RowStep].Time->time())));
    }
    axis.Json(Keys::AxisMember::Markers, MarkersJson());
    return TSettingsFragment().Json(Section, axis.Object());
}

void TAxisSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    // Without the section nothing is changed, and Leave is only reached after a successful Enter.
    if (!settings.Enter(Section)) {
        return;
    }
    // Stored angles outside the slider's range are clamped, so 120 becomes 90.
    const int angle = std::clamp(settings.Get(Keys::AxisMember::TextAngle).AsInteger(), -90, 90);
    // The slider's signals are blocked so that loading sends no preview. Setting the spin box
    // emits no Committed, since only Enter does.
    AngleSlider->blockSignals(true);
    AngleSlider->setValue(angle);
    AngleSlider->blockSignals(false);
    AngleEdit->setValue(angle);
    if (settings.Exists(Keys::AxisMember::DataFormat)) {
        const QString format = QString::fromStdString(settings.Get(Keys::AxisMember::DataFormat).AsString());
        int index = FormatBox->findText(format);
        // A stored format missing from the list is inserted at the top so that it stays selected.
        if (index < 0) {
            FormatBox->insertItem(0, format);
            index = 0;
        }
        FormatBox->setCurrentIndex(index);
    }
    VisibleCheck->setChecked(settings.Get(Keys::AxisMember::Visible).AsBoolean());
    for (int row = 0; row < 4; ++row) {
        TScaleRow& r = ScaleRows[row];
        const TSettingsKey& key = *RowKeys[row];
        const bool custom = settings.Exists(key) && !settings.IsNull(key);
        // The branches go by kind. Real kinds take the stored text as it is. Date steps select the
        // combo text, and time steps are parsed from text such as "90m". Date rows add
        // SettingsDayBase back. A time Start turns a day fraction into seconds, so 0.25 becomes
        // 21600, or 06:00:00. Min and Max of the time kind have no control and only set the radio.
        if (custom && RealKind) {
            r.Number->setText(QString::fromStdString(settings.Get(key).AsString()));
        } else if (custom && row == RowStep && DateKind) {
            // On this non-editable combo, a text that is not among the items leaves the current
            // step unchanged.
            StepBox->setCurrentText(QString::fromStdString(settings.Get(key).AsString()));
        } else if (custom && row == RowStep) {
            r.Time->setTime(QTime(0, 0).addSecs(StepSeconds(settings.Get(key).AsString())));
        } else if (custom && DateKind) {
            r.Date->setDate(DateOfValue(settings.Get(key).AsDouble() + SettingsDayBase));
        } else if (custom && r.Time) {
            r.Time->setTime(
                QTime(0, 0).addSecs(CheckedInteger(std::round(settings.Get(key).AsDouble() * DaySeconds))));
        }
        (custom ? r.Custom : r.Auto)->setChecked(true);
    }
    MarkerPositions.clear();
    if (settings.IsList(Keys::AxisMember::Markers)) {
        for (int i = 0; i < settings.CountOf(Keys::AxisMember::Markers); ++i) {
            MarkerPositions.push_back(
                settings.Get(ElementPath(Keys::AxisMember::Markers, i, Keys::Marker::Position)).AsDouble());
        }
        // Sorted because InsertMarker's lower_bound needs an ascending list.
        std::sort(MarkerPositions.begin(), MarkerPositions.end());
    }
    ShowMarkers();
    settings.Leave();
}

void TAxisSettingsFrm::DeselectFormat() {
    FormatBox->lineEdit()->deselect();
}

void TAxisSettingsFrm::ShowAutomaticRange(double start, double end) {
    // Only the date kind shows automatic dates.
    if (!DateKind) {
        return;
    }
    // Min and Start show the start of the automatic range and Max its end, but only for rows still
    // on Auto. The blocker keeps the dateChanged handler from checking Custom.
    for (const auto& [row, value] :
         {std::pair{RowMin, start}, std::pair{RowStart, start}, std::pair{RowMax, end}}) {
        const TScaleRow& scale = ScaleRows[row];
        if (scale.Auto->isChecked()) {
            const QSignalBlocker blocker(scale.Date);
            scale.Date->setDate(DateOfValue(value));
        }
    }
}

void TAxisSettingsFrm::HideMinimumAndMaximum() {
    // Hides the captions, radios and date pickers of Min and Max. A later SetAxisKind shows them
    // again through ShowKindControls.
    for (const int row : {RowMin, RowMax}) {
        const TScaleRow& scale = ScaleRows[row];
        for (QWidget* control : {scale.Caption, static_cast<QWidget*>(scale.Auto),
                                 static_cast<QWidget*>(scale.Custom), static_cast<QWidget*>(scale.Date)}) {
            control->hide();
        }
    }
}
