#pragma once
// The host, port, user name, password and database edits with "Test" and its status label, as both
// database dialogs show them.

#include "db/Connections.h"

#include <QObject>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TConnectionFields : public QObject {
    Q_OBJECT
public:
    // Adds the rows to `layout`; the widgets belong to `parent`.
    TConnectionFields(QWidget* parent, QFormLayout* layout);

    // The edits' values; a port that is not a whole number from 1 to 65535 beeps and becomes 5432.
    TConnectionParameters Parameters();
    // A password that does not decrypt is reported and leaves the password edit empty, so that no other
    // server's password stays in it.
    void Show(const TConnectionRecord& record, const std::string& caption);
    void Clear();
    void SetStatus(const QString& text);
    void FocusHost();
    // The row of "Test" and the status label, for further buttons.
    QHBoxLayout* TestRow() const { return Row; }

signals:
    // The user changed one of the values.
    void Edited();

private:
    void CheckPort();
    void Test();

    QLineEdit* HostEdit = nullptr;
    QLineEdit* PortEdit = nullptr;
    QLineEdit* UsernameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* DBNameEdit = nullptr;
    QPushButton* TestConnectionBtn = nullptr;
    QLabel* ConnectionStatusLabel = nullptr;
    QHBoxLayout* Row = nullptr;
};
