/*
 * Base dialog for editing a list of integer positions. Derived dialogs provide the row text, the
 * value of a new entry and a picker widget through the pure virtual methods, and call Build once
 * their mode buttons are in place. ShowPositions always rebuilds the list from Positions, which
 * holds the data. Editing puts a picker over a row of the list's viewport; AcceptPicker removes
 * the edited value and inserts the picked one in ascending order, so an edited row can move.
 */
#include "ui/editors/DlgMarkerList.h"
#include "app/editing/OverlayTexts.h"
#include "ui/KeyboardAccess.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TMarkerListDialog::TMarkerListDialog(QWidget* parent) : QDialog(parent) {
    // These widgets have no parent yet; the layouts made in Build give them the dialog as parent.
    LinesList = new QListWidget;
    LinesList->setObjectName(QStringLiteral("LinesList"));
    // The filter lets Enter on the list open the picker for the current row.
    LinesList->installEventFilter(this);
    CustomRadio = new QRadioButton(QStringLiteral("Custom"));
    CustomRadio->setObjectName(QStringLiteral("CustomRadio"));
    AddBtn = new QPushButton(QStringLiteral("Add"));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    for (QPushButton* button : {AddBtn, DeleteBtn}) {
        button->setAutoDefault(false);
    }
    connect(CustomRadio, &QRadioButton::toggled, this, [this] { ModeChanged(); });
    connect(LinesList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { EditRow(LinesList->row(item)); });
    connect(AddBtn, &QPushButton::clicked, this, [this] {
        // A new entry is appended unsorted and opened at once; accepting the picker puts it in
        // order.
        Positions.push_back(NewPosition());
        ShowPositions();
        EditRow(static_cast<int>(Positions.size()) - 1);
    });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        const int row = LinesList->currentRow();
        // currentRow is -1 when no row is current, so Delete then does nothing.
        if (row >= 0 && row < static_cast<int>(Positions.size())) {
            Positions.erase(Positions.begin() + row);
            ShowPositions();
        }
    });
    PrepareKeyboardAccess(this);
}

void TMarkerListDialog::Build(QVBoxLayout* modes) {
    modes->addWidget(CustomRadio);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(AddBtn);
    listButtons->addWidget(DeleteBtn);
    listButtons->addStretch(1);
    auto* list = new QHBoxLayout;
    list->addWidget(LinesList, 1);
    list->addLayout(listButtons);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(list, 1);
    layout->addWidget(buttons);
    // Called from the derived constructor, this reaches the derived override and sets the starting
    // enabled state.
    ModeChanged();
}

void TMarkerListDialog::ShowPositions() {
    LinesList->clear();
    for (const int position : Positions) {
        LinesList->addItem(RowText(position));
    }
}

void TMarkerListDialog::ModeChanged() {
    const bool custom = CustomRadio->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(LinesList), static_cast<QWidget*>(AddBtn),
                             static_cast<QWidget*>(DeleteBtn)}) {
        control->setEnabled(custom);
    }
}

void TMarkerListDialog::EditRow(int row) {
    if (row < 0 || row >= static_cast<int>(Positions.size())) {
        return;
    }
    // Any picker still open is deleted first, so at most one exists; deleting a null pointer does
    // nothing.
    delete Picker;
    LinesList->setCurrentRow(row);
    PickedRow = row;
    Picker = CreatePicker(Positions[static_cast<std::size_t>(row)]);
    // Parented to the viewport, the picker uses the same coordinates as visualItemRect.
    Picker->setParent(LinesList->viewport());
    const QRect rect = LinesList->visualItemRect(LinesList->item(row));
    const int height = Picker->sizeHint().height();
    // The picker spans the row and is centred on it: for a row with top 40 and height 20 the
    // centre y is 49, so a picker 24 high starts at 37.
    Picker->setGeometry(rect.left(), rect.center().y() - height / 2, rect.width(), height);
    Picker->installEventFilter(this);
    Picker->show();
    Picker->setFocus();
}

void TMarkerListDialog::AcceptPicker() {
    if (!Picker) {
        return;
    }
    const int value = PickerPosition();
    // Picker is cleared before hiding because hiding a focused widget sends FocusOut, which calls
    // AcceptPicker again; with Picker null, that call returns at once. deleteLater is used because
    // this may run inside the picker's own event.
    QWidget* picker = Picker;
    Picker = nullptr;
    picker->hide();
    picker->deleteLater();
    // The bounds check skips the removal when the edited row no longer exists.
    if (PickedRow >= 0 && PickedRow < static_cast<int>(Positions.size())) {
        Positions.erase(Positions.begin() + PickedRow);
    }
    PickedRow = -1;
    // Keeps Positions ascending: editing row 0 of {10, 20, 30} to 25 gives {20, 30}, then {20, 25,
    // 30}.
    InsertAscending(Positions, value);
    ShowPositions();
}

bool TMarkerListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == Picker && (enter || key == Qt::Key_Escape)) {
            AcceptPicker();
            return true;
        }
        if (watched == LinesList && enter) {
            EditRow(LinesList->currentRow());
            return true;
        }
    }
    // Leaving the picker accepts its value. The event is not consumed, so the picker still handles
    // its own focus loss.
    if (watched == Picker && event->type() == QEvent::FocusOut) {
        AcceptPicker();
    }
    return QDialog::eventFilter(watched, event);
}
