/*
 * Builds the periodogram chart's settings dialog on top of the series chart dialog. The overview
 * is given the grouping type first. The periodogram, canvas and axes sections follow, with a
 * real-valued bottom and left axis under "Axes", and the shared label-to-log sections close the
 * tree. The periodogram section is validated against the series: the sampling intervals of the
 * datasets the series use are handed to the periodogram frame before it is checked.
 */
#include "ui/dialogs/DlgPeriodogramSettings.h"

#include "data/ActivityData.h"
#include "ui/frames/FrmAxesSettings.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmDataSeriesOverview.h"
#include "ui/frames/FrmPeriodogramSettings.h"

#include <set>

TPeriodogramSettingsDialog::TPeriodogramSettingsDialog(TActivityChart& chart, TSettings& appSettings,
                                                       QWidget* parent)
    : TSeriesChartSettingsDialog(chart, appSettings, parent) {
    SeriesType = "Periodogram";
    setWindowTitle(QStringLiteral("Periodogram settings"));
    Overview->SetGroupingType(SeriesType);
    PeriodogramFrame = new TPeriodogramSettingsFrm;
    AddSection(nullptr, PeriodogramFrame, QStringLiteral("Periodogram"));
    AddSection(nullptr, new TCanvasSettingsFrm, QStringLiteral("Canvas"));
    auto* axes = new TAxesSettingsFrm;
    axes->ShowScale(false);
    AxesNode = AddSection(nullptr, axes, QStringLiteral("Axes"));
    // Both axes are real: the period in hours along the bottom, the power up the left.
    auto* bottom = new TAxisSettingsFrm(Keys::AxisBottom::Object);
    bottom->SetAxisKind(QStringLiteral("real"));
    bottom->HideMinimumAndMaximum();
    AddSection(AxesNode, bottom, QStringLiteral("Bottom"));
    auto* left = new TAxisSettingsFrm(Keys::AxisLeft::Object);
    left->SetAxisKind(QStringLiteral("real"));
    AddSection(AxesNode, left, QStringLiteral("Left"));
    AddLabelToLogSections();
}

// The set keeps each interval once and in ascending order, so three series on datasets with
// intervals 60, 30 and 60 give the frame {30, 60}. Series with no dataset add nothing.
bool TPeriodogramSettingsDialog::OtherSectionsValid() {
    std::set<int> intervals;
    for (const TDataSeriesFrm* series : SeriesFrames) {
        if (const TActivityData* dataset = series->Dataset()) {
            intervals.insert(dataset->Interval);
        }
    }
    PeriodogramFrame->SetSamplingIntervals({intervals.begin(), intervals.end()});
    // The series sections have already been checked by UpdateValidity; only this section is added
    // to the result.
    return CheckSection(QStringLiteral("Periodogram"));
}
