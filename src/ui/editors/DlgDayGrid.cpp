/*
 * Day-grid editor built on TMarkerListDialog. Each position is a day number counted from DayZero,
 * shown as a short date and edited with a date picker. SetData and GetData convert between the
 * stored text and the mode radio buttons plus Positions, through ParseDayGrid and DayGridText.
 */
#include "ui/editors/DlgDayGrid.h"

#include "app/editing/OverlayTexts.h"
#include "data/DateTimeFormats.h"
#include "data/Tools.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Day numbers count from the platform's day 0.
const QDate DayZero(1899, 12, 30);

} // namespace

TDayGridDialog::TDayGridDialog(QWidget* parent) : TMarkerListDialog(parent) {
    setWindowTitle(QStringLiteral("Edit day grid"));
    EachDayRadio = new QRadioButton(QStringLiteral("Each day (if there is enough room)"));
    EachDayRadio->setObjectName(QStringLiteral("EachDayRadio"));
    EachDayRadio->setChecked(true);
    MonthRadio = new QRadioButton(QStringLiteral("First day of each month"));
    MonthRadio->setObjectName(QStringLiteral("MonthRadio"));
    auto* modes = new QVBoxLayout;
    modes->addWidget(EachDayRadio);
    modes->addWidget(MonthRadio);
    // Build adds Custom after the two radio buttons already in `modes`, so it appears last.
    Build(modes);
}

void TDayGridDialog::SetData(const std::string& text) {
    const TDayGridData data = ParseDayGrid(text);
    Positions = data.Days;
    (data.Mode == TDayGridMode::FirstOfMonth ? MonthRadio
     : data.Mode == TDayGridMode::Custom     ? CustomRadio
                                             : EachDayRadio)
        ->setChecked(true);
    ShowPositions();
}

std::string TDayGridDialog::GetData() const {
    TDayGridData data;
    // Custom is tested first. Each day is the fallback when neither other button is checked.
    data.Mode = CustomRadio->isChecked()  ? TDayGridMode::Custom
                : MonthRadio->isChecked() ? TDayGridMode::FirstOfMonth
                                          : TDayGridMode::EachDay;
    data.Days = Positions;
    return DayGridText(data);
}

QString TDayGridDialog::RowText(int position) const {
    return QString::fromStdString(FormatShortDate(position));
}

int TDayGridDialog::NewPosition() const {
    // A new date is the day that holds the chart's first moment: a FirstDay of 45000.75 gives
    // 45000, through CheckedInteger.
    return CheckedInteger(std::floor(FirstDay));
}

QWidget* TDayGridDialog::CreatePicker(int position) {
    auto* picker = new QDateEdit(DayZero.addDays(position));
    picker->setObjectName(QStringLiteral("DatePicker"));
    // The earliest date that can be picked is 1 January of the first day's year, whatever that day
    // is.
    picker->setMinimumDate(QDate(DayZero.addDays(NewPosition()).year(), 1, 1));
    return picker;
}

int TDayGridDialog::PickerPosition() const {
    // Inverse of the addDays in CreatePicker. The cast holds because Picker always comes from
    // CreatePicker.
    return static_cast<int>(DayZero.daysTo(static_cast<QDateEdit*>(Picker)->date()));
}
