#include "ui/dialogs/ConnectionsDialog.h"

#include "platform/UserDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const DefaultPort = "5432";

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

TConnectionsDialog::TConnectionsDialog(const std::string& connectionsArray, QWidget* parent)
    : QDialog(parent), Connections(Private) {
    setWindowTitle(QStringLiteral("Manage connections"));
    setMinimumSize(464, 328);
    resize(472, 354);
    Connections.Assign(connectionsArray);

    auto* available = new QGroupBox(QStringLiteral(" Available connections"), this);
    ConnectionBox = new QListWidget(available);
    ConnectionBox->setObjectName(QStringLiteral("ConnectionBox"));
    DeleteBtn = NamedButton("DeleteBtn", QStringLiteral("Delete"), available);
    auto* availableLayout = new QVBoxLayout(available);
    availableLayout->addWidget(ConnectionBox);
    availableLayout->addWidget(DeleteBtn);

    auto* details = new QGroupBox(QStringLiteral(" Connection details"), this);
    auto* form = new QFormLayout;
    ConnectionEdit = AddEdit("ConnectionEdit", QStringLiteral("Connection name"), form);
    HostEdit = AddEdit("HostEdit", QStringLiteral("Host"), form);
    PortEdit = AddEdit("PortEdit", QStringLiteral("Port"), form);
    PortEdit->setText(QString::fromLatin1(DefaultPort));
    UsernameEdit = AddEdit("UsernameEdit", QStringLiteral("Username"), form);
    PasswordEdit = AddEdit("PasswordEdit", QStringLiteral("Password"), form);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    DBNameEdit = AddEdit("DBNameEdit", QStringLiteral("Database name"), form);
    TestConnectionBtn = NamedButton("TestConnectionBtn", QStringLiteral("Test"), details);
    ConnectionStatusLabel = new QLabel(details);
    ConnectionStatusLabel->setObjectName(QStringLiteral("ConnectionStatusLabel"));
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(TestConnectionBtn);
    testRow->addWidget(ConnectionStatusLabel, 1);
    form->addRow(testRow);
    AddBtn = NamedButton("AddBtn", QStringLiteral("Add"), details);
    ApplyBtn = NamedButton("ApplyBtn", QStringLiteral("Apply"), details);
    RevertBtn = NamedButton("RevertBtn", QStringLiteral("Revert"), details);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(AddBtn);
    editButtons->addWidget(ApplyBtn);
    editButtons->addWidget(RevertBtn);
    form->addRow(editButtons);
    details->setLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(available);
    columns->addWidget(details, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    for (int i = 0; i < Connections.Count(); ++i) {
        ConnectionBox->addItem(QString::fromStdString(Connections.NameAt(i)));
    }
    DeleteBtn->setEnabled(false);
    DisableEditButtons();

    connect(ConnectionBox, &QListWidget::itemSelectionChanged, this, &TConnectionsDialog::SelectionChanged);
    connect(ConnectionEdit, &QLineEdit::textEdited, this, &TConnectionsDialog::NameEdited);
    for (QLineEdit* edit : {HostEdit, PortEdit, UsernameEdit, PasswordEdit, DBNameEdit}) {
        connect(edit, &QLineEdit::textEdited, this, &TConnectionsDialog::DetailEdited);
    }
    connect(PortEdit, &QLineEdit::editingFinished, this, &TConnectionsDialog::PortLeft);
    connect(TestConnectionBtn, &QPushButton::clicked, this, &TConnectionsDialog::Test);
    connect(AddBtn, &QPushButton::clicked, this, &TConnectionsDialog::Add);
    connect(ApplyBtn, &QPushButton::clicked, this, &TConnectionsDialog::Apply);
    connect(RevertBtn, &QPushButton::clicked, this, &TConnectionsDialog::Revert);
    connect(DeleteBtn, &QPushButton::clicked, this, &TConnectionsDialog::Delete);
}

QLineEdit* TConnectionsDialog::AddEdit(const char* name, const QString& label, QFormLayout* layout) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    layout->addRow(label, edit);
    return edit;
}

void TConnectionsDialog::DisableEditButtons() {
    AddBtn->setEnabled(false);
    ApplyBtn->setEnabled(false);
    RevertBtn->setEnabled(false);
}

void TConnectionsDialog::SelectionChanged() {
    const int index = ConnectionBox->currentRow();
    if (ConnectionBox->selectedItems().isEmpty() || index < 0) {
        DeleteBtn->setEnabled(false);
        return;
    }
    LoadRecord(index);
    DeleteBtn->setEnabled(true);
    DisableEditButtons();
    NameRejected = false;
}

void TConnectionsDialog::NameEdited() {
    const std::string name = Text(ConnectionEdit);
    if (name.empty()) {
        NameRejected = true;
        AddBtn->setEnabled(false);
        ApplyBtn->setEnabled(false);
        return;
    }
    const int selected = ConnectionBox->selectedItems().isEmpty() ? -1 : ConnectionBox->currentRow();
    const int found = Connections.IndexOf(name);
    NameRejected = found >= 0 && found != selected;
    const bool differsFromSelected = selected < 0 || name != Connections.NameAt(selected);
    AddBtn->setEnabled(!NameRejected && differsFromSelected);
    ApplyBtn->setEnabled(selected >= 0 && !NameRejected);
    RevertBtn->setEnabled(selected >= 0);
}

void TConnectionsDialog::DetailEdited() {
    const int selected = ConnectionBox->selectedItems().isEmpty() ? -1 : ConnectionBox->currentRow();
    const bool differsFromSelected = selected < 0 || Text(ConnectionEdit) != Connections.NameAt(selected);
    AddBtn->setEnabled(!NameRejected && differsFromSelected);
    ApplyBtn->setEnabled(selected >= 0 && !NameRejected);
    RevertBtn->setEnabled(selected >= 0);
}

void TConnectionsDialog::PortLeft() {
    if (!ParsePort(Text(PortEdit))) {
        UserDialogs().Beep();
        PortEdit->setText(QString::fromLatin1(DefaultPort));
    }
}

void TConnectionsDialog::LoadRecord(int index) {
    const TConnectionRecord record = Connections.At(index);
    ConnectionEdit->setText(QString::fromStdString(record.Name));
    HostEdit->setText(QString::fromStdString(record.Parameters.Host));
    PortEdit->setText(QString::number(record.Parameters.Port));
    UsernameEdit->setText(QString::fromStdString(record.Parameters.Username));
    DBNameEdit->setText(QString::fromStdString(record.Parameters.Database));
    // A password that does not decrypt must not leave another server's password in the edit.
    PasswordEdit->setText(QString::fromStdString(record.Parameters.Password));
    if (!record.PasswordValid) {
        UserDialogs().ShowMessage("Invalid data", "Manage connections", TMessageKind::Error);
    }
}

void TConnectionsDialog::ClearEdits() {
    for (QLineEdit* edit : {ConnectionEdit, HostEdit, UsernameEdit, PasswordEdit, DBNameEdit}) {
        edit->clear();
    }
    PortEdit->setText(QString::fromLatin1(DefaultPort));
    NameRejected = true;
}

TConnectionParameters TConnectionsDialog::ParametersFromEdits() {
    PortLeft();
    return {Text(HostEdit), *ParsePort(Text(PortEdit)), Text(DBNameEdit), Text(UsernameEdit), Text(PasswordEdit)};
}

TConnectionRecord TConnectionsDialog::RecordFromEdits() {
    return {Text(ConnectionEdit), ParametersFromEdits(), true};
}

void TConnectionsDialog::SetStatus(const QString& text) {
    ConnectionStatusLabel->setText(text);
    ConnectionStatusLabel->repaint();
}

bool TConnectionsDialog::Validate() {
    SetStatus(QStringLiteral("Connecting\u2026"));
    bool accepted = TestConnection(ParametersFromEdits());
    if (accepted) {
        SetStatus(QStringLiteral("Connected"));
    } else {
        SetStatus(QStringLiteral("Failed"));
        accepted = UserDialogs().AskYesNo("No connection could be established with these parameters.\r\n"
                                          "Do you wish to use them anyway?",
                                          "Manage connections");
    }
    SetStatus(QString());
    return accepted;
}

void TConnectionsDialog::Test() {
    SetStatus(TestConnection(ParametersFromEdits()) ? QStringLiteral("Connected") : QStringLiteral("Failed"));
}

void TConnectionsDialog::Add() {
    if (Validate()) {
        Connections.Add(RecordFromEdits());
        ConnectionBox->addItem(ConnectionEdit->text());
        ConnectionBox->setCurrentRow(ConnectionBox->count() - 1);
    }
    DisableEditButtons();
}

void TConnectionsDialog::Apply() {
    const int index = ConnectionBox->currentRow();
    if (index >= 0 && Validate()) {
        Connections.Replace(index, RecordFromEdits());
        ConnectionBox->item(index)->setText(ConnectionEdit->text());
    }
    DisableEditButtons();
}

void TConnectionsDialog::Revert() {
    if (ConnectionBox->currentRow() >= 0) {
        LoadRecord(ConnectionBox->currentRow());
    }
    DisableEditButtons();
}

void TConnectionsDialog::Delete() {
    const int index = ConnectionBox->currentRow();
    if (index < 0 || ConnectionBox->selectedItems().isEmpty()) {
        return;
    }
    Connections.Delete(index);
    delete ConnectionBox->takeItem(index);
    ConnectionBox->clearSelection();
    ClearEdits();
}
