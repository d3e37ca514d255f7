#pragma once
// The "Axes" section: the tick-label font, the custom date span of the rows and the margins.

#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmSettings.h"

#include <array>

class QDateEdit;
class QGroupBox;
class QRadioButton;

class TAxesSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TAxesSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    void ShowScale(bool shown);
    void ShowMargins(bool shown);

private:
    TFontControls Font{
        {Keys::Axes::FontName, Keys::Axes::FontSize, Keys::Axes::FontStyle, Keys::Axes::FontColor},
        6,
        96,
        12};
    QGroupBox* ScalePanel = nullptr;
    QRadioButton* AutomaticRadio = nullptr;
    QRadioButton* CustomRadio = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QGroupBox* MarginsPanel = nullptr;
    // Left, right, bottom, top in percent.
    std::array<TSpinBox*, 4> MarginUpDowns{};
};
