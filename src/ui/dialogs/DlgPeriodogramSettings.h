#pragma once
// The settings dialog of the periodogram chart: series, the periodogram's method, period range, bin and
// significance level, and the common chart sections.

#include "ui/dialogs/DlgSeriesChartSettings.h"

class TPeriodogramSettingsFrm;

class TPeriodogramSettingsDialog : public TSeriesChartSettingsDialog {
    Q_OBJECT
public:
    TPeriodogramSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);

protected:
    // The "Periodogram" section, judged against the sampling intervals of the series' datasets.
    bool OtherSectionsValid() override;

private:
    TPeriodogramSettingsFrm* PeriodogramFrame = nullptr;
};
