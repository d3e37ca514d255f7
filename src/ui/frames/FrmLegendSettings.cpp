/*
 * Edits whether the legend is shown and how wide it is. The width is kept both in pixels and in
 * percent, and the radio buttons choose which one is written. WidthText gives a plain number for
 * pixels or a number followed by "%" for percent. A committed spin box previews the full chart,
 * and a released one previews only up to the axes.
 */
#include "ui/frames/FrmLegendSettings.h"

#include "data/Tools.h"
#include "ui/frames/FrameControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include <cmath>

TLegendSettingsFrm::TLegendSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    ShowCheck = new QCheckBox(QStringLiteral("Show"));
    ShowCheck->setObjectName(QStringLiteral("ShowCheck"));
    PixelsRadio = new QRadioButton(QStringLiteral("pixels"));
    PixelsRadio->setObjectName(QStringLiteral("PixelsRadio"));
    PixelsRadio->setChecked(true);
    PercentRadio = new QRadioButton(QStringLiteral("percent"));
    PercentRadio->setObjectName(QStringLiteral("PercentRadio"));
    // The 600 maximum holds only until ReadSettings replaces it with the picture width.
    PixelsUpDown = new TSpinBox(0, 600, 50);
    PixelsUpDown->setObjectName(QStringLiteral("PixelsUpDown"));
    PercentUpDown = new TSpinBox(0, 50, 10);
    PercentUpDown->setObjectName(QStringLiteral("PercentUpDown"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(ShowCheck, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Width")), 1, 0);
    grid->addWidget(PixelsUpDown, 1, 1);
    grid->addWidget(PixelsRadio, 1, 2);
    grid->addWidget(PercentUpDown, 2, 1);
    grid->addWidget(PercentRadio, 2, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);

    connect(ShowCheck, &QCheckBox::clicked, this, [this](bool checked) {
        SendPreview(TSettingsFragment().Boolean(Keys::Legend::Visible, checked));
    });
    for (TSpinBox* spin : {PixelsUpDown, PercentUpDown}) {
        connect(spin, &TSpinBox::Committed, this, [this] { PreviewWidth(false); });
        connect(spin, &TSpinBox::Released, this, [this, spin] {
            // A partial preview is sent only while the legend is shown and the released spin box
            // is the one the radio selects. The other spin box would not change the width that is
            // written.
            if (ShowCheck->isChecked() && (spin == PixelsUpDown) == PixelsRadio->isChecked()) {
                PreviewWidth(true);
            }
        });
    }
}

std::string TLegendSettingsFrm::WidthText() const {
    return PercentRadio->isChecked() ? std::to_string(PercentUpDown->value()) + "%"
                                     : std::to_string(PixelsUpDown->value());
}

void TLegendSettingsFrm::PreviewWidth(bool partial) {
    TSettingsFragment fragment;
    fragment.String(Keys::Legend::Width, WidthText());
    if (partial) {
        // Asks the chart to stop drawing at the "Axes" stage for this preview.
        fragment.String(Keys::StopAt, "Axes");
    }
    SendPreview(fragment);
}

TSettingsFragment TLegendSettingsFrm::GetFragment() {
    return TSettingsFragment()
        .Boolean(Keys::Legend::Visible, ShowCheck->isChecked())
        .String(Keys::Legend::Width, WidthText());
}

void TLegendSettingsFrm::SetPictureWidth(int width) {
    PixelsUpDown->setMaximum(width);
}

void TLegendSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    // Clamped to 1, so a missing or zero canvas width cannot divide by zero in the percent
    // conversion below.
    const int pictureWidth = std::max(1, settings.Get(Keys::Canvas::Width).AsInteger());
    SetPictureWidth(pictureWidth);
    ShowCheck->setChecked(settings.Get(Keys::Legend::Visible).AsBoolean());
    std::string width = settings.Get(Keys::Legend::Width).AsString();
    const bool percent = !width.empty() && width.back() == '%';
    if (percent) {
        width.pop_back();
    }
    const double value = StrToFloatTolerant(width);
    // Example with a picture width of 800: "25%" sets percent to 25 and pixels to
    // floor(800*25/100) = 200, while "200" sets pixels to 200 and percent to round(200/800*100) =
    // 25.
    if (percent) {
        PercentUpDown->setValue(CheckedInteger(std::round(value)));
        PixelsUpDown->setValue(CheckedInteger(std::floor(pictureWidth * value / 100)));
        PercentRadio->setChecked(true);
    } else {
        PixelsUpDown->setValue(CheckedInteger(std::round(value)));
        PercentUpDown->setValue(CheckedInteger(std::round(value / pictureWidth * 100)));
        PixelsRadio->setChecked(true);
    }
}
