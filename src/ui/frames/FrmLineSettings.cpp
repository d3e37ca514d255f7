/*
 * Edits the width and colour of the axis lines and of the frame lines. Each change is sent as a
 * preview, and GetFragment writes all four values at once. The frame width's maximum is tied to
 * the axis width through LimitFrameWidth. It runs on every axis width change and before a stored
 * frame width is read. ShowFrameLines only hides or shows the frame group.
 */
#include "ui/frames/FrmLineSettings.h"

#include "data/Tools.h"
#include "ui/frames/FrameControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

TLineSettingsFrm::TLineSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    AxisColorPanel = new TColorPanel;
    AxisColorPanel->setObjectName(QStringLiteral("AxisColorPanel"));
    AxisWidthUpDown = new TSpinBox(1, 100, 1);
    AxisWidthUpDown->setObjectName(QStringLiteral("AxisWidthUpDown"));
    FrameColorPanel = new TColorPanel;
    FrameColorPanel->setObjectName(QStringLiteral("FrameColorPanel"));
    // The 0 to 1 range holds only until LimitFrameWidth raises the maximum to the axis width.
    FrameWidthUpDown = new TSpinBox(0, 1, 1);
    FrameWidthUpDown->setObjectName(QStringLiteral("FrameWidthUpDown"));

    auto* axes = new QGroupBox(QStringLiteral(" Axes "));
    auto* axesForm = new QFormLayout(axes);
    axesForm->addRow(QStringLiteral("Axis color"), AxisColorPanel);
    axesForm->addRow(QStringLiteral("Axis width"), AxisWidthUpDown);
    FramePanel = new QGroupBox(QStringLiteral(" Frame "));
    FramePanel->setObjectName(QStringLiteral("FramePanel"));
    auto* frameForm = new QFormLayout(FramePanel);
    frameForm->addRow(QStringLiteral("Frame color"), FrameColorPanel);
    frameForm->addRow(QStringLiteral("Frame width"), FrameWidthUpDown);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(axes);
    layout->addWidget(FramePanel);
    layout->addStretch(1);

    // A lowered frame width goes with the axis width; an unchanged one is trimmed away by the chart.
    const auto previewAxisWidth = [this] {
        LimitFrameWidth();
        SendPreview(TSettingsFragment()
                        .Number(Keys::Axes::LineWidth, AxisWidthUpDown->value())
                        .Number(Keys::Axes::FrameWidth, FrameWidthUpDown->value()));
    };
    // Stepping and committing both preview. The frame width is sent as well, because
    // LimitFrameWidth may just have lowered it.
    connect(AxisWidthUpDown, &TSpinBox::Stepped, this, previewAxisWidth);
    connect(AxisWidthUpDown, &TSpinBox::Committed, this, previewAxisWidth);
    // Every value change, including typing that has not been committed yet, keeps the frame
    // maximum in step without sending a preview.
    connect(AxisWidthUpDown, &QSpinBox::valueChanged, this, [this] { LimitFrameWidth(); });
    connect(FrameWidthUpDown, &TSpinBox::Stepped, this,
            [this](int value) { SendPreview(TSettingsFragment().Number(Keys::Axes::FrameWidth, value)); });
    connect(FrameWidthUpDown, &TSpinBox::Committed, this,
            [this](int value) { SendPreview(TSettingsFragment().Number(Keys::Axes::FrameWidth, value)); });
    connect(AxisColorPanel, &TColorPanel::ColorChosen, this,
            [this](TColor color) { SendPreview(TSettingsFragment().Number(Keys::Axes::LineColor, color)); });
    connect(FrameColorPanel, &TColorPanel::ColorChosen, this,
            [this](TColor color) { SendPreview(TSettingsFragment().Number(Keys::Axes::FrameColor, color)); });
}

void TLineSettingsFrm::LimitFrameWidth() {
    // QSpinBox lowers a value above a new maximum, so axis width 3 turns frame width 5 into 3.
    // Blocking signals keeps that change from sending its own preview; the axis preview carries it
    // instead.
    const QSignalBlocker blocker(FrameWidthUpDown);
    FrameWidthUpDown->setMaximum(AxisWidthUpDown->value());
}

TSettingsFragment TLineSettingsFrm::GetFragment() {
    return TSettingsFragment()
        .Number(Keys::Axes::LineWidth, AxisWidthUpDown->value())
        .Number(Keys::Axes::LineColor, AxisColorPanel->Color())
        .Number(Keys::Axes::FrameWidth, FrameWidthUpDown->value())
        .Number(Keys::Axes::FrameColor, FrameColorPanel->Color());
}

void TLineSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    AxisWidthUpDown->setValue(settings.Get(Keys::Axes::LineWidth).AsInteger());
    // The maximum must follow the stored axis width before the frame width is set. Otherwise a
    // stored frame width of 4 under the old maximum of 1 would be read as 1.
    LimitFrameWidth();
    FrameWidthUpDown->setValue(settings.Get(Keys::Axes::FrameWidth).AsInteger());
    AxisColorPanel->SetColor(
        static_cast<TColor>(CheckedInteger<std::int64_t>(settings.Get(Keys::Axes::LineColor).AsDouble())));
    FrameColorPanel->SetColor(
        static_cast<TColor>(CheckedInteger<std::int64_t>(settings.Get(Keys::Axes::FrameColor).AsDouble())));
}

void TLineSettingsFrm::ShowFrameLines(bool shown) {
    FramePanel->setVisible(shown);
}
