#pragma once
// One data series of a series chart ("1", "2", … under "Data series"): dataset, channel, range, colour,
// UTC correction and, by series type, the analysis with its error bars and the way it is drawn. The
// frame keeps its entry in the dialog's series list, which the overview writes; every change of a
// control, also one made by code, reaches the list.

#include "app/editing/SeriesEntry.h"
#include "data/Tools.h"
#include "ui/frames/FrmSettings.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class TActivityData;
class TActivityDataList;
class TSeriesList;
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
    // The list the entry is kept in and the entry's place there (which picks the automatic colour);
    // without a list the frame keeps its entry to itself.
    void SetSeriesList(std::shared_ptr<TSeriesList> list);
    void SetSeriesIndex(int index);
    int SeriesIndex() const { return Index; }
    void RefreshDatasets();
    // Chooses the dataset as a click in the list does; an unknown identity chooses nothing.
    void Preselect(int identity);
    // The choices as the editor shows them.
    TSeriesEntry Entry() const;
    // Puts the entry into its place in the list.
    void WriteEntry();
    // The description typed in the legend section; empty for the automatic one.
    std::string CustomDescription() const;
    const TActivityData* Dataset() const;
    // The series' own range as date-time values: the pickers, or the dataset's samples.
    double RangeStart() const;
    double RangeEnd() const;
    bool UsesRightAxis() const;
    // Time budget series: the "per" list follows the intervals (a renamed interval stays chosen).
    void SetIntervalNames(const QStringList& names, const QString& oldName, const QString& newName);
    void SetSunPositions(bool sunPositions);
    bool UsesDiurnality() const;

private:
    void ChooseDataset(bool byUser);
    void UpdateErrorBars();
    void UpdateDisplay();
    TColor EffectiveColor() const;
    void SelectColor(int value);
    void PaintColorEntries();
    void UpdateBudgetRows();
    void ReadBudget(const TSettingsHandle& settings, const QStringList& items);

    std::shared_ptr<TSeriesList> List;
    int Index = 0;
    std::string SeriesType = "Date";
    int ColorValue = -1;
    bool SunPositions = true;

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
};
