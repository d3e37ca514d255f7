#pragma once
// What the day grid and hour grid editors share: a list of custom positions kept ascending, "Add" and
// "Delete" while "Custom" is chosen, and a picker placed over a row to edit its position (a double click
// or Enter opens it; Enter, Escape and leaving it accept its value).

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class TMarkerListDialog : public QDialog {
    Q_OBJECT
public:
    // The custom positions, ascending.
    std::vector<int> Positions;

    // The picker open over a row, if any.
    QWidget* OpenPicker() const { return Picker; }

    // Opens the picker over the row.
    void EditRow(int row);
    // Takes the open picker's value into the list.
    void AcceptPicker();

protected:
    explicit TMarkerListDialog(QWidget* parent);
    // Lays out the mode choices above the list; call once from the derived constructor.
    void Build(QVBoxLayout* modes);
    void ShowPositions();
    // Enables the list and its buttons exactly while "Custom" is chosen.
    virtual void ModeChanged();

    virtual QString RowText(int position) const = 0;
    virtual int NewPosition() const = 0;
    virtual QWidget* CreatePicker(int position) = 0;
    virtual int PickerPosition() const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QListWidget* LinesList;
    QRadioButton* CustomRadio;
    QPushButton* AddBtn;
    QPushButton* DeleteBtn;
    QWidget* Picker = nullptr;

private:
    int PickedRow = -1;
};
