/*
 * Builds the actogram settings dialog as a tree of sections, each backed by a settings frame, and
 * keeps some frames in step when another one changes. A change in the data frame moves the overlay
 * frame's first day and, for a newly chosen dataset, its location. A canvas change passes the
 * picture width to the legend frame. Confirming is enabled only when the data and overlay sections
 * both check out. ShowSettingsDialog picks the dialog class by the chart's kind and runs it
 * modally.
 */
#include "ui/dialogs/DlgActogramSettings.h"

#include "charts/ChrActivity.h"
#include "ui/dialogs/DlgCosinorSettings.h"
#include "ui/dialogs/DlgPeriodogramSettings.h"
#include "ui/dialogs/DlgStatChartSettings.h"
#include "ui/dialogs/DlgTimeBudgetSettings.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmAxesSettings.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmBackgroundSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSettings.h"
#include "ui/frames/FrmLabelSettings.h"
#include "ui/frames/FrmLegendSettings.h"
#include "ui/frames/FrmLineSettings.h"
#include "ui/frames/FrmOverlaySettings.h"
#include "ui/frames/FrmPaletteSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Offered on the bottom and top axes; DateFormats is offered on the left and right ones.
const QStringList TimeFormats{"HH:mm",          "HH:mm:ss",           "hh:mm t", "hh:mm:ss t", "nn:mm:ss",
                              "DD.MM.YY HH:mm", "DD.MM.YYYY HH:mm:ss"};
const QStringList DateFormats{
    "DD.MM.YY", "DD.MM.YYYY", "D. MMM YY",  "D. MMM YYYY",    "D. MMM. YYYY",       "D. MMMM YYYY",
    "MM-DD",    "YY-MM-DD",   "YYYY-MM-DD", "DD.MM.YY HH:mm", "DD.MM.YYYY HH:mm:ss"};

} // namespace

TActogramSettingsDialog::TActogramSettingsDialog(TActivityChart& chart, TSettings& appSettings,
                                                 QWidget* parent)
    : TSettingsDialog(chart, appSettings, parent) {
    setWindowTitle(QStringLiteral("Actogram settings"));
    DataFrame = new TDataSettingsFrm;
    // The data frame gets the chart's datasets before it is added, so its choices exist when it is
    // first shown.
    DataFrame->Datasets = chart.Datasets;
    AddSection(nullptr, DataFrame, QStringLiteral("Data"));
    QTreeWidgetItem* canvas = AddSection(nullptr, new TCanvasSettingsFrm, QStringLiteral("Canvas"));
    AddSection(canvas, new TLabelSettingsFrm, QStringLiteral("Labels"));
    AddSection(canvas, new TLineSettingsFrm, QStringLiteral("Lines"));
    QTreeWidgetItem* axes = AddSection(nullptr, new TAxesSettingsFrm, QStringLiteral("Axes"));
    // Each axis frame is bound to its own key prefix; the loop holds references to the key
    // objects.
    for (const auto& [side, section] :
         {std::pair<const char*, const TObjectKey&>{"Bottom", Keys::AxisBottom::Object},
          {"Left", Keys::AxisLeft::Object},
          {"Top", Keys::AxisTop::Object},
          {"Right", Keys::AxisRight::Object}}) {
        const QString name = QString::fromLatin1(side);
        auto* axis = new TAxisSettingsFrm(section);
        const bool time = name == QLatin1String("Bottom") || name == QLatin1String("Top");
        axis->SetAxisKind(time ? QStringLiteral("Time") : QStringLiteral("Date"));
        axis->SetFormats(time ? TimeFormats : DateFormats);
        axis->ShowVisibility(true);
        // Actogram axes offer visibility but not the scale and marker settings.
        axis->ShowScaleAndMarkers(false);
        AddSection(axes, axis, name);
    }
    AddSection(nullptr, new TPaletteSettingsFrm, QStringLiteral("Palette"));
    AddSection(nullptr, new TBackgroundSettingsFrm, QStringLiteral("Background"));
    OverlayFrame = new TOverlaySettingsFrm;
    AddSection(nullptr, OverlayFrame, QStringLiteral("Overlays"));
    AddSection(nullptr, new TLegendSettingsFrm, QStringLiteral("Legend"));
    // The dialog opens on the data section.
    ShowFrame(DataFrame);

    connect(SectionTree(), &QTreeWidget::currentItemChanged, this, [this] {
        // When the tree's current item changes, the axis frame then shown, if any, drops its
        // format selection.
        if (auto* axis = qobject_cast<TAxisSettingsFrm*>(CurrentFrame())) {
            axis->DeselectFormat();
        }
    });
}

void TActogramSettingsDialog::FrameChanged(TSettingsFrame* frame) {
    if (frame == DataFrame) {
        OverlayFrame->SetFirstDay(DataFrame->FirstDay());
        const TActivityData* dataset = Chart.DatasetOfIdentity(DataFrame->ChosenDataset());
        // The overlay location is reset only when a different dataset is chosen; other changes in
        // the data frame leave it as it is.
        if (dataset && dataset != LocatedDataset) {
            OverlayFrame->SetLocation(*dataset);
        }
        // Kept even when null, so choosing no dataset and then the same one again locates it anew.
        LocatedDataset = dataset;
    }
    if (auto* canvas = qobject_cast<TCanvasSettingsFrm*>(frame)) {
        // The constructor adds a Legend section, so the lookup finds a legend frame.
        qobject_cast<TLegendSettingsFrm*>(FindFrame(QStringLiteral("Legend")))
            ->SetPictureWidth(canvas->PictureWidth());
    }
    UpdateValidity();
}

void TActogramSettingsDialog::UpdateValidity() {
    // Nothing is checked until Ready is set.
    if (!Ready) {
        return;
    }
    // Both sections are checked before the results are combined, so a failing overlay section does
    // not skip the data check.
    const bool overlays = CheckSection(QStringLiteral("Overlays"));
    const bool data = CheckSection(QStringLiteral("Data"));
    EnableConfirm(overlays && data);
}

void TActogramSettingsDialog::RefreshDatasets() {
    DataFrame->RefreshDatasets();
    UpdateValidity();
}

void TActogramSettingsDialog::ApplyClicked() {
    if (Apply(false) && !ChartSettings.IsNull(Keys::Data::StartDate)) {
        // The stored start date plus SettingsDayBase gives the first day the overlay frame takes.
        OverlayFrame->SetFirstDay(ChartSettings.Get(Keys::Data::StartDate).AsDouble() + SettingsDayBase);
    }
}

void TActogramSettingsDialog::Preselect(int identity) {
    DataFrame->Preselect(identity);
}

bool ShowSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent,
                        int preselectedDataset) {
    std::unique_ptr<TSettingsDialog> dialog;
    // Each chart kind maps to its own dialog class; any other kind has no dialog.
    if (chart.ChartKind == ChartActogram) {
        dialog = std::make_unique<TActogramSettingsDialog>(chart, appSettings, parent);
    } else if (chart.ChartKind == ChartStatistical) {
        dialog = std::make_unique<TStatChartSettingsDialog>(chart, appSettings, parent);
    } else if (chart.ChartKind == ChartCosinor) {
        dialog = std::make_unique<TCosinorSettingsDialog>(chart, appSettings, parent);
    } else if (chart.ChartKind == ChartTimebudget) {
        dialog = std::make_unique<TTimeBudgetSettingsDialog>(chart, appSettings, parent);
    } else if (chart.ChartKind == ChartPeriodogram) {
        dialog = std::make_unique<TPeriodogramSettingsDialog>(chart, appSettings, parent);
    } else {
        return false;
    }
    dialog->PreselectedDataset = preselectedDataset;
    // True after any ending of the dialog, OK or Cancel. The dialog is destroyed when the function
    // returns.
    dialog->exec();
    return true;
}
