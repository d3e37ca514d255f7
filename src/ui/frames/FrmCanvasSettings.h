#pragma once
// The "Canvas" section: the picture's width and height, optionally tied by their ratio.

#include "ui/frames/FrmSettings.h"

class QCheckBox;
class TSpinBox;

// A picture larger than this would exhaust the memory on the first preview.
inline constexpr int MaxCanvasSize = 10000;

class TCanvasSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TCanvasSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    int PictureWidth() const;

private:
    void SizeTyped(TSpinBox* edit);
    void SizeCommitted(TSpinBox* edit);

    double Ratio = 1;

    TSpinBox* WidthEdit = nullptr;
    TSpinBox* HeightEdit = nullptr;
    QCheckBox* LinkCheckBox = nullptr;
};
