/*
 * Builds the controls that the settings frames share. The colour button opens the colour dialog
 * and reports a choice. TFontControls creates the font combo boxes, spin box and colour panel
 * together, reads its four keys from a settings handle and writes three of them into a fragment.
 * FillDatasetBox refills a combo box with the loaded datasets.
 */
#include "ui/frames/FrameControls.h"

#include "app/DatasetListEntry.h"
#include "charts/ChrActivity.h"
#include "data/ActivityData.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "ui/QtColor.h"

#include <QFontDatabase>
#include <QFormLayout>

TColorPanel::TColorPanel(QWidget* parent) : QPushButton(parent) {
    setFlat(false);
    setFixedSize(60, 22);
    SetColor(0);
    connect(this, &QPushButton::clicked, this, &TColorPanel::Choose);
}

void TColorPanel::SetColor(TColor color) {
    // Only the low 24 bits are kept, so any upper byte is dropped before the colour is shown,
    // returned or sent.
    Value = color & 0xFFFFFF;
    setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(QtColor(Value).name()));
}

void TColorPanel::Choose() {
    // A cancelled dialog gives no value, which leaves the colour as it was and sends no signal.
    if (const std::optional<std::uint32_t> chosen = UserDialogs().AskColor(Value)) {
        SetColor(*chosen);
        emit ColorChosen(Value);
    }
}

TFontNameBox::TFontNameBox(QWidget* parent) : QComboBox(parent) {
    addItems(QFontDatabase::families());
}

void TFontNameBox::SelectName(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    // MatchFixedString compares without case, so "arial" selects an installed "Arial".
    int index = findText(name, Qt::MatchFixedString);
    if (index < 0) {
        insertItem(0, name);
        index = 0;
    }
    setCurrentIndex(index);
}

TFontStyleBox::TFontStyleBox(QWidget* parent) : QComboBox(parent) {
    addItems({QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
              QStringLiteral("Bold Italic")});
}

TFontControls::TFontControls(const TFontKeys& keys, int minimumSize, int maximumSize, int size)
    : FontKeys(keys), NameBox(new TFontNameBox), StyleBox(new TFontStyleBox),
      SizeUpDown(new TSpinBox(minimumSize, maximumSize, size)), ColorPanel(new TColorPanel) {
    NameBox->setObjectName(QStringLiteral("FontNameBox"));
    NameBox->SelectName(QStringLiteral("Arial"));
    StyleBox->setObjectName(QStringLiteral("FontStyleBox"));
    SizeUpDown->setObjectName(QStringLiteral("FontSizeUpDown"));
    ColorPanel->setObjectName(QStringLiteral("FontColorPanel"));
}

void TFontControls::AddRows(QFormLayout& form) const {
    form.addRow(QStringLiteral("Font"), NameBox);
    form.addRow(QStringLiteral("Style"), StyleBox);
    form.addRow(QStringLiteral("Size"), SizeUpDown);
    form.addRow(QStringLiteral("Font color"), ColorPanel);
}

void TFontControls::Read(const TSettingsHandle& settings) {
    NameBox->SelectName(QString::fromStdString(settings.Get(FontKeys.Name).AsString()));
    SizeUpDown->setValue(settings.Get(FontKeys.Size).AsInteger());
    const int style = StyleBox->findText(QString::fromStdString(settings.Get(FontKeys.Style).AsString()));
    // A style text that is not one of the four items falls back to Regular.
    StyleBox->setCurrentIndex(style < 0 ? 0 : style);
    // The colour is read as a double and converted with CheckedInteger before SetColor masks it.
    ColorPanel->SetColor(
        static_cast<TColor>(CheckedInteger<std::int64_t>(settings.Get(FontKeys.Color).AsDouble())));
}

void TFontControls::WriteNameSizeStyle(TSettingsFragment& fragment) const {
    fragment.String(FontKeys.Name, NameBox->currentText().toStdString())
        .Number(FontKeys.Size, SizeUpDown->value())
        .String(FontKeys.Style, StyleBox->currentText().toStdString());
}

void FillDatasetBox(QComboBox& box, const TActivityDataList* datasets) {
    // With no current item the refilled box looks for identity 0.
    const int chosen = box.currentIndex() < 0 ? 0 : box.currentData().toInt();
    // Blocking signals keeps clear, addItem and setCurrentIndex from sending index changes.
    const QSignalBlocker blocker(box);
    box.clear();
    for (int i = 0; datasets && i < datasets->Count(); ++i) {
        const TActivityData& dataset = (*datasets)[i];
        if (dataset.State == TDatasetState::Loaded) {
            box.addItem(QString::fromStdString(DatasetListTitle(*datasets, dataset)),
                        datasets->IdentityOf(&dataset));
        }
    }
    // findData gives -1 when the chosen identity is no longer listed, which leaves nothing
    // selected.
    box.setCurrentIndex(box.findData(chosen));
}
