#pragma once
// The "Legend" section of the actogram: whether the colour legend is shown and how wide it is, in
// pixels or in percent of the picture width.

#include "ui/frames/FrmSettings.h"

class QCheckBox;
class QRadioButton;
class TSpinBox;

class TLegendSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TLegendSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // The pixel width goes up to the picture's width.
    void SetPictureWidth(int width);

private:
    std::string WidthText() const;
    void PreviewWidth(bool partial);

    QCheckBox* ShowCheck = nullptr;
    QRadioButton* PixelsRadio = nullptr;
    QRadioButton* PercentRadio = nullptr;
    TSpinBox* PixelsUpDown = nullptr;
    TSpinBox* PercentUpDown = nullptr;
};
