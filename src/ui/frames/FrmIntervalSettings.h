#pragma once
// The "Intervals" section of the time budget dialog: the named intervals of the day, each starting at a
// sun position or a time of day and kept in the order of the day, and the two intervals the diurnality
// index compares.

#include "app/editing/DayIntervals.h"
#include "ui/frames/FrmSettings.h"

#include <vector>

class QComboBox;
class QPushButton;
class QTreeWidget;

class TIntervalSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TIntervalSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    bool IsValid() override;
    void ReadSettings(TSettingsHandle& settings) override;

    // The shown names in list order.
    QStringList IntervalNames() const;
    bool UsesSunPositions() const;
    // Opens the editor on an interval; a new interval whose edit is cancelled is removed.
    void EditInterval(int index, bool isNew);
    // Stores an accepted edit and moves the interval to its place in the day.
    void CommitInterval(int index, const std::string& name, const std::string& position);
    void AddInterval();
    void DeleteInterval(int index);
    const std::vector<TDayInterval>& DayIntervals() const { return Intervals; }
    // Whether a series shows the diurnality index, which needs the day and the night interval.
    void SetDiurnalityUsed(bool used) { DiurnalityUsed = used; }

signals:
    // The interval names changed; a renamed interval passes its old and new name.
    void IntervalsChanged(const QStringList& names, const QString& oldName, const QString& newName);

private:
    void ShowIntervals();
    void RebuildDayNight(const QString& oldName, const QString& newName);
    void Report(const QString& oldName, const QString& newName);
    QString PositionText(const std::optional<std::string>& position) const;

    std::vector<TDayInterval> Intervals;
    bool DiurnalityUsed = false;

    QComboBox* IntervalBaseBox;
    QTreeWidget* IntervalListView;
    QPushButton* AddBtn;
    QPushButton* DeleteBtn;
    QComboBox* DayIntervalBox;
    QComboBox* NightIntervalBox;
};

// The sun positions offered, code and label, in the order of the day.
extern const std::pair<const char*, const char*> SunPositionPresets[10];
