#pragma once
// "Manage connections": the stored database connections, edited on a private copy of the array that
// replaces the stored one only when the dialog ends with OK.

#include "db/Connections.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TConnectionsDialog : public QDialog {
    Q_OBJECT
public:
    TConnectionsDialog(const std::string& connectionsArray, QWidget* parent = nullptr);

    // The edited array as JSON text.
    std::string ConnectionsText() const { return Connections.ToText(); }

private:
    QLineEdit* AddEdit(const char* name, const QString& label, class QFormLayout* layout);
    void SelectionChanged();
    void NameEdited();
    void DetailEdited();
    void PortLeft();
    void LoadRecord(int index);
    void ClearEdits();
    TConnectionRecord RecordFromEdits();
    TConnectionParameters ParametersFromEdits();
    // Connects with the edits' values; when that fails the user decides whether to store them anyway.
    bool Validate();
    void Test();
    void Add();
    void Apply();
    void Revert();
    void Delete();
    void SetStatus(const QString& text);
    void DisableEditButtons();

    TSettings Private;
    TConnectionList Connections;
    bool NameRejected = true;

    QListWidget* ConnectionBox = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QLineEdit* ConnectionEdit = nullptr;
    QLineEdit* HostEdit = nullptr;
    QLineEdit* PortEdit = nullptr;
    QLineEdit* UsernameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* DBNameEdit = nullptr;
    QPushButton* TestConnectionBtn = nullptr;
    QLabel* ConnectionStatusLabel = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* RevertBtn = nullptr;
};
