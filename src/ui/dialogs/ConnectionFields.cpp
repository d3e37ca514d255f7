/*
 * Builds the connection edits into a caller's form layout, fills them from a stored record, turns
 * them into TConnectionParameters and tests a connection with them. The port edit is set back to
 * 5432 whenever it is left or read with a value ParsePort rejects, so Parameters can dereference
 * the parsed port. Only user typing raises Edited; Show and Clear set text without it.
 */
#include "ui/dialogs/ConnectionFields.h"

#include "platform/UserDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const DefaultPort = "5432";

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

TConnectionFields::TConnectionFields(QWidget* parent, QFormLayout* layout) : QObject(parent) {
    // textEdited, unlike textChanged, is not emitted by setText, so filling the edits from code
    // does not signal Edited.
    const auto addEdit = [&](const char* name, const QString& label) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        layout->addRow(label, edit);
        connect(edit, &QLineEdit::textEdited, this, &TConnectionFields::Edited);
        return edit;
    };
    HostEdit = addEdit("HostEdit", QStringLiteral("Host"));
    PortEdit = addEdit("PortEdit", QStringLiteral("Port"));
    PortEdit->setText(QString::fromLatin1(DefaultPort));
    UsernameEdit = addEdit("UsernameEdit", QStringLiteral("Username"));
    PasswordEdit = addEdit("PasswordEdit", QStringLiteral("Password"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    DBNameEdit = addEdit("DBNameEdit", QStringLiteral("Database name"));
    TestConnectionBtn = new QPushButton(QStringLiteral("Test"), parent);
    TestConnectionBtn->setObjectName(QStringLiteral("TestConnectionBtn"));
    ConnectionStatusLabel = new QLabel(parent);
    ConnectionStatusLabel->setObjectName(QStringLiteral("ConnectionStatusLabel"));
    // The row has no parent; addRow hands it to the form layout.
    Row = new QHBoxLayout;
    Row->addWidget(TestConnectionBtn);
    Row->addWidget(ConnectionStatusLabel, 1);
    layout->addRow(Row);
    connect(PortEdit, &QLineEdit::editingFinished, this, &TConnectionFields::CheckPort);
    connect(TestConnectionBtn, &QPushButton::clicked, this, &TConnectionFields::Test);
}

void TConnectionFields::CheckPort() {
    // Example: "70000" or "abc" in the edit beeps when the edit is left and is replaced by 5432.
    if (!ParsePort(Text(PortEdit))) {
        UserDialogs().Beep();
        PortEdit->setText(QString::fromLatin1(DefaultPort));
    }
}

TConnectionParameters TConnectionFields::Parameters() {
    // Runs first so that the port edit holds a value ParsePort accepts before the result is
    // dereferenced.
    CheckPort();
    return {Text(HostEdit), *ParsePort(Text(PortEdit)), Text(DBNameEdit), Text(UsernameEdit),
            Text(PasswordEdit)};
}

void TConnectionFields::Show(const TConnectionRecord& record, const std::string& caption) {
    HostEdit->setText(QString::fromStdString(record.Parameters.Host));
    PortEdit->setText(QString::number(record.Parameters.Port));
    UsernameEdit->setText(QString::fromStdString(record.Parameters.Username));
    DBNameEdit->setText(QString::fromStdString(record.Parameters.Database));
    PasswordEdit->setText(QString::fromStdString(record.Parameters.Password));
    // The record's values are shown first; an invalid record is then reported under the caller's
    // caption.
    if (!record.PasswordValid) {
        UserDialogs().ShowMessage("Invalid data", caption, TMessageKind::Error);
    }
}

void TConnectionFields::Clear() {
    for (QLineEdit* edit : {HostEdit, UsernameEdit, PasswordEdit, DBNameEdit}) {
        edit->clear();
    }
    // The port is set to the default rather than emptied, so Parameters finds a valid port after
    // Clear.
    PortEdit->setText(QString::fromLatin1(DefaultPort));
}

void TConnectionFields::SetStatus(const QString& text) {
    ConnectionStatusLabel->setText(text);
    // Painted at once, so a status set just before a blocking connection attempt is visible while
    // it runs.
    ConnectionStatusLabel->repaint();
}

void TConnectionFields::FocusHost() {
    HostEdit->setFocus();
}

void TConnectionFields::Test() {
    // Parameters may beep and reset the port first; the label shows only the outcome of the test.
    SetStatus(TestConnection(Parameters()) ? QStringLiteral("Connected") : QStringLiteral("Failed"));
}
