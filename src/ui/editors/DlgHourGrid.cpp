/*
 * Hour-grid editor built on TMarkerListDialog. Each position is a number of seconds since
 * midnight, shown as a time and edited with a time picker. In regular mode a spin box gives the
 * step, and it is enabled only while Custom is not chosen. SetData and GetData convert between the
 * stored text and these widgets through ParseHourGrid and HourGridText.
 */
#include "ui/editors/DlgHourGrid.h"

#include "app/editing/OverlayTexts.h"
#include "data/DateTimeFormats.h"
#include "ui/editors/SpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

THourGridDialog::THourGridDialog(QWidget* parent) : TMarkerListDialog(parent) {
    setWindowTitle(QStringLiteral("Edit hour grid"));
    RegularRadio = new QRadioButton(QStringLiteral("Regular steps of"));
    RegularRadio->setObjectName(QStringLiteral("RegularRadio"));
    RegularRadio->setChecked(true);
    HourStepUpDown = new TSpinBox(MinHourStep, MaxHourStep, 3);
    HourStepUpDown->setObjectName(QStringLiteral("HourStepUpDown"));
    auto* regular = new QHBoxLayout;
    regular->addWidget(RegularRadio);
    regular->addWidget(HourStepUpDown);
    regular->addWidget(new QLabel(QStringLiteral("hours")));
    regular->addStretch(1);
    auto* modes = new QVBoxLayout;
    modes->addLayout(regular);
    // Build calls ModeChanged, which uses HourStepUpDown, so the spin box must exist before this
    // call.
    Build(modes);
}

void THourGridDialog::SetData(const std::string& text) {
    const THourGridData data = ParseHourGrid(text);
    HourStepUpDown->setValue(data.Step);
    Positions = data.Seconds;
    (data.Regular ? RegularRadio : CustomRadio)->setChecked(true);
    ShowPositions();
}

std::string THourGridDialog::GetData() const {
    THourGridData data;
    // Any state other than Custom counts as regular.
    data.Regular = !CustomRadio->isChecked();
    data.Step = HourStepUpDown->value();
    data.Seconds = Positions;
    return HourGridText(data);
}

void THourGridDialog::ModeChanged() {
    TMarkerListDialog::ModeChanged();
    // The base class first enables the list and its buttons; the step is then disabled exactly in
    // Custom mode.
    HourStepUpDown->setEnabled(!CustomRadio->isChecked());
}

QString THourGridDialog::RowText(int position) const {
    // Seconds become a fraction of a day: 43200 becomes 0.5.
    return QString::fromStdString(FormatLongTime(position / 86400.0));
}

QWidget* THourGridDialog::CreatePicker(int position) {
    // addSecs wraps past midnight, so 90000 seconds shows as 01:00:00.
    auto* picker = new QTimeEdit(QTime(0, 0).addSecs(position));
    picker->setObjectName(QStringLiteral("TimePicker"));
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

int THourGridDialog::PickerPosition() const {
    // The result always lies between 0 and 86399.
    return QTime(0, 0).secsTo(static_cast<QTimeEdit*>(Picker)->time());
}
