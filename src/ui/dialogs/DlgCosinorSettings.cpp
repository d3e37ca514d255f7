/*
 * Builds the cosinor chart's settings dialog on the series-chart base: the series overview, then
 * canvas, axes with a radius subsection, background, legend and log.
 */
#include "ui/dialogs/DlgCosinorSettings.h"

#include "ui/frames/FrmAxesSettings.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmBackgroundSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSeriesOverview.h"
#include "ui/frames/FrmLog.h"
#include "ui/frames/FrmStatLegendSettings.h"

#include <QGroupBox>

TCosinorSettingsDialog::TCosinorSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent)
    : TSeriesChartSettingsDialog(chart, appSettings, parent) {
    // Set before the overview is given its grouping type.
    SeriesType = "Cosinor";
    setWindowTitle(QStringLiteral("Cosinor chart settings"));
    Overview->SetGroupingType(SeriesType);
    AddSection(nullptr, new TCanvasSettingsFrm, QStringLiteral("Canvas"));
    auto* axes = new TAxesSettingsFrm;
    // The cosinor axes section hides the scale and margin settings.
    axes->ShowScale(false);
    axes->ShowMargins(false);
    AxesNode = AddSection(nullptr, axes, QStringLiteral("Axes"));
    // The radius is kept under the key prefix of the top axis.
    auto* radius = new TAxisSettingsFrm(Keys::AxisTop::Object);
    radius->SetAxisKind(QStringLiteral("cosinor"));
    AddSection(AxesNode, radius, QStringLiteral("Radius"));
    AddSection(nullptr, new TBackgroundSettingsFrm, QStringLiteral("Background"));
    AddSection(nullptr, LegendFrame, QStringLiteral("Legend"));
    AddSection(nullptr, LogFrame, QStringLiteral("Log"));
    // The dialog opens on the series overview.
    ShowFrame(Overview);
}
