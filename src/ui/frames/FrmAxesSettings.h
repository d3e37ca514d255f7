#pragma once
// The "Axes" section: the tick-label font, the custom date span of the rows and the margins.

#include "ui/frames/FrmSettings.h"

#include <array>

class QDateEdit;
class QGroupBox;
class QRadioButton;
class TColorPanel;
class TFontNameBox;
class TFontStyleBox;
class TSpinBox;

class TAxesSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TAxesSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;

    TFontNameBox* FontNameBox = nullptr;
    TFontStyleBox* FontStyleBox = nullptr;
    TSpinBox* FontSizeUpDown = nullptr;
    TColorPanel* FontColorPanel = nullptr;
    QGroupBox* ScalePanel = nullptr;
    QRadioButton* AutomaticRadio = nullptr;
    QRadioButton* CustomRadio = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QGroupBox* MarginsPanel = nullptr;
    // Left, right, bottom, top in percent.
    std::array<TSpinBox*, 4> MarginUpDowns{};
};
