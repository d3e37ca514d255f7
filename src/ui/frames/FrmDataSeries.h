#pragma once
// One data series of a series chart ("1", "2", … under "Data series"): dataset, channel, range, colour,
// UTC correction and, by series type, the analysis with its error bars and the way it is drawn. The
// overview writes the series; this frame only builds its entry.

#include "app/SeriesEntry.h"
#include "data/Tools.h"
#include "ui/frames/FrmSettings.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class TActivityData;
class TActivityDataList;
class TDataSeriesOverviewFrm;
class TSpinBox;

class TDataSeriesFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TDataSeriesFrm(QWidget* parent = nullptr);
    // The datasets of the chart's workspace, which the dataset box offers.
    TActivityDataList* Datasets = nullptr;

    TSettingsFragment GetFragment() override { return {}; }
    bool IsValid() override;
    // The handle is on one "Data.Series" element; an element without "Dataset" leaves the defaults.
    void ReadSettings(TSettingsHandle& settings) override;

    void SetSeriesType(const std::string& type);
    // The index picks the automatic colour.
    void SetSeriesIndex(int index);
    void RefreshDatasets();
    // The choices as the editor shows them.
    TSeriesEntry Entry() const;
    // The entry's members, without braces.
    std::string WriteSeries() const;
    std::string SeriesDescription() const { return ::SeriesDescription(Entry()); }
    std::string AnalysisText() const { return SeriesAnalysisText(Entry()); }
    TColor EffectiveColor() const;
    const TActivityData* Dataset() const;
    // The series' own range as date-time values: the pickers, or the dataset's samples.
    double RangeStart() const;
    double RangeEnd() const;
    bool UsesRightAxis() const;
    // Time budget series: the "per" list follows the intervals (a renamed interval stays chosen).
    void SetIntervalNames(const QStringList& names, const QString& oldName, const QString& newName);
    void SetSunPositions(bool sunPositions);
    bool UsesDiurnality() const;

    TDataSeriesOverviewFrm* Overview = nullptr;
    int SeriesIndex = 0;
    std::string SeriesType = "Date";
    int ColorValue = -1;
    std::string CustomDescription;

    QComboBox* DatasetBox;
    QComboBox* ChannelBox;
    QComboBox* YAxisBox;
    QRadioButton* SameRangeRadio;
    QRadioButton* OwnRangeRadio;
    QDateEdit* FromDate;
    QDateEdit* ToDate;
    QComboBox* ColorBox;
    QLineEdit* UTCDeltaEdit;
    QWidget* StatPanel;
    QComboBox* AnalysisBox;
    QComboBox* ErrorBarsBox;
    QComboBox* AlphaBox;
    QComboBox* FactorBox;
    QComboBox* DisplayBox;
    QComboBox* LineWidthBox;
    QComboBox* DotShapeBox;
    QComboBox* DotSizeBox;
    QWidget* BudgetPanel;
    QComboBox* TBAnalysisBox;
    QComboBox* TBUnitBox;
    QComboBox* TBIntervalBox;
    QLineEdit* TBLongEdit;
    QLineEdit* TBLatEdit;
    TSpinBox* TBThresholdEdit;
    QComboBox* TBThresholdTypeBox;
    TSpinBox* TBLengthEdit;

private:
    void ChooseDataset(bool byUser);
    void UpdateErrorBars();
    void UpdateDisplay();
    void SelectColor(int value);
    void PaintColorEntries();
    void RowChanged();
    void UpdateBudgetRows();
    void ReadBudget(const TSettingsHandle& settings, const QStringList& items);
    bool SunPositions = true;

    int LastMode = 255;
};
