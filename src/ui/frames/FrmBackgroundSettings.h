#pragma once
// The "Background" section: the fill colour behind the data.

#include "ui/frames/FrmSettings.h"

class TColorPanel;

class TBackgroundSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TBackgroundSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;

private:
    TColorPanel* FillColorPanel = nullptr;
};
