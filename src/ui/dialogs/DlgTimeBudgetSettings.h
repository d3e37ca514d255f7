#pragma once
// The settings dialog of the time budget chart: series, the intervals of the day they are computed per,
// and the common chart sections.

#include "ui/dialogs/DlgSeriesChartSettings.h"

class TIntervalSettingsFrm;

class TTimeBudgetSettingsDialog : public TSeriesChartSettingsDialog {
    Q_OBJECT
public:
    TTimeBudgetSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);

    void FrameChanged(TSettingsFrame* frame) override;

protected:
    void PrepareSeries(TDataSeriesFrm* series) override;
    bool OtherSectionsValid() override;

private:
    TIntervalSettingsFrm* IntervalFrame = nullptr;
};
