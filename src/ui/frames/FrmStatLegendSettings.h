#pragma once
// The "Legend" section of the series dialogs: the legend's font and visibility, and the legend text of
// every series, typed in place or reset to the automatic description.

#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmSettings.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

class TStatLegendSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TStatLegendSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // One row per series of the dialog.
    void RefreshSeriesList();

    TFontControls Font{"Legend", 0, 100, 16};
    QCheckBox* VisibleCheck;
    QTreeWidget* SeriesListView;
    QPushButton* ResetBtn;

protected:
    // Descriptions follow the series' analyses, which change without telling this frame.
    void showEvent(QShowEvent* event) override;

private:
    void DescriptionEdited(QTreeWidgetItem* item, int column);
};
