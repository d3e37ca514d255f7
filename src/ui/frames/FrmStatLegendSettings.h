#pragma once
// The "Legend" section of the series dialogs: the legend's font and visibility, and the legend text of
// every series, typed in place or reset to the automatic description, kept in the dialog's series list.

#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmSettings.h"

#include <memory>

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class TSeriesList;

class TStatLegendSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TStatLegendSettingsFrm(QWidget* parent = nullptr);
    ~TStatLegendSettingsFrm() override;

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    void SetSeriesList(std::shared_ptr<TSeriesList> list);

protected:
    // Descriptions follow the series' analyses, which change without telling this frame.
    void showEvent(QShowEvent* event) override;

private:
    // One row per series of the list.
    void RefreshSeriesList();
    void DescriptionEdited(QTreeWidgetItem* item, int column);

    std::shared_ptr<TSeriesList> List;
    int ListObserver = -1;
    TFontControls Font{
        {Keys::Legend::FontName, Keys::Legend::FontSize, Keys::Legend::FontStyle, Keys::Legend::FontColor},
        0,
        100,
        16};
    QCheckBox* VisibleCheck;
    QTreeWidget* SeriesListView;
    QPushButton* ResetBtn;
};
