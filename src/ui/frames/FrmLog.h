#pragma once
// The "Log" section of the series dialogs: the values the chart computed, one table per log section,
// copied to the clipboard or saved as a text file. A preview clears the chart's log, so the dialog asks
// the frame to look again after every change; a section that has gone counts as empty.

#include "ui/frames/FrmSettings.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class TActivityChart;

class TLogFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TLogFrm(TActivityChart& chart, QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override { return {}; }
    // Lists the log's sections again; the section shown stays shown while the log still has it.
    void ReadSettings(TSettingsHandle& settings) override;
    void Refresh();
    void ShowSection();

private:
    // The chosen section's text; empty when none is chosen or the log no longer has it.
    std::string ChosenText() const;

    TActivityChart& Chart;
    QComboBox* SectionBox;
    QTreeWidget* LogView;
    QPushButton* CopyBtn;
    QPushButton* SaveBtn;
};
