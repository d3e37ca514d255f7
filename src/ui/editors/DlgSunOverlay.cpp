/*
 * Builds the sun-line editor: a list whose items show a readable label and carry the sun position
 * code in their CodeRole data, plus controls that describe one code, either from a preset or from
 * an event, an offset and a unit. CodeFromControls turns the controls into a code, IsDuplicate
 * checks it against the list, and UpdateButtons enables Add, Edit and Delete from those two
 * results. A non-negative EditedRow puts the dialog in an edit mode where the Edit button saves
 * the controls back into that row; StopEditing leaves it. SetLines and Lines convert between the
 * stored text and the list.
 */
#include "ui/editors/DlgSunOverlay.h"
#include "app/editing/OverlayTexts.h"
#include "ui/KeyboardAccess.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The code is kept in the item's user data, apart from the displayed label, and read back by
// Lines, IsDuplicate and EditClicked.
constexpr int CodeRole = Qt::UserRole;
const QString Minutes = QStringLiteral("minutes");
// Compared with the unit box's current text, so the item text and this constant must stay the
// same.
const QString Degrees = QStringLiteral("degrees");

} // namespace

TSunDialog::TSunDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit sun lines"));
    LinesList = new QListWidget;
    LinesList->setObjectName(QStringLiteral("LinesList"));
    PresetsBox = new QComboBox;
    PresetsBox->setObjectName(QStringLiteral("PresetsBox"));
    for (const TSunPresetEntry& preset : SunPresets) {
        PresetsBox->addItem(QString::fromLatin1(preset.Label));
    }
    // The entry after the presets is "Custom…", at index size(SunPresets), which CustomChosen
    // tests for.
    PresetsBox->addItem(QStringLiteral("Custom\u2026"));
    BaseBox = new QComboBox;
    BaseBox->setObjectName(QStringLiteral("BaseBox"));
    for (const char* word : SunEventWords) {
        BaseBox->addItem(QString::fromLatin1(word));
    }
    DeltaEdit = new QLineEdit(QStringLiteral("0"));
    DeltaEdit->setObjectName(QStringLiteral("DeltaEdit"));
    UnitBox = new QComboBox;
    UnitBox->setObjectName(QStringLiteral("UnitBox"));
    AddBtn = new QPushButton(QStringLiteral("Add"));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    EditBtn = new QPushButton(QStringLiteral("Edit\u2026"));
    EditBtn->setObjectName(QStringLiteral("EditBtn"));
    // With auto-default off, focusing one of these buttons does not make it the one Enter presses.
    for (QPushButton* button : {AddBtn, DeleteBtn, EditBtn}) {
        button->setAutoDefault(false);
    }

    auto* custom = new QHBoxLayout;
    custom->addWidget(BaseBox);
    custom->addWidget(new QLabel(QStringLiteral("+")));
    custom->addWidget(DeltaEdit);
    custom->addWidget(UnitBox);
    auto* side = new QVBoxLayout;
    side->addWidget(PresetsBox);
    side->addLayout(custom);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(AddBtn);
    listButtons->addWidget(DeleteBtn);
    listButtons->addWidget(EditBtn);
    side->addLayout(listButtons);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(LinesList, 1);
    top->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    connect(PresetsBox, &QComboBox::currentIndexChanged, this, [this] { PresetChosen(); });
    // Changing the event rebuilds the unit choices, since degrees are offered only for some
    // events, then rechecks the buttons.
    connect(BaseBox, &QComboBox::currentIndexChanged, this, [this] {
        FillUnits();
        UpdateButtons();
    });
    connect(DeltaEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(UnitBox, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    connect(LinesList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // Clicking any list item leaves edit mode without saving.
    connect(LinesList, &QListWidget::itemClicked, this, [this] { StopEditing(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddClicked(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        // Deleting the item removes it from the list widget; with no current item this deletes a
        // null pointer, which does nothing.
        delete LinesList->currentItem();
        UpdateButtons();
    });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditClicked(); });

    // Starts on the fourth preset; PresetChosen is also called directly so the controls and
    // buttons are filled in even if the index change sends no signal.
    PresetsBox->setCurrentIndex(3);
    PresetChosen();
    PrepareKeyboardAccess(this);
}

void TSunDialog::SetLines(const std::string& text) {
    LinesList->clear();
    // Each parsed code becomes one item, in the order of the text.
    for (const std::string& code : ParseSunLines(text)) {
        AddEntry(code);
    }
    UpdateButtons();
}

std::string TSunDialog::Lines() const {
    std::vector<std::string> codes;
    for (int i = 0; i < LinesList->count(); ++i) {
        // Codes come from the item data, not the labels, in list order.
        codes.push_back(LinesList->item(i)->data(CodeRole).toString().toStdString());
    }
    return JoinCodes(codes);
}

bool TSunDialog::CustomChosen() const {
    return PresetsBox->currentIndex() == static_cast<int>(std::size(SunPresets));
}

std::optional<std::string> TSunDialog::CodeFromControls() const {
    // With the box empty currentIndex is -1; the max with 0 keeps the index into SunEventLetters
    // at 0 or above.
    const int event = std::max(BaseBox->currentIndex(), 0);
    // An offset that is no number counts as 0: the code is then the bare event letter.
    const double offset = ParseSunOffset(DeltaEdit->text().toStdString()).value_or(0);
    // The offset is in degrees only when the unit box shows the degrees entry, otherwise in
    // minutes.
    return SunCode(SunEventLetters[event], offset, UnitBox->currentText() == Degrees);
}

bool TSunDialog::IsDuplicate(const std::string& code) const {
    const QString text = QString::fromStdString(code);
    for (int i = 0; i < LinesList->count(); ++i) {
        // The row being edited is skipped, so saving it unchanged is not taken for a duplicate of
        // itself.
        if (i != EditedRow && LinesList->item(i)->data(CodeRole).toString() == text) {
            return true;
        }
    }
    return false;
}

void TSunDialog::AddEntry(const std::string& code) {
    auto* item = new QListWidgetItem(QString::fromStdString(SunCodeLabel(code)), LinesList);
    item->setData(CodeRole, QString::fromStdString(code));
}

void TSunDialog::PresetChosen() {
    // The blockers keep the controls' change handlers from running for each step; FillUnits and
    // UpdateButtons are called once below instead.
    const QSignalBlocker blockBase(BaseBox);
    const QSignalBlocker blockDelta(DeltaEdit);
    const QSignalBlocker blockUnit(UnitBox);
    if (!CustomChosen()) {
        const TSunCodeParts parts = SplitSunCode(SunPresets[PresetsBox->currentIndex()].Code);
        BaseBox->setCurrentIndex(parts.Event);
        DeltaEdit->setText(QString::fromStdString(parts.Offset));
    }
    FillUnits();
    // For events that offer degrees this selects them; otherwise no entry matches and minutes stay
    // selected.
    UnitBox->setCurrentText(Degrees);
    for (QWidget* control :
         {static_cast<QWidget*>(BaseBox), static_cast<QWidget*>(DeltaEdit), static_cast<QWidget*>(UnitBox)}) {
        // The three controls are editable only when "Custom…" is chosen; a preset supplies a fixed
        // code.
        control->setEnabled(CustomChosen());
    }
    UpdateButtons();
}

void TSunDialog::FillUnits() {
    // Blocked so clearing and refilling does not run UpdateButtons on a half-filled box.
    const QSignalBlocker blocker(UnitBox);
    UnitBox->clear();
    UnitBox->addItem(Minutes);
    // Degrees below the horizon mean something for sunrise and sunset only.
    const QString event = BaseBox->currentText();
    if (event == QLatin1String("Sunrise") || event == QLatin1String("Sunset")) {
        UnitBox->addItem(Degrees);
    }
    // Every rebuild starts on minutes.
    UnitBox->setCurrentIndex(0);
}

void TSunDialog::UpdateButtons() {
    const std::optional<std::string> code = CodeFromControls();
    const bool possible = code && !IsDuplicate(*code);
    // In edit mode only the Save button follows the check; Add and Delete stay disabled as
    // EditClicked left them.
    if (EditedRow >= 0) {
        EditBtn->setEnabled(possible);
        return;
    }
    AddBtn->setEnabled(possible);
    const bool selected = LinesList->currentItem() != nullptr;
    EditBtn->setEnabled(selected);
    DeleteBtn->setEnabled(selected);
}

void TSunDialog::AddClicked() {
    const std::optional<std::string> code = CodeFromControls();
    if (!code || IsDuplicate(*code)) {
        return;
    }
    AddEntry(*code);
    // Ends any edit and refreshes the buttons, now that the new code is itself in the list and
    // counts as a duplicate.
    StopEditing();
}

void TSunDialog::EditClicked() {
    // A second press while editing saves the controls into the edited row if the code is valid and
    // unique, then leaves edit mode.
    if (EditedRow >= 0) {
        const std::optional<std::string> code = CodeFromControls();
        if (!code || IsDuplicate(*code)) {
            return;
        }
        QListWidgetItem* item = LinesList->item(EditedRow);
        item->setData(CodeRole, QString::fromStdString(*code));
        item->setText(QString::fromStdString(SunCodeLabel(*code)));
        StopEditing();
        return;
    }
    const QListWidgetItem* item = LinesList->currentItem();
    if (!item) {
        return;
    }
    const std::string code = item->data(CodeRole).toString().toStdString();
    // The preset whose code equals the line's is chosen, the last one if several match; when none
    // matches "Custom…" stays chosen.
    int preset = static_cast<int>(std::size(SunPresets));
    for (std::size_t i = 0; i < std::size(SunPresets); ++i) {
        if (code == SunPresets[i].Code) {
            preset = static_cast<int>(i);
        }
    }
    // EditedRow is set before the controls change, so the duplicate checks they trigger skip this
    // row.
    EditedRow = LinesList->currentRow();
    {
        // Blocked so the preset change does not run PresetChosen through the signal; it is called
        // once just after.
        const QSignalBlocker blockPresets(PresetsBox);
        PresetsBox->setCurrentIndex(preset);
    }
    PresetChosen();
    const TSunCodeParts parts = SplitSunCode(code);
    // The event is set before the unit because its change handler rebuilds the units and resets
    // them to minutes.
    BaseBox->setCurrentIndex(parts.Event);
    DeltaEdit->setText(QString::fromStdString(parts.Offset));
    UnitBox->setCurrentText(parts.Degrees ? Degrees : Minutes);
    EditBtn->setText(QStringLiteral("Save"));
    AddBtn->setEnabled(false);
    DeleteBtn->setEnabled(false);
    UpdateButtons();
}

void TSunDialog::StopEditing() {
    EditedRow = -1;
    EditBtn->setText(QStringLiteral("Edit\u2026"));
    UpdateButtons();
}
