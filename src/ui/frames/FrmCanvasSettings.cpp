/*
 * Edits the picture's width and height in two spin boxes, optionally kept in a fixed ratio. While
 * the link box is checked, typing in one box sets the other from Ratio with its signals blocked.
 * Committing a box sends a preview fragment, and any value change calls Changed. GetFragment and
 * ReadSettings move both sizes to and from the settings, clamped to 1 … MaxCanvasSize.
 */
#include "ui/frames/FrmCanvasSettings.h"

#include "data/Tools.h"
#include "ui/frames/FrameControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

TCanvasSettingsFrm::TCanvasSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    WidthEdit = new TSpinBox(1, MaxCanvasSize, 600);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    HeightEdit = new TSpinBox(1, MaxCanvasSize, 500);
    HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
    for (TSpinBox* edit : {WidthEdit, HeightEdit}) {
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    LinkCheckBox = new QCheckBox(QStringLiteral("Keep aspect ratio"));
    LinkCheckBox->setObjectName(QStringLiteral("LinkCheckBox"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Width"), WidthEdit);
    form->addRow(QStringLiteral("Height"), HeightEdit);
    form->addRow(LinkCheckBox);

    connect(LinkCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            const double ratio = static_cast<double>(WidthEdit->value()) / HeightEdit->value();
            // Ratio is width divided by height, taken only when the link is switched on: 600 × 500
            // gives 1.2. A ratio under 0.1, such as 100 × 5000 = 0.02, falls back to 1.
            Ratio = std::abs(ratio) < 0.1 ? 1 : ratio;
        }
    });
    for (TSpinBox* edit : {WidthEdit, HeightEdit}) {
        connect(edit->findChild<QLineEdit*>(), &QLineEdit::textEdited, this,
                [this, edit] { SizeTyped(edit); });
        connect(edit, &TSpinBox::Committed, this, [this, edit] { SizeCommitted(edit); });
        connect(edit, &QSpinBox::valueChanged, this, [this] { Changed(); });
    }
}

void TCanvasSettingsFrm::SizeTyped(TSpinBox* edit) {
    if (!LinkCheckBox->isChecked()) {
        return;
    }
    bool ok = false;
    const int typed = edit->findChild<QLineEdit*>()->text().toInt(&ok);
    // Text that is no whole number, or that lies outside 1 … MaxCanvasSize, leaves the other box
    // unchanged.
    if (!ok || typed < 1 || typed > MaxCanvasSize) {
        return;
    }
    TSpinBox* other = edit == WidthEdit ? HeightEdit : WidthEdit;
    // Typing a width divides by Ratio and typing a height multiplies by it. With Ratio 1.2, a
    // typed width of 900 gives a height of 750.
    const double size = edit == WidthEdit ? typed / Ratio : typed * Ratio;
    // Blocking the other box keeps its valueChanged from firing Changed for a value the user did
    // not type.
    const QSignalBlocker blocker(other);
    other->setValue(std::clamp(CheckedInteger(std::round(size)), 1, MaxCanvasSize));
}

void TCanvasSettingsFrm::SizeCommitted(TSpinBox* edit) {
    TSettingsFragment fragment;
    // When linked, the other box was changed silently while typing, so both sizes are sent.
    if (LinkCheckBox->isChecked()) {
        fragment.Number(Keys::Canvas::Height, HeightEdit->value())
            .Number(Keys::Canvas::Width, WidthEdit->value());
    } else {
        fragment.Number(edit == WidthEdit ? Keys::Canvas::Width : Keys::Canvas::Height, edit->value());
    }
    SendPreview(fragment);
}

TSettingsFragment TCanvasSettingsFrm::GetFragment() {
    return TSettingsFragment()
        .Number(Keys::Canvas::Height, HeightEdit->value())
        .Number(Keys::Canvas::Width, WidthEdit->value());
}

void TCanvasSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    // Stored sizes outside 1 … MaxCanvasSize are clamped before they reach the boxes.
    WidthEdit->setValue(std::clamp(settings.Get(Keys::Canvas::Width).AsInteger(), 1, MaxCanvasSize));
    HeightEdit->setValue(std::clamp(settings.Get(Keys::Canvas::Height).AsInteger(), 1, MaxCanvasSize));
}

int TCanvasSettingsFrm::PictureWidth() const {
    return WidthEdit->value();
}
