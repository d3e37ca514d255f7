#pragma once
// The settings dialog of the cosinor chart: series of one period length and start, the radius axis and
// the common chart sections.

#include "ui/dialogs/DlgSeriesChartSettings.h"

class TCosinorSettingsDialog : public TSeriesChartSettingsDialog {
    Q_OBJECT
public:
    TCosinorSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);
};
