#pragma once
// The "Data series" section of the series dialogs: the list of series, the grouping and the visible date
// range. It shows the dialog's series list and writes the whole "Data.Series" list from it; adding,
// deleting, moving and opening a series it asks of the dialog.

#include "ui/frames/FrmSettings.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;
class TActivityDataList;
class TSeriesList;

class TDataSeriesOverviewFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TDataSeriesOverviewFrm(QWidget* parent = nullptr);
    ~TDataSeriesOverviewFrm() override;

    TSettingsFragment GetFragment() override;
    bool IsValid() override;
    void ReadSettings(TSettingsHandle& settings) override;

    void SetSeriesList(std::shared_ptr<TSeriesList> list);
    // The list the series' datasets are in, for their identities in the settings.
    void SetDatasets(const TActivityDataList* datasets) { Datasets = datasets; }
    // "Date", "Time", "Rhythm", "Cosinor", "Timebudget" or "Periodogram".
    void SetGroupingType(const std::string& type);
    void SetAutoStart(double value);
    void SetAutoEnd(double value);
    // The selected row, -1 without a selection.
    int SelectedRow() const;
    void SelectRow(int row);

signals:
    void AddRequested();
    void DeleteRequested(int row);
    // The dialog swaps the two series.
    void MoveRequested(int from, int to);
    // The series' own section is wanted.
    void SeriesActivated(int row);

private:
    int SeriesCount() const;
    void RefreshSeriesList();
    void UpdateSeriesRow(int row);
    void UpdateButtons();
    void MoveSelected(int step);
    void ShowGroupingControls();

    std::shared_ptr<TSeriesList> List;
    const TActivityDataList* Datasets = nullptr;
    int ListObserver = -1;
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
    QLabel* MinutesLabel;
    QDateEdit* GroupStartDate;
    QTimeEdit* GroupStartTime;
    QRadioButton* AutoRadio;
    QRadioButton* FromRadio;
    QDateEdit* FromDate;
    QDateEdit* ToDate;
};
