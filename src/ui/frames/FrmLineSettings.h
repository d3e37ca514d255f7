#pragma once
// The "Lines" section: width and colour of the axis lines and of the frame lines of hidden axes. The
// frame is never wider than the axes.

#include "ui/frames/FrmSettings.h"

class QGroupBox;
class TColorPanel;
class TSpinBox;

class TLineSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TLineSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // The frame lines' width and colour.
    void ShowFrameLines(bool shown);

private:
    // The frame width's maximum follows the axis width, lowering a larger frame width.
    void LimitFrameWidth();

    TColorPanel* AxisColorPanel = nullptr;
    TSpinBox* AxisWidthUpDown = nullptr;
    TColorPanel* FrameColorPanel = nullptr;
    TSpinBox* FrameWidthUpDown = nullptr;
    QGroupBox* FramePanel = nullptr;
};
