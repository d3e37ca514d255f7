/*
 * Builds the time budget dialog's sections and keeps the series frames in step with the interval
 * frame. Interval renames and sun-position use are pushed from the interval frame to every series
 * frame, and a newly prepared series frame gets the current state. In the other direction, the
 * validity check tells the interval frame whether any series uses diurnality.
 */
#include "ui/dialogs/DlgTimeBudgetSettings.h"

#include "ui/frames/FrmAxesSettings.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmCanvasSettings.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmDataSeriesOverview.h"
#include "ui/frames/FrmIntervalSettings.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

TTimeBudgetSettingsDialog::TTimeBudgetSettingsDialog(TActivityChart& chart, TSettings& appSettings,
                                                     QWidget* parent)
    : TSeriesChartSettingsDialog(chart, appSettings, parent) {
    SeriesType = "Timebudget";
    setWindowTitle(QStringLiteral("Time budget chart settings"));
    Overview->SetGroupingType(SeriesType);
    // Kept as a member because the series frames, FrameChanged and OtherSectionsValid all read the
    // interval state from it.
    IntervalFrame = new TIntervalSettingsFrm;
    AddSection(nullptr, IntervalFrame, QStringLiteral("Intervals"));
    AddSection(nullptr, new TCanvasSettingsFrm, QStringLiteral("Canvas"));
    auto* axes = new TAxesSettingsFrm;
    axes->ShowScale(false);
    AxesNode = AddSection(nullptr, axes, QStringLiteral("Axes"));
    auto* bottom = new TAxisSettingsFrm(Keys::AxisBottom::Object);
    bottom->SetAxisKind(QStringLiteral("date"));
    // The categories are the series, not dates: only start and step apply.
    bottom->HideMinimumAndMaximum();
    AddSection(AxesNode, bottom, QStringLiteral("Bottom"));
    AddLabelToLogSections();

    // Passes each change of the interval list to every existing series frame, together with the
    // old and the new name, so a series can follow a renamed interval.
    connect(IntervalFrame, &TIntervalSettingsFrm::IntervalsChanged, this,
            [this](const QStringList& names, const QString& oldName, const QString& newName) {
                for (TDataSeriesFrm* series : SeriesFrames) {
                    series->SetIntervalNames(names, oldName, newName);
                }
            });
}

// Gives a series frame the current interval names and sun-position use. The old and new names are
// empty because nothing was renamed for a frame that is only now being set up.
void TTimeBudgetSettingsDialog::PrepareSeries(TDataSeriesFrm* series) {
    series->SetIntervalNames(IntervalFrame->IntervalNames(), QString(), QString());
    series->SetSunPositions(IntervalFrame->UsesSunPositions());
}

// Sun-position use is pushed only when the interval frame itself changed. The base class handling
// still runs for every frame, this one included.
void TTimeBudgetSettingsDialog::FrameChanged(TSettingsFrame* frame) {
    if (frame == IntervalFrame) {
        for (TDataSeriesFrm* series : SeriesFrames) {
            series->SetSunPositions(IntervalFrame->UsesSunPositions());
        }
    }
    TSeriesChartSettingsDialog::FrameChanged(frame);
}

// The diurnality flag is set before the Intervals section is checked, so the check sees the
// current series. It becomes true as soon as any one series frame reports diurnality.
bool TTimeBudgetSettingsDialog::OtherSectionsValid() {
    const auto& series = SeriesFrames;
    IntervalFrame->SetDiurnalityUsed(std::any_of(
        series.begin(), series.end(), [](const TDataSeriesFrm* s) { return s->UsesDiurnality(); }));
    return CheckSection(QStringLiteral("Intervals"));
}
