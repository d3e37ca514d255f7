#pragma once
// "Edit day grid": a line every day, on the first day of every month, or on chosen dates.

#include "ui/editors/DlgMarkerList.h"

#include <string>

class TDayGridDialog : public TMarkerListDialog {
    Q_OBJECT
public:
    explicit TDayGridDialog(QWidget* parent = nullptr);

    // The stored text; items that are no whole day numbers are left out.
    void SetData(const std::string& text);
    std::string GetData() const;

    // The date-time value of the chart's first day: new dates start there, none lies before its year.
    double FirstDay = 0;

protected:
    QString RowText(int position) const override;
    int NewPosition() const override;
    QWidget* CreatePicker(int position) override;
    int PickerPosition() const override;

private:
    QRadioButton* EachDayRadio;
    QRadioButton* MonthRadio;
};
