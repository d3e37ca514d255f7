#pragma once
// The settings dialog of the actogram.

#include "ui/dialogs/DlgSettings.h"

class TActivityData;
class TDataSettingsFrm;
class TOverlaySettingsFrm;

class TActogramSettingsDialog : public TSettingsDialog {
    Q_OBJECT
public:
    TActogramSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);

    void FrameChanged(TSettingsFrame* frame) override;
    void UpdateValidity() override;
    void RefreshDatasets() override;

protected:
    void ApplyClicked() override;
    void Preselect(int identity) override;

private:
    TDataSettingsFrm* DataFrame = nullptr;
    TOverlaySettingsFrm* OverlayFrame = nullptr;
    const TActivityData* LocatedDataset = nullptr;
};

// Opens the settings dialog of the chart's kind modally; false for a kind without one. A chart without a
// dataset starts with the one of identity preselectedDataset (0: none).
bool ShowSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent,
                        int preselectedDataset = 0);
