#pragma once
// "Manage connections": the stored database connections, edited on a private copy of the array that
// replaces the stored one only when the dialog ends with OK.

#include "db/Connections.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TConnectionFields;

class TConnectionsDialog : public QDialog {
    Q_OBJECT
public:
    TConnectionsDialog(const std::string& connectionsArray, QWidget* parent = nullptr);

    // The edited array as JSON text.
    std::string ConnectionsText() const { return Connections.ToText(); }

private:
    void SelectionChanged();
    void NameEdited();
    void DetailEdited();
    void LoadRecord(int index);
    void ClearEdits();
    TConnectionRecord RecordFromEdits();
    // Refuses a password that cannot be stored; then connects with the edits' values, and when that fails
    // the user decides whether to store them anyway.
    bool Validate();
    void Add();
    void Apply();
    void Revert();
    void Delete();
    void DisableEditButtons();
    // The selected entry, or -1.
    int SelectedIndex() const;

    TSettings Private;
    TConnectionList Connections;
    bool NameRejected = true;

    QListWidget* ConnectionBox = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QLineEdit* ConnectionEdit = nullptr;
    TConnectionFields* Fields = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* RevertBtn = nullptr;
};
