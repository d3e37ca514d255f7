/*
 * Builds the section tree of the statistical chart dialogs from the chart's grouping name, which
 * picks the title, the grouping shown by the series overview and the kind of the bottom axis. The
 * sections are Canvas and Axes at the top level, with Bottom under Axes.
 */
#include "ui/dialogs/DlgStatChartSettings.h"

#include "charts/ChrStatistical.h"
#include "ui/frames/FrmAxesSettings.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSeriesOverview.h"

#include <QGroupBox>

TStatChartSettingsDialog::TStatChartSettingsDialog(TActivityChart& chart, TSettings& appSettings,
                                                   QWidget* parent)
    : TSeriesChartSettingsDialog(chart, appSettings, parent) {
    // The reference cast throws std::bad_cast when the chart is not a TStatisticalChart, so this
    // dialog only works for those charts.
    SeriesType = dynamic_cast<TStatisticalChart&>(chart).GroupingName();
    setWindowTitle(SeriesType == "Rhythm" ? QStringLiteral("Rhythm analysis chart settings")
                                          : QStringLiteral("Statistical chart settings"));
    Overview->SetGroupingType(SeriesType);
    AddSection(nullptr, new TCanvasSettingsFrm, QStringLiteral("Canvas"));
    auto* axes = new TAxesSettingsFrm;
    axes->ShowScale(false);
    AxesNode = AddSection(nullptr, axes, QStringLiteral("Axes"));
    auto* bottom = new TAxisSettingsFrm(Keys::AxisBottom::Object);
    bottom->SetAxisKind(QString::fromStdString(SeriesType));
    // For the "Time" grouping the bottom axis shows neither its scale nor its markers; every other
    // grouping keeps both.
    if (SeriesType == "Time") {
        bottom->ShowScaleAndMarkers(false);
    }
    AddSection(AxesNode, bottom, QStringLiteral("Bottom"));
    AddLabelToLogSections();
}
