/*
 * Lets the user add, change and delete stored connections in a list beside a form of the name and
 * the connection fields. The rows of the list widget and the entries of Connections stay
 * index-aligned: each add, replace and delete is done on both at the same position. Selecting a
 * row loads its record into the edits. Editing enables Add, Apply and Revert by the rule in
 * NameEdited and DetailEdited, and each of those buttons disables all three again. NameRejected
 * carries the last name check over to edits of the other fields.
 */
#include "ui/dialogs/ConnectionsDialog.h"
#include "ui/KeyboardAccess.h"
#include "ui/dialogs/ConnectionFields.h"

#include "db/Crypto.h"
#include "platform/UserDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const char* const Caption = "Manage connections";

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TConnectionsDialog::TConnectionsDialog(const std::string& connectionsArray, QWidget* parent)
    : QDialog(parent), Connections(Private) {
    setWindowTitle(QString::fromLatin1(Caption));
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
    ConnectionEdit = new QLineEdit(details);
    ConnectionEdit->setObjectName(QStringLiteral("ConnectionEdit"));
    form->addRow(QStringLiteral("Connection name"), ConnectionEdit);
    Fields = new TConnectionFields(details, form);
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

    // The list starts in the array's order, so row i shows entry i.
    for (int i = 0; i < Connections.Count(); ++i) {
        ConnectionBox->addItem(QString::fromStdString(Connections.NameAt(i)));
    }
    // Nothing is selected yet, so there is nothing to delete, apply or revert.
    DeleteBtn->setEnabled(false);
    DisableEditButtons();

    connect(ConnectionBox, &QListWidget::itemSelectionChanged, this, &TConnectionsDialog::SelectionChanged);
    connect(ConnectionEdit, &QLineEdit::textEdited, this, &TConnectionsDialog::NameEdited);
    connect(Fields, &TConnectionFields::Edited, this, &TConnectionsDialog::DetailEdited);
    connect(AddBtn, &QPushButton::clicked, this, &TConnectionsDialog::Add);
    connect(ApplyBtn, &QPushButton::clicked, this, &TConnectionsDialog::Apply);
    connect(RevertBtn, &QPushButton::clicked, this, &TConnectionsDialog::Revert);
    connect(DeleteBtn, &QPushButton::clicked, this, &TConnectionsDialog::Delete);
    PrepareKeyboardAccess(this);
}

int TConnectionsDialog::SelectedIndex() const {
    // currentRow can still point at a row that is no longer selected, for example after
    // clearSelection in Delete, so the selection decides.
    return ConnectionBox->selectedItems().isEmpty() ? -1 : ConnectionBox->currentRow();
}

void TConnectionsDialog::DisableEditButtons() {
    AddBtn->setEnabled(false);
    ApplyBtn->setEnabled(false);
    RevertBtn->setEnabled(false);
}

void TConnectionsDialog::SelectionChanged() {
    const int index = SelectedIndex();
    if (index < 0) {
        DeleteBtn->setEnabled(false);
        return;
    }
    // setText does not emit textEdited, so loading a record leaves the edit buttons disabled
    // below. The entry's own name is no clash, hence NameRejected false.
    LoadRecord(index);
    DeleteBtn->setEnabled(true);
    DisableEditButtons();
    NameRejected = false;
}

void TConnectionsDialog::NameEdited() {
    const std::string name = ConnectionEdit->text().toStdString();
    if (name.empty()) {
        NameRejected = true;
        AddBtn->setEnabled(false);
        ApplyBtn->setEnabled(false);
        return;
    }
    const int selected = SelectedIndex();
    const int found = Connections.IndexOf(name);
    // A name is rejected only when another entry has it. Example: entries "A" and "B" with "B"
    // selected; typing "A" finds 0, not 1, so Add and Apply go off. Typing "B" finds the selected
    // entry, so Apply comes on but Add stays off because the name equals the selected one.
    NameRejected = found >= 0 && found != selected;
    const bool differsFromSelected = selected < 0 || name != Connections.NameAt(selected);
    AddBtn->setEnabled(!NameRejected && differsFromSelected);
    ApplyBtn->setEnabled(selected >= 0 && !NameRejected);
    RevertBtn->setEnabled(selected >= 0);
}

void TConnectionsDialog::DetailEdited() {
    const int selected = SelectedIndex();
    // Uses the name check left by NameEdited, ClearEdits or a selection. With the selected entry's
    // unchanged name, only Apply and Revert come on.
    const bool differsFromSelected =
        selected < 0 || ConnectionEdit->text().toStdString() != Connections.NameAt(selected);
    AddBtn->setEnabled(!NameRejected && differsFromSelected);
    ApplyBtn->setEnabled(selected >= 0 && !NameRejected);
    RevertBtn->setEnabled(selected >= 0);
}

void TConnectionsDialog::LoadRecord(int index) {
    const TConnectionRecord record = Connections.At(index);
    ConnectionEdit->setText(QString::fromStdString(record.Name));
    // The caption is passed so that an invalid record's message carries this dialog's title.
    Fields->Show(record, Caption);
}

void TConnectionsDialog::ClearEdits() {
    ConnectionEdit->clear();
    Fields->Clear();
    // After clearing, a name has to be typed before Add can come on.
    NameRejected = true;
}

TConnectionRecord TConnectionsDialog::RecordFromEdits() {
    return {ConnectionEdit->text().toStdString(), Fields->Parameters(), true};
}

bool TConnectionsDialog::Validate() {
    // A non-empty refusal means the password cannot be stored, and the connection is then not
    // tried at all.
    if (const std::string refusal = PasswordRefusal(Fields->Parameters().Password); !refusal.empty()) {
        UserDialogs().ShowMessage(refusal, Caption, TMessageKind::Error);
        return false;
    }
    // Shown before the blocking TestConnection; SetStatus repaints at once, so the text is visible
    // while the test waits.
    Fields->SetStatus(QStringLiteral("Connecting\u2026"));
    bool accepted = TestConnection(Fields->Parameters());
    if (accepted) {
        Fields->SetStatus(QStringLiteral("Connected"));
    } else {
        Fields->SetStatus(QStringLiteral("Failed"));
        accepted = UserDialogs().AskYesNo("No connection could be established with these parameters.\r\n"
                                          "Do you wish to use them anyway?",
                                          Caption);
    }
    // Cleared on every path, so the label keeps no earlier result.
    Fields->SetStatus(QString());
    return accepted;
}

// Storing a record encrypts its password, which fails only when the system has no random bytes or cipher;
// that is reported and nothing is stored.
void TConnectionsDialog::Add() {
    try {
        if (Validate()) {
            // Stored first: if storing throws, the list gets no row, and the two stay in step.
            Connections.Add(RecordFromEdits());
            ConnectionBox->addItem(ConnectionEdit->text());
            // Selecting the new row fires SelectionChanged, which loads the entry at that row into
            // the edits.
            ConnectionBox->setCurrentRow(ConnectionBox->count() - 1);
        }
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), Caption, TMessageKind::Error);
    }
    DisableEditButtons();
}

void TConnectionsDialog::Apply() {
    const int index = ConnectionBox->currentRow();
    try {
        // currentRow is checked first, so no connection is attempted when there is no entry to
        // replace.
        if (index >= 0 && Validate()) {
            Connections.Replace(index, RecordFromEdits());
            // Only the text of the existing row changes; its position stays.
            ConnectionBox->item(index)->setText(ConnectionEdit->text());
        }
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), Caption, TMessageKind::Error);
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
    const int index = SelectedIndex();
    if (index < 0) {
        return;
    }
    // Removed from the array and from the list at the same index, so later rows stay aligned.
    // takeItem hands over the item, which is deleted here.
    Connections.Delete(index);
    delete ConnectionBox->takeItem(index);
    ConnectionBox->clearSelection();
    // Runs after clearSelection, so the edits end empty and NameRejected true, whatever the
    // selection signals loaded.
    ClearEdits();
}
