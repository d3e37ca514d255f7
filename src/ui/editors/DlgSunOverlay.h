#pragma once
// "Edit sun lines": the sun position codes of the actogram's sun lines, picked from presets or built from
// an event, an offset and a unit.

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TSunDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSunDialog(QWidget* parent = nullptr);

    // The stored text; codes that do not parse are left out of the list.
    void SetLines(const std::string& text);
    // The codes of the list in order, ";"-separated.
    std::string Lines() const;

private:
    bool CustomChosen() const;
    // The code the controls describe; nothing for an offset beyond its bound.
    std::optional<std::string> CodeFromControls() const;
    bool IsDuplicate(const std::string& code) const;
    void AddEntry(const std::string& code);
    void PresetChosen();
    void FillUnits();
    void UpdateButtons();
    void AddClicked();
    void EditClicked();
    void StopEditing();

    // The row being edited while the edit button reads "Save", else -1.
    int EditedRow = -1;
    QListWidget* LinesList;
    QComboBox* PresetsBox;
    QComboBox* BaseBox;
    QLineEdit* DeltaEdit;
    QComboBox* UnitBox;
    QPushButton* AddBtn;
    QPushButton* DeleteBtn;
    QPushButton* EditBtn;
};
