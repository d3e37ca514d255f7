/*
 * Builds the output-options dialog and passes every edit of the format box, unit box, link check
 * box and the two size fields to the TOutputDimensions member, which holds the rules. After most
 * changes ShowState rewrites the unit list and both fields from that member, so the widgets only
 * mirror it. Key presses, key releases and focus loss on the two fields pass through eventFilter:
 * Enter and focus loss call Leave, Escape calls Escape, refused characters are dropped, and each
 * key release updates the other field. OK asks Dimensions.Accept for the final size, stores it in
 * OutputWidth and OutputHeight, then closes the dialog.
 */
#include "ui/dialogs/OutputOptionsDialog.h"

#include "ui/KeyboardAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TOutputOptionsDialog::TOutputOptionsDialog(int width, int height, QWidget* parent)
    : QDialog(parent), Dimensions(width, height) {
    setWindowTitle(QStringLiteral("Output options"));
    FormatBox = new QComboBox(this);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    // In the order of TOutputFormat.
    FormatBox->addItems(
        {QStringLiteral("Portable Network Graphics (PNG)"), QStringLiteral("Encapsulated PostScript (EPS)"),
         QStringLiteral("Portable Document Format (PDF)"), QStringLiteral("Scalable Vector Graphics (SVG)")});
    WidthEdit = new QLineEdit(this);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    HeightEdit = new QLineEdit(this);
    HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
    LinkCheckBox = new QCheckBox(QStringLiteral("Keep aspect ratio"), this);
    LinkCheckBox->setObjectName(QStringLiteral("LinkCheckBox"));
    UnitBox = new QComboBox(this);
    UnitBox->setObjectName(QStringLiteral("UnitBox"));

    auto* dimensions = new QGroupBox(QStringLiteral(" Dimensions "), this);
    auto* fields = new QFormLayout(dimensions);
    fields->addRow(QStringLiteral("Width"), WidthEdit);
    fields->addRow(QStringLiteral("Height"), HeightEdit);
    fields->addRow(QString(), LinkCheckBox);
    fields->addRow(QStringLiteral("Units"), UnitBox);
    auto* format = new QFormLayout;
    format->addRow(QStringLiteral("    Format"), FormatBox);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Enter and Escape belong to the fields.
    for (QPushButton* button : {ok, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(format);
    layout->addWidget(dimensions);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized, so it adapts when the unit
    // list changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* field : {WidthEdit, HeightEdit}) {
        // The filter sees each key press before the line edit does, so it can consume Enter,
        // Escape and refused characters.
        field->installEventFilter(this);
        // textEdited fires only for the user's own edits, not for setText, so ShowState's rewrites
        // do not loop back into SetText.
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            Dimensions.SetText(DimensionOf(field), text.toStdString());
        });
    }
    connect(FormatBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The combo index is cast straight to the enum, so the item order must match
        // TOutputFormat.
        Dimensions.SelectFormat(static_cast<TOutputFormat>(index));
        ShowState();
    });
    connect(UnitBox, &QComboBox::currentTextChanged, this, [this](const QString& unit) {
        Dimensions.SelectUnit(unit.toStdString());
        ShowState();
    });
    // Toggling the link does not call ShowState; the fields keep their text until the next edit.
    connect(LinkCheckBox, &QCheckBox::toggled, this, [this](bool checked) { Dimensions.SetLinked(checked); });
    connect(ok, &QPushButton::clicked, this, [this] {
        const auto [outWidth, outHeight] = Dimensions.Accept();
        OutputWidth = outWidth;
        OutputHeight = outHeight;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The fields and unit list show the starting state before the dialog first appears.
    ShowState();
    PrepareKeyboardAccess(this);
}

// Any object other than WidthEdit counts as the height (1); callers pass only the two fields.
int TOutputOptionsDialog::DimensionOf(QObject* field) const {
    return field == WidthEdit ? 0 : 1;
}

void TOutputOptionsDialog::ShowState() {
    // Without the blocker, clear() would emit currentTextChanged with an empty text, and
    // SelectUnit would receive it while the list is being refilled.
    const QSignalBlocker blocker(UnitBox);
    UnitBox->clear();
    for (const std::string& unit : Dimensions.Units()) {
        UnitBox->addItem(QString::fromStdString(unit));
    }
    UnitBox->setCurrentText(QString::fromStdString(Dimensions.Unit()));
    UnitBox->setEnabled(Dimensions.UnitEnabled());
    WidthEdit->setText(QString::fromStdString(Dimensions.Text(0)));
    HeightEdit->setText(QString::fromStdString(Dimensions.Text(1)));
}

bool TOutputOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the two size fields are handled here; any other watched object goes to the base filter.
    if (watched != WidthEdit && watched != HeightEdit) {
        return QDialog::eventFilter(watched, event);
    }
    const int dimension = DimensionOf(watched);
    auto* field = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Dimensions.Leave(dimension);
            ShowState();
            // Returning true consumes the key, so the line edit never sees Enter.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Dimensions.Escape(dimension);
            ShowState();
            return true;
        }
        const QString text = key->text();
        // Only the first character of the key's text is checked. Keys without text, such as the
        // arrows, pass through, and a refused character is consumed before it reaches the field.
        if (!text.isEmpty() && !Dimensions.AcceptsCharacter(text.at(0).unicode())) {
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // By the time the key is released, the field already holds the typed text, so it is copied
        // into Dimensions before Released runs.
        Dimensions.SetText(dimension, field->text().toStdString());
        Dimensions.Released(dimension);
        // Only the other field follows: setting the typed one would move its cursor.
        (dimension == 0 ? HeightEdit : WidthEdit)
            ->setText(QString::fromStdString(Dimensions.Text(1 - dimension)));
        break;
    case QEvent::FocusOut:
        // The field's text is taken first, so Leave works on what was typed. The event is not
        // consumed, so the line edit still handles its own focus loss.
        Dimensions.SetText(dimension, field->text().toStdString());
        Dimensions.Leave(dimension);
        ShowState();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
