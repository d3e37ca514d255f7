/*
 * Manages the series sections of a chart settings dialog. Each series is one TDataSeriesFrm, kept
 * in SeriesFrames, with a child node under "Data series" in the same order, and one entry at the
 * same index in the shared series list. Adding, deleting and moving keep these three aligned, and
 * RelinkSeriesNodes renumbers the nodes and refreshes the frame each node holds. Every series
 * change ends in FrameChanged, which adds or removes the "Left" and "Right" axis sections,
 * recomputes the automatic date range and rechecks validity.
 */
#include "ui/dialogs/DlgSeriesChartSettings.h"

#include "app/editing/SeriesList.h"
#include "charts/ChrActivity.h"
#include "ui/frames/FrameDates.h"
#include "ui/frames/FrmAxisSettings.h"
#include "ui/frames/FrmBackgroundSettings.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmDataSeriesOverview.h"
#include "ui/frames/FrmLabelSettings.h"
#include "ui/frames/FrmLineSettings.h"
#include "ui/frames/FrmLog.h"
#include "ui/frames/FrmStatLegendSettings.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <stdexcept>

TSeriesChartSettingsDialog::TSeriesChartSettingsDialog(TActivityChart& chart, TSettings& appSettings,
                                                       QWidget* parent)
    : TSettingsDialog(chart, appSettings, parent), SeriesList(std::make_shared<TSeriesList>()) {
    Overview = new TDataSeriesOverviewFrm;
    Overview->SetSeriesList(SeriesList);
    Overview->SetDatasets(chart.Datasets);
    AddSection(nullptr, Overview, QStringLiteral("Data series"));
    connect(Overview, &TDataSeriesOverviewFrm::AddRequested, this, [this] { AddSeries(); });
    connect(Overview, &TDataSeriesOverviewFrm::DeleteRequested, this, [this](int row) { DeleteSeries(row); });
    connect(Overview, &TDataSeriesOverviewFrm::MoveRequested, this, &TSeriesChartSettingsDialog::MoveSeries);
    connect(Overview, &TDataSeriesOverviewFrm::SeriesActivated, this, [this](int row) {
        if (TDataSeriesFrm* series = GetSeries(row)) {
            ShowFrame(series);
        }
    });
    LogFrame = new TLogFrm(chart);
    LegendFrame = new TStatLegendSettingsFrm;
    LegendFrame->SetSeriesList(SeriesList);
    LabelFrame = new TLabelSettingsFrm;
    // Only the bottom title is offered until UpdateValueAxes learns which value axes the series
    // use.
    LabelFrame->ShowTitles({QStringLiteral("bottom")});
}

void TSeriesChartSettingsDialog::AddLabelToLogSections() {
    AddSection(nullptr, LabelFrame, QStringLiteral("Labels"));
    auto* lines = new TLineSettingsFrm;
    lines->ShowFrameLines(false);
    AddSection(nullptr, lines, QStringLiteral("Lines"));
    AddSection(nullptr, new TBackgroundSettingsFrm, QStringLiteral("Background"));
    AddSection(nullptr, LegendFrame, QStringLiteral("Legend"));
    AddSection(nullptr, LogFrame, QStringLiteral("Log"));
    ShowFrame(Overview);
}

QTreeWidgetItem* TSeriesChartSettingsDialog::SeriesRoot() const {
    return FindNode(QStringLiteral("Data series"));
}

TDataSeriesFrm* TSeriesChartSettingsDialog::AddSeries() {
    TDataSeriesFrm* frame = nullptr;
    try {
        frame = new TDataSeriesFrm;
        frame->Datasets = Chart.Datasets;
        frame->SetSeriesList(SeriesList);
        // SeriesCount() is still the old count here, so the new frame's index is the next free one
        // and its node reads that index plus one, e.g. "3" when two series exist.
        frame->SetSeriesIndex(SeriesCount());
        frame->SetSeriesType(SeriesType);
        frame->RefreshDatasets();
        PrepareSeries(frame);
        AddSection(SeriesRoot(), frame, QString::number(SeriesCount() + 1));
    } catch (const std::exception&) {
        // On a throw nothing has been pushed to SeriesFrames or the list, so the counts stay
        // equal.
        delete frame;
        return nullptr;
    }
    SeriesFrames.push_back(frame);
    // The entry is appended only after the frame is pushed, so WriteEntry writes at the index set
    // above.
    SeriesList->Add(TSeriesEntry(), false);
    frame->WriteEntry();
    // While LoadFrames runs, Ready is false, so the frame counts as unloaded until it has read its
    // stored settings.
    frame->Loaded = Ready;
    // A series the user adds starts from the dataset selected in the main window; loaded ones read theirs.
    if (Ready && PreselectedDataset != 0) {
        frame->Preselect(PreselectedDataset);
    }
    ShowFrame(frame);
    FrameChanged(frame);
    return frame;
}

// The order matters: the panel leaves the frame before it is deleted, and the node is taken at the
// same index as the frame because nodes follow list order. The list entry goes last, and the
// remaining nodes are renumbered. Deleting index 0 of three turns the old "2" and "3" into "1" and
// "2".
bool TSeriesChartSettingsDialog::DeleteSeries(int index) {
    if (index < 0 || index >= SeriesCount()) {
        return false;
    }
    TDataSeriesFrm* frame = SeriesFrames[index];
    if (CurrentFrame() == frame) {
        ShowFrame(Overview);
    }
    QTreeWidgetItem* root = SeriesRoot();
    delete root->takeChild(index);
    SeriesFrames.erase(SeriesFrames.begin() + index);
    // The frame's place in the list is gone: it must not write there while it is taken down.
    frame->SetSeriesList(nullptr);
    delete frame;
    SeriesList->Remove(index);
    // This throws if the node count and the frame count disagree, which would mean a node was not
    // taken.
    RelinkSeriesNodes();
    FrameChanged(nullptr);
    return true;
}

TDataSeriesFrm* TSeriesChartSettingsDialog::GetSeries(int index) const {
    return index >= 0 && index < SeriesCount() ? SeriesFrames[index] : nullptr;
}

int TSeriesChartSettingsDialog::SeriesCount() const {
    return static_cast<int>(SeriesFrames.size());
}

void TSeriesChartSettingsDialog::MoveSeries(int from, int to) {
    if (from < 0 || to < 0 || from >= SeriesCount() || to >= SeriesCount()) {
        return;
    }
    // The list first: renumbering a frame makes it write its entry at its new place.
    std::swap(SeriesFrames[from], SeriesFrames[to]);
    SeriesList->Swap(from, to);
    // Swapping 0 and 2 among three series gives node "1" the old third frame and node "3" the old
    // first one, and each frame gets its new index.
    RelinkSeriesNodes();
}

void TSeriesChartSettingsDialog::RelinkSeriesNodes() {
    QTreeWidgetItem* root = SeriesRoot();
    if (root->childCount() != SeriesCount()) {
        throw std::runtime_error("Internal data structure error.");
    }
    for (int i = 0; i < SeriesCount(); ++i) {
        TDataSeriesFrm* frame = SeriesFrames[i];
        frame->SetSeriesIndex(i);
        root->child(i)->setText(0, QString::number(i + 1));
        // FindFrame and ShowFrame find a node's frame through this user data, so it must follow
        // the swap.
        root->child(i)->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(frame)));
    }
}

// The base reads the sections that already exist, before any series node is made. Each stored
// series then gets a frame that reads its own element. A series whose frame cannot be made is
// skipped, so later ones move up an index. The overview reads last, once all series exist.
void TSeriesChartSettingsDialog::LoadFrames() {
    TSettingsDialog::LoadFrames();
    const int count = ChartSettings.CountOf(Keys::Data::Series);
    TDataSeriesFrm* last = nullptr;
    for (int i = 0; i < count; ++i) {
        TDataSeriesFrm* frame = AddSeries();
        if (!frame) {
            continue;
        }
        ChartSettings.Enter(ElementPath(Keys::Data::Series, i));
        frame->ReadSettings(ChartSettings);
        ChartSettings.Leave();
        frame->Loaded = true;
        last = frame;
    }
    // A null frame, when no series loaded, still updates the value axes.
    FrameChanged(last);
    SeriesRoot()->setExpanded(true);
    Overview->ReadSettings(ChartSettings);
    ShowFrame(Overview);
}

// The series sections are made again from the chart's series, so they go first.
void TSeriesChartSettingsDialog::ReloadFrames() {
    // Deleting the last index each time is always in range and empties the list.
    while (SeriesCount() > 0) {
        DeleteSeries(SeriesCount() - 1);
    }
    TSettingsDialog::ReloadFrames();
}

void TSeriesChartSettingsDialog::FrameChanged(TSettingsFrame* frame) {
    // Deleting a series (frame null) may leave an axis unused as well.
    if (!frame || qobject_cast<TDataSeriesFrm*>(frame)) {
        UpdateValueAxes();
    }
    UpdateAutoRange();
    UpdateValidity();
}

// Both flags are false when there are no series, which removes both value axes and leaves only the
// bottom title. A new "Left" goes right after "Bottom"; a new "Right" goes last under "Axes".
void TSeriesChartSettingsDialog::UpdateValueAxes() {
    if (!AxesNode || !HasStatisticsOptions(SeriesType)) {
        return;
    }
    const auto& series = SeriesFrames;
    const bool right = std::any_of(series.begin(), series.end(), [](auto* s) { return s->UsesRightAxis(); });
    const bool left = std::any_of(series.begin(), series.end(), [](auto* s) { return !s->UsesRightAxis(); });
    const bool hasLeft = FindNode(QStringLiteral("Left")) != nullptr;
    const bool hasRight = FindNode(QStringLiteral("Right")) != nullptr;
    if (left && !hasLeft) {
        AddValueAxis(QStringLiteral("Left"), AxesNode->indexOfChild(FindNode(QStringLiteral("Bottom"))) + 1);
    } else if (!left && hasLeft) {
        RemoveSection(QStringLiteral("Left"));
    }
    if (right && !hasRight) {
        AddValueAxis(QStringLiteral("Right"), AxesNode->childCount());
    } else if (!right && hasRight) {
        RemoveSection(QStringLiteral("Right"));
    }
    QStringList titles{QStringLiteral("bottom")};
    if (left) {
        titles << QStringLiteral("left");
    }
    if (right) {
        titles << QStringLiteral("right");
    }
    LabelFrame->ShowTitles(titles);
}

// AddSection appends the node, so it is moved to the wanted position afterwards. The frame reads
// the chart settings at once because it was made after LoadFrames.
void TSeriesChartSettingsDialog::AddValueAxis(const QString& side, int position) {
    auto* axis = new TAxisSettingsFrm(side == QLatin1String("Left") ? Keys::AxisLeft::Object
                                                                    : Keys::AxisRight::Object);
    axis->SetAxisKind(QStringLiteral("real"));
    axis->ShowVisibility(true);
    QTreeWidgetItem* node = AddSection(AxesNode, axis, side);
    AxesNode->insertChild(position, AxesNode->takeChild(AxesNode->indexOfChild(node)));
    axis->ReadSettings(ChartSettings);
    axis->Loaded = true;
}

// The panel leaves the frame before it is deleted, so it never shows a deleted widget.
void TSeriesChartSettingsDialog::RemoveSection(const QString& name) {
    TSettingsFrame* frame = FindFrame(name);
    if (CurrentFrame() == frame) {
        ShowFrame(Overview);
    }
    delete FindNode(name);
    delete frame;
}

// With no dataset the range runs from the first picker date to today. The first series with a
// dataset replaces both bounds instead of widening them, so series spanning 10–20 and 15–30 give
// 10–30.
void TSeriesChartSettingsDialog::UpdateAutoRange() {
    double start = ValueOfDate(FirstPickerDate());
    double end = ValueOfDate(QDate::currentDate());
    bool any = false;
    for (const TDataSeriesFrm* series : SeriesFrames) {
        if (series->Dataset()) {
            start = any ? std::min(start, series->RangeStart()) : series->RangeStart();
            end = any ? std::max(end, series->RangeEnd()) : series->RangeEnd();
            any = true;
        }
    }
    Overview->SetAutoStart(start);
    Overview->SetAutoEnd(end);
    // A date axis left automatic shows the same range.
    if (auto* bottom = qobject_cast<TAxisSettingsFrm*>(FindFrame(QStringLiteral("Bottom")))) {
        bottom->ShowAutomaticRange(start, end);
    }
}

// Nothing is checked before the first show has loaded the frames.
void TSeriesChartSettingsDialog::UpdateValidity() {
    if (!Ready) {
        return;
    }
    bool valid = CheckSection(QStringLiteral("Data series"));
    for (int i = 0; i < SeriesCount(); ++i) {
        // The check comes before "&& valid" so every series is checked and starred even after one
        // fails.
        valid = CheckSection(QString::number(i + 1)) && valid;
    }
    EnableConfirm(OtherSectionsValid() && valid);
}

void TSeriesChartSettingsDialog::RefreshDatasets() {
    for (TDataSeriesFrm* series : SeriesFrames) {
        series->RefreshDatasets();
    }
    UpdateValidity();
}

// The log shows what the chart did with the applied settings.
bool TSeriesChartSettingsDialog::Apply(bool final) {
    const bool applied = TSettingsDialog::Apply(final);
    LogFrame->Refresh();
    return applied;
}

void TSeriesChartSettingsDialog::Previewed() {
    LogFrame->Refresh();
}
