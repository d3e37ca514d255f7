#pragma once
// The "Data" section: dataset, channel, thresholds, days per line, gap filling, the period (recording
// ranges or typed dates) and the UTC correction.

#include "app/editing/DataSelection.h"
#include "ui/frames/FrmSettings.h"

class QCheckBox;
class TActivityDataList;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TSpinBox;

class TDataSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TDataSettingsFrm(QWidget* parent = nullptr);
    // The datasets of the chart's workspace, which the dataset box offers.
    TActivityDataList* Datasets = nullptr;

    TSettingsFragment GetFragment() override;
    bool IsValid() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // Refills the dataset list with the loaded datasets, keeping the chosen one when it is still there.
    void RefreshDatasets();
    // Chooses the dataset and its first channel as a click in the lists does; an unknown identity
    // chooses nothing.
    void Preselect(int identity);
    // The first day of the chosen period (a date-time value).
    double FirstDay() const;
    // The chosen dataset's identity; 0 without one.
    int ChosenDataset() const;

private:
    TActivityData* Dataset() const;
    TDataSelection Selection() const;
    void DatasetChosen(bool withDefaults);
    void RebuildRanges();
    void RefillChannels();
    // Sets the thresholds' bounds to the channel's range, and with resetThresholds their values too.
    void ChannelChosen(bool resetThresholds = true);
    void MarkRange(int index);
    void RangesClicked();
    void LowerCommitted(int value);
    void UpperCommitted(int value);
    void AutoClicked();
    // The thresholds dialog on the histogram of the selection; OK takes its range.
    void SelectClicked();
    void PreviewDaysPerLine();
    void UpdateThresholdButtons();

    QComboBox* DatasetBox = nullptr;
    QComboBox* ChannelBox = nullptr;
    TSpinBox* LowerUpDown = nullptr;
    TSpinBox* UpperUpDown = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* AutoBtn = nullptr;
    QComboBox* NumDaysBox = nullptr;
    QCheckBox* GapLenCheck = nullptr;
    TSpinBox* GapLenUpDown = nullptr;
    QListWidget* TimerangeBox = nullptr;
    QRadioButton* ContinuousRadio = nullptr;
    QRadioButton* ManualRadio = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QLineEdit* UTCDeltaEdit = nullptr;
};
