#pragma once
// The "Data series" section of the series dialogs: the list of series, the grouping and the visible date
// range. It writes the whole "Data.Series" list, one entry per series frame in list order.

#include "ui/frames/FrmSettings.h"

#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;
class TDataSeriesFrm;
class TSeriesChartSettingsDialog;

class TDataSeriesOverviewFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TDataSeriesOverviewFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    bool IsValid() override;
    void ReadSettings(TSettingsHandle& settings) override;

    // "Date", "Time", "Rhythm", "Cosinor" or "Timebudget".
    void SetGroupingType(const std::string& type);
    void SetAutoStart(double value);
    void SetAutoEnd(double value);
    void UpdateSeriesRow(TDataSeriesFrm* series);
    void RefreshSeriesList();
    // The selected row, -1 without a selection.
    int SelectedRow() const;
    void SelectRow(int row);

    // The dialog's series in list order.
    std::vector<TDataSeriesFrm*> Series;
    std::string SeriesType = "Date";
    // "date", "time" or "cosinor".
    std::string GroupingMode = "date";
    bool Overlap = false;
    double AutoStart = 0;
    double AutoEnd = 0;
    bool DatesFixed = false;

    QTreeWidget* SeriesListView;
    QPushButton* AddBtn;
    QPushButton* DeleteBtn;
    QPushButton* UpBtn;
    QPushButton* DownBtn;
    QComboBox* PeriodLengthBox;
    QDateEdit* PeriodStartDate;
    QTimeEdit* PeriodStartTime;
    QComboBox* DaysPicker;
    QComboBox* MinutesPicker;
    QDateEdit* GroupStartDate;
    QTimeEdit* GroupStartTime;
    QRadioButton* AutoRadio;
    QRadioButton* FromRadio;
    QDateEdit* FromDate;
    QDateEdit* ToDate;

private:
    QLabel* MinutesLabel;
    TSeriesChartSettingsDialog* SeriesDialog() const;
    void UpdateButtons();
    void MoveSelected(int step);
    void ShowGroupingControls();
};
