#pragma once
// The settings dialog of the statistical charts: by date, by time of day and rhythm analysis.

#include "ui/dialogs/DlgSeriesChartSettings.h"

class TStatChartSettingsDialog : public TSeriesChartSettingsDialog {
    Q_OBJECT
public:
    TStatChartSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);
};
