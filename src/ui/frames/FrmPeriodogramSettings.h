#pragma once
// The "Periodogram" section of the periodogram dialog: the method, the range of trial periods in hours and
// minutes, the bin and the significance level. The section is invalid when the chart could not compute a
// periodogram from it for the sampling interval of any series' dataset.

#include "analysis/PeriodogramSettings.h"
#include "ui/frames/FrmSettings.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class TSpinBox;

class TPeriodogramSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TPeriodogramSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    bool IsValid() override;
    void ReadSettings(TSettingsHandle& settings) override;

    // The sampling intervals (seconds) of the series' datasets, which the bin and the periods must suit.
    void SetSamplingIntervals(std::vector<int> intervals);

private:
    // The settings as shown; false when a typed number is none.
    bool Shown(TPeriodogramSettings& settings) const;
    void Commit();

    std::vector<int> Intervals;

    QComboBox* MethodBox;
    TSpinBox* MinHoursEdit;
    TSpinBox* MinMinutesEdit;
    TSpinBox* MaxHoursEdit;
    TSpinBox* MaxMinutesEdit;
    QLineEdit* BinEdit;
    QLineEdit* AlphaEdit;
    QLabel* ReasonLabel;
};
