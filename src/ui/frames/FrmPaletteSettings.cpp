/*
 * Lists palettes as rows whose palette text sits under PaletteTextRole, and TPaletteDelegate
 * paints each row as colour bands. The constructor fills the rows from PaletteList() and selects
 * the first. A click previews that row's palette. Create and Edit open TPaletteDialog, pass its
 * text to PaletteList().Add, and then either append a row or rewrite the selected one. GetFragment
 * writes the selected row's text as "Palette". ReadSettings selects the row with the stored text
 * and appends that text as a new row when no row matches.
 */
#include "ui/frames/FrmPaletteSettings.h"

#include "charts/Palette.h"
#include "ui/QtColor.h"
#include "ui/editors/DlgPalette.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A row's palette text lives under this role. The row's display text is only its index at
// creation, and the delegate never paints it.
constexpr int PaletteTextRole = Qt::UserRole;

// Equal-width bands of the palette's colours inside a frame.
class TPaletteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const TPalette palette =
            TPalette::FromPaletteText(index.data(PaletteTextRole).toString().toStdString());
        // The bands sit inside a 3-pixel inset of the row, leaving a margin of the selection or
        // base colour around them.
        const QRect bands = option.rect.adjusted(3, 3, -3, -3);
        const int count = palette.Count();
        for (int i = 0; i < count; ++i) {
            // Band i spans width*i/count to width*(i+1)/count. With width 100 and three colours
            // the bands are 0–33, 33–66 and 66–100, so integer rounding leaves no gaps. A palette
            // with no colours draws only the frame.
            const int left = bands.left() + bands.width() * i / count;
            const int right = bands.left() + bands.width() * (i + 1) / count;
            painter->fillRect(QRect(left, bands.top(), right - left, bands.height()),
                              QtColor(palette.GetColor(i)));
        }
        painter->setPen(option.palette.color(QPalette::WindowText));
        // Shrunk by one pixel so the outline's right and bottom edges fall on the banded area
        // rather than past it.
        painter->drawRect(bands.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 24}; }
};

} // namespace

TPaletteSettingsFrm::TPaletteSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    PaletteBox = new QListWidget;
    PaletteBox->setObjectName(QStringLiteral("PaletteBox"));
    PaletteBox->setItemDelegate(new TPaletteDelegate(PaletteBox));
    CreateBtn = new QPushButton(QStringLiteral("Create new\u2026"));
    CreateBtn->setObjectName(QStringLiteral("CreateBtn"));
    EditBtn = new QPushButton(QStringLiteral("Edit\u2026"));
    EditBtn->setObjectName(QStringLiteral("EditBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CreateBtn);
    buttons->addWidget(EditBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PaletteBox, 1);
    layout->addLayout(buttons);

    for (int i = 0; i < PaletteList().Count(); ++i) {
        AddEntry(PaletteList().Text(i));
    }
    PaletteBox->setCurrentRow(0);
    UpdateButtons();

    connect(PaletteBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        SendPreview(
            TSettingsFragment().String("Palette", item->data(PaletteTextRole).toString().toStdString()));
    });
    connect(CreateBtn, &QPushButton::clicked, this, [this] { EditPalette(false); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditPalette(true); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        // Delete is enabled only with two or more rows, so a row always remains for the first row
        // to be reselected.
        delete PaletteBox->currentItem();
        PaletteBox->setCurrentRow(0);
        UpdateButtons();
    });
}

void TPaletteSettingsFrm::AddEntry(const std::string& text) {
    auto* item = new QListWidgetItem(QString::number(PaletteBox->count()), PaletteBox);
    item->setData(PaletteTextRole, QString::fromStdString(text));
}

void TPaletteSettingsFrm::EditPalette(bool replace) {
    QListWidgetItem* item = PaletteBox->currentItem();
    // Without a selection the text is empty. A palette with no colours leaves the dialog at its
    // own starting values.
    const TPalette selected =
        TPalette::FromPaletteText(item ? item->data(PaletteTextRole).toString().toStdString() : "");
    TPaletteDialog dialog(this);
    if (selected.Count() > 0) {
        dialog.PresetFrom(selected);
        dialog.Palette.Assign(selected);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string text = dialog.Palette.ToText();
    PaletteList().Add(text);
    // With `replace` and a selected row, the row's text is rewritten in place and the viewport
    // repainted so the new bands show. Otherwise the palette becomes a new last row, which is
    // selected and may enable Delete.
    if (replace && item) {
        item->setData(PaletteTextRole, QString::fromStdString(text));
        PaletteBox->viewport()->update();
    } else {
        AddEntry(text);
        PaletteBox->setCurrentRow(PaletteBox->count() - 1);
        UpdateButtons();
    }
    SendPreview(TSettingsFragment().String("Palette", text));
}

void TPaletteSettingsFrm::UpdateButtons() {
    // At least one palette must stay, so Delete needs two or more rows.
    DeleteBtn->setEnabled(PaletteBox->count() > 1);
}

TSettingsFragment TPaletteSettingsFrm::GetFragment() {
    const QListWidgetItem* item = PaletteBox->currentItem();
    // No selection contributes nothing.
    if (!item) {
        return {};
    }
    return TSettingsFragment().String("Palette", item->data(PaletteTextRole).toString().toStdString());
}

void TPaletteSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    const QString stored = QString::fromStdString(settings.Get("Palette").AsString());
    for (int i = 0; i < PaletteBox->count(); ++i) {
        // Matching is on the exact palette text, so an equal palette written differently is not
        // found.
        if (PaletteBox->item(i)->data(PaletteTextRole).toString() == stored) {
            PaletteBox->setCurrentRow(i);
            return;
        }
    }
    // A stored palette not in the list is added and selected. An empty stored value leaves the
    // current selection as it is.
    if (!stored.isEmpty()) {
        AddEntry(stored.toStdString());
        PaletteBox->setCurrentRow(PaletteBox->count() - 1);
        UpdateButtons();
    }
}
