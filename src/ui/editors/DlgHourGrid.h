#pragma once
// "Edit hour grid": a line every n hours, or at chosen times of day.

#include "ui/editors/DlgMarkerList.h"

#include <string>

class TSpinBox;

class THourGridDialog : public TMarkerListDialog {
    Q_OBJECT
public:
    explicit THourGridDialog(QWidget* parent = nullptr);

    // The stored text; items that are no times of day in whole seconds are left out.
    void SetData(const std::string& text);
    // The regular step is the spin box's value, never the text typed into it.
    std::string GetData() const;

protected:
    void ModeChanged() override;
    QString RowText(int position) const override;
    int NewPosition() const override { return 0; }
    QWidget* CreatePicker(int position) override;
    int PickerPosition() const override;

private:
    QRadioButton* RegularRadio;
    TSpinBox* HourStepUpDown;
};
