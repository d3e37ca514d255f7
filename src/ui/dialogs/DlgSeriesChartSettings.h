#pragma once
// The settings dialog of the charts that draw data series: a "Data series" section with one child
// section per series ("1", "2", …), value axis sections that come and go with the series that use them,
// and the chart's log. The concrete dialogs build their other sections. The series frames keep their
// entries in one series list, which the overview and the legend show.

#include "ui/dialogs/DlgSettings.h"

#include <memory>
#include <string>
#include <vector>

class TDataSeriesFrm;
class TDataSeriesOverviewFrm;
class TLabelSettingsFrm;
class TLogFrm;
class TSeriesList;
class TStatLegendSettingsFrm;

class TSeriesChartSettingsDialog : public TSettingsDialog {
    Q_OBJECT
public:
    TSeriesChartSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);

    // The new series frame, shown; null when it could not be made.
    TDataSeriesFrm* AddSeries();
    // False (and nothing changes) for an index outside the list.
    bool DeleteSeries(int index);
    TDataSeriesFrm* GetSeries(int index) const;
    int SeriesCount() const;
    void MoveSeries(int from, int to);

    bool Apply(bool final) override;
    void FrameChanged(TSettingsFrame* frame) override;
    void UpdateValidity() override;
    void RefreshDatasets() override;
    void Previewed() override;
    void ReloadFrames() override;

protected:
    std::string SeriesType;
    TDataSeriesOverviewFrm* Overview = nullptr;
    TLogFrm* LogFrame = nullptr;
    TStatLegendSettingsFrm* LegendFrame = nullptr;
    TLabelSettingsFrm* LabelFrame = nullptr;
    // The series frames in list order.
    std::vector<TDataSeriesFrm*> SeriesFrames;

    void LoadFrames() override;
    // The sections after "Axes" in the statistical and time budget dialogs: "Labels", "Lines",
    // "Background", "Legend", "Log"; the overview is shown first.
    void AddLabelToLogSections();
    // Prepares a new series frame before it is shown (the time budget gives it the intervals).
    virtual void PrepareSeries(TDataSeriesFrm*) {}
    // The dialog's own sections besides the series; checked after them.
    virtual bool OtherSectionsValid() { return true; }
    // Gives the series nodes the frames in list order and renumbers them; throws when they disagree.
    void RelinkSeriesNodes();
    // Adds or removes the "Left" and "Right" axis sections as the series use them.
    void UpdateValueAxes();
    void UpdateAutoRange();
    // The "Axes" section, which the concrete dialogs add; value axis sections go under it.
    QTreeWidgetItem* AxesNode = nullptr;

private:
    void AddValueAxis(const QString& side, int position);
    void RemoveSection(const QString& name);
    QTreeWidgetItem* SeriesRoot() const;

    std::shared_ptr<TSeriesList> SeriesList;
};
