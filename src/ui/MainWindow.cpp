/*
 * Builds the main window around MainForm. A table of actions becomes named QActions that menus,
 * toolbar and context menus look up by name. The Data page lists datasets beside a value table.
 * The Charts page pairs the chart tree with a scroll area where one panel per chart is stacked by
 * hand. User commands go to MainForm, chart commands through Guarded so that exceptions become
 * messages. The remaining methods bring the views up to date after the workspace changes. Panels
 * maps each chart's address to its panel, so lookups follow a chart when it moves in the list.
 */
#include "ui/MainWindow.h"

#include "app/DatasetListEntry.h"
#include "charts/ChrActogram.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrPeriodogram.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "data/ActivityData.h"
#include "platform/UserDialogs.h"
#include "render/SaveThroughDialog.h"
#include "ui/AboutDialog.h"
#include "ui/ChartPanel.h"
#include "ui/ChartTree.h"
#include "ui/DatasetListView.h"
#include "ui/EditTextDialog.h"
#include "ui/ValueListModel.h"
#include "ui/ValueListView.h"
#include "ui/WindowBackgroundWork.h"
#include "ui/dialogs/DlgActogramSettings.h"
#include "ui/dialogs/DlgImportText.h"
#include "ui/dialogs/LoadDatasetForm.h"
#include "ui/dialogs/OutputOptionsDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>

#include <exception>

namespace {

// Empty strings mean none. An empty Hint leaves the tooltip alone, and Shortcut or Icon is used
// only when its first character is not zero.
struct TActionInfo {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Shortcut;
    const char* Icon;
    // Commands whose implementation is not part of the program yet stay disabled.
    bool Available;
};

// Name becomes the action's object name, which ActionNamed looks up, so every lookup must use the
// same string. An '&' in Caption marks the menu access key.
const TActionInfo Actions[] = {
    {"NewWorkspaceAction", "&New workspace", "New workspace", "Ctrl+N", "new-workspace", true},
    {"OpenWorkspaceAction", "&Open workspace\u2026", "Open workspace", "Ctrl+O", "open-workspace", true},
    {"SaveWorkspaceAction", "&Save workspace", "Save workspace", "Ctrl+S", "save-workspace", true},
    {"SaveWorkspaceAsAction", "Save workspace &as\u2026", "", "", "", true},
    {"LoadADFAction", "&Load ADF file\u2026", "Load ADF file", "Ctrl+L", "load-adf", true},
    {"ImportTextAction", "&Import text data\u2026", "Import text data (CSV, TSV)", "Ctrl+I", "", true},
    {"LoadFromDatabaseAction", "Load from &database\u2026", "Load data from database", "Ctrl+D",
     "load-database", true},
    {"ExitAction", "E&xit", "Exit programm", "Alt+F4", "", true},
    {"NewActogramAction", "&Actogram\u2026", "Actogram", "Ctrl+1", "actogram", true},
    {"NewDateChartAction", "Statistical by &date\u2026", "Statistical chart by date", "Ctrl+2", "date-chart",
     true},
    {"NewTimeChartAction", "Statistical by &time\u2026", "Statistical chart by time", "Ctrl+3", "time-chart",
     true},
    {"NewRhythmicChartAction", "&Rhythm analysis\u2026", "Rhythm analysis chart", "Ctrl+4", "rhythm-chart",
     true},
    {"NewCosinorChartAction", "&Cosinor\u2026", "Cosinor chart", "Ctrl+5", "cosinor-chart", true},
    {"NewTimeBudgetChartAction", "Time &budget\u2026", "Time budget chart", "Ctrl+6", "time-budget-chart",
     true},
    {"NewPeriodogramChartAction", "&Periodogram\u2026", "Periodogram", "Ctrl+7", "periodogram-chart", true},
    {"ClearDefaultsAction", "&Clear defaults", "", "", "", true},
    {"ManageConnectionsAction", "&Manage connections\u2026", "", "", "", true},
    {"AboutAction", "&About\u2026", "", "", "", true},
    {"ChartSettingsAction", "&Settings\u2026", "", "", "", true},
    {"SaveGraphicAction", "Save &graphic as\u2026", "", "", "", true},
    {"UnloadDatasetAction", "&Unload dataset", "", "", "", true},
    {"DeleteChartAction", "&Delete chart\u2026", "", "", "", true},
};

// One list keeps the Charts menu and the chart part of the toolbar in the same order.
const char* const ChartActions[] = {
    "NewActogramAction",     "NewDateChartAction",       "NewTimeChartAction",       "NewRhythmicChartAction",
    "NewCosinorChartAction", "NewTimeBudgetChartAction", "NewPeriodogramChartAction"};

} // namespace

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent), MainForm(this) {
    // The settings dialogs report to the window of this name.
    setObjectName(QStringLiteral("MainForm"));
    // Actions are created first because the menus and toolbar find them by name, and findChild
    // gives null before they exist.
    CreateActions();
    CreateMenusAndToolBar();
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(CreateDataPage(), QStringLiteral("Data"));
    PageControl->addTab(CreateChartsPage(), QStringLiteral("Charts"));
    PageControl->setCurrentIndex(0);
    setCentralWidget(PageControl);
    statusBar()->setSizeGripEnabled(true);
    // Work lets closeEvent and dropEvent refuse while background work runs.
    Work = new TWindowBackgroundWork(*this);
    MainForm.SetBackgroundWork(Work);
    setAcceptDrops(true);
    resize(900, 640);
}

TMainWindow::~TMainWindow() {
    // The pages show the workspace, which goes with the form, before the window's children would: they
    // go first, and the chart box stops reporting to a window that is going.
    ChartBox->viewport()->removeEventFilter(this);
    // takeCentralWidget detaches the tab widget so that it is deleted here, in the destructor
    // body, and not among the children after the members are gone.
    delete takeCentralWidget();
}

void TMainWindow::StartUp(const QStringList& arguments) {
    // A missing resource leaves the layout text empty, and MainForm still starts with the
    // command-line paths.
    QFile layout(QStringLiteral(":/SectionLayout.json"));
    std::string layoutText;
    if (layout.open(QIODevice::ReadOnly)) {
        layoutText = layout.readAll().toStdString();
    }
    std::vector<std::string> paths;
    for (const QString& argument : arguments) {
        paths.push_back(argument.toStdString());
    }
    MainForm.StartUp(layoutText, paths);
}

void TMainWindow::CreateActions() {
    for (const TActionInfo& info : Actions) {
        auto* action = new QAction(QString::fromUtf8(info.Caption), this);
        action->setObjectName(QString::fromLatin1(info.Name));
        const QString hint = QString::fromUtf8(info.Hint);
        action->setStatusTip(hint);
        // The status tip is always set. The tooltip is set only when there is a hint, so actions
        // without one keep Qt's default tooltip taken from their text.
        if (!hint.isEmpty()) {
            action->setToolTip(hint);
        }
        if (*info.Shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(info.Shortcut)));
            // The shortcut works anywhere in this window even with no menu open, since the action
            // is also added to the window below.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (*info.Icon) {
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(info.Icon))));
        }
        action->setEnabled(info.Available);
        addAction(action);
    }
    connect(ActionNamed("LoadADFAction"), &QAction::triggered, this, [this] { MainForm.LoadADF(); });
    connect(ActionNamed("ImportTextAction"), &QAction::triggered, this, [this] { MainForm.ImportText(); });
    connect(ActionNamed("ExitAction"), &QAction::triggered, this, &QWidget::close);
    connect(ActionNamed("AboutAction"), &QAction::triggered, this, &TMainWindow::ShowAbout);
    connect(ActionNamed("NewActogramAction"), &QAction::triggered, this, [this] {
        // Each chart command runs through Guarded, so an exception while creating or configuring
        // the chart is shown as a message instead of reaching Qt.
        Guarded([this] { MainForm.InitNewChart(std::make_unique<TActogram>(), ShowDialog()); });
    });
    const std::pair<const char*, const char*> statisticalCharts[] = {
        {"NewDateChartAction", "Date"}, {"NewTimeChartAction", "Time"}, {"NewRhythmicChartAction", "Rhythm"}};
    // Three actions share TStatisticalChart and differ only in the variant string. It is captured
    // by value as a pointer to a string literal, which lives as long as the program.
    for (const auto& [action, variant] : statisticalCharts) {
        connect(ActionNamed(action), &QAction::triggered, this, [this, variant] {
            Guarded([this, variant] {
                MainForm.InitNewChart(std::make_unique<TStatisticalChart>(variant), ShowDialog());
            });
        });
    }
    connect(ActionNamed("NewCosinorChartAction"), &QAction::triggered, this, [this] {
        Guarded([this] { MainForm.InitNewChart(std::make_unique<TCosinorChart>(), ShowDialog()); });
    });
    connect(ActionNamed("NewTimeBudgetChartAction"), &QAction::triggered, this, [this] {
        Guarded([this] { MainForm.InitNewChart(std::make_unique<TTimeBudgetChart>(), ShowDialog()); });
    });
    connect(ActionNamed("NewPeriodogramChartAction"), &QAction::triggered, this, [this] {
        Guarded([this] { MainForm.InitNewChart(std::make_unique<TPeriodogramChart>(), ShowDialog()); });
    });
    connect(ActionNamed("UnloadDatasetAction"), &QAction::triggered, this,
            [this] { MainForm.UnloadDataset(DatasetListView->currentIndex().row()); });
    connect(ActionNamed("DeleteChartAction"), &QAction::triggered, this,
            [this] { DeleteChartAsked(TChartTree::ChartIndexOf(ChartTreeView->currentItem())); });
    connect(ActionNamed("NewWorkspaceAction"), &QAction::triggered, this,
            [this] { MainForm.NewWorkspace(); });
    connect(ActionNamed("OpenWorkspaceAction"), &QAction::triggered, this,
            [this] { MainForm.OpenWorkspaceCommand(); });
    connect(ActionNamed("SaveWorkspaceAction"), &QAction::triggered, this,
            [this] { MainForm.SaveWorkspaceCommand(); });
    connect(ActionNamed("SaveWorkspaceAsAction"), &QAction::triggered, this,
            [this] { MainForm.SaveWorkspaceAsCommand(); });
    connect(ActionNamed("ClearDefaultsAction"), &QAction::triggered, this,
            [this] { MainForm.ClearDefaults(); });
    ConnectDatabaseActions();
}

QAction* TMainWindow::ActionNamed(const char* name) const {
    // Only direct children are searched, which are the actions made in CreateActions. An unknown
    // name gives null.
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TMainWindow::CreateMenusAndToolBar() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    for (const char* name : {"NewWorkspaceAction", "OpenWorkspaceAction", "LoadADFAction", "ImportTextAction",
                             "LoadFromDatabaseAction"}) {
        file->addAction(ActionNamed(name));
    }
    file->addSeparator();
    file->addAction(ActionNamed("SaveWorkspaceAction"));
    file->addAction(ActionNamed("SaveWorkspaceAsAction"));
    AddStudyMenuItem(*file);
    file->addSeparator();
    file->addAction(ActionNamed("ExitAction"));

    QMenu* charts = menuBar()->addMenu(QStringLiteral("&Charts"));
    for (const char* name : ChartActions) {
        charts->addAction(ActionNamed(name));
    }
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->addAction(ActionNamed("ClearDefaultsAction"));
    tools->addAction(ActionNamed("ManageConnectionsAction"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(ActionNamed("AboutAction"));

    QToolBar* toolBar = addToolBar(QStringLiteral("Tools"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setMovable(false);
    for (const char* name : {"NewWorkspaceAction", "OpenWorkspaceAction", "SaveWorkspaceAction"}) {
        toolBar->addAction(ActionNamed(name));
    }
    toolBar->addSeparator();
    toolBar->addAction(ActionNamed("LoadADFAction"));
    toolBar->addAction(ActionNamed("LoadFromDatabaseAction"));
    toolBar->addSeparator();
    for (const char* name : ChartActions) {
        toolBar->addAction(ActionNamed(name));
    }
}

QWidget* TMainWindow::CreateDataPage() {
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("DataSplitter"));

    DatasetModel = new TDatasetListModel(MainForm.Datasets(), this);
    DatasetListView = new QListView(splitter);
    DatasetListView->setObjectName(QStringLiteral("DatasetListBox"));
    DatasetListView->setModel(DatasetModel);
    // The model and the delegate read the same dataset list of MainForm. The delegate is parented
    // to the view.
    DatasetListView->setItemDelegate(new TDatasetListDelegate(MainForm.Datasets(), DatasetListView));
    DatasetListView->setUniformItemSizes(true);
    DatasetListView->setSelectionMode(QAbstractItemView::SingleSelection);
    DatasetListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DatasetListView, &QWidget::customContextMenuRequested, this, &TMainWindow::ShowDatasetMenu);
    connect(DatasetListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A cleared current index is passed on as -1.
                MainForm.SelectDataset(current.isValid() ? current.row() : -1);
            });

    ValueModel = new TValueListModel(MainForm.ValueList(), this);
    ValueView = new TValueListView(ValueModel, splitter);
    ValueView->setObjectName(QStringLiteral("ValueList"));

    splitter->addWidget(DatasetListView);
    splitter->addWidget(ValueView);
    // The value list takes any extra width when the splitter grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 600});
    return splitter;
}

QWidget* TMainWindow::CreateChartsPage() {
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("ChartsSplitter"));
    ChartTreeView = new TChartTree(splitter);
    ChartTreeView->setObjectName(QStringLiteral("ChartTree"));
    connect(ChartTreeView, &TChartTree::MoveRequested, this,
            [this](int from, int to) { MainForm.MoveChart(from, to); });
    connect(ChartTreeView, &TChartTree::VisibilityChanged, this,
            [this](int index, bool visible) { MainForm.SetChartVisible(index, visible); });
    connect(ChartTreeView, &QWidget::customContextMenuRequested, this, &TMainWindow::ShowChartTreeMenu);
    // A click on any node of a chart scrolls to its panel, but only when the chart's node is
    // expanded. topLevelItem(-1) gives null, so a click outside any chart does nothing.
    connect(ChartTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int index = TChartTree::ChartIndexOf(item);
        const QTreeWidgetItem* top = ChartTreeView->topLevelItem(index);
        if (top && top->isExpanded()) {
            ScrollToChart(index);
        }
    });
    ChartBox = new QScrollArea(splitter);
    ChartBox->setObjectName(QStringLiteral("ChartBox"));
    ChartBox->setBackgroundRole(QPalette::Base);
    QPalette white = ChartBox->palette();
    white.setColor(QPalette::Base, Qt::white);
    ChartBox->setPalette(white);
    // The window filters the viewport's wheel events in eventFilter, and the destructor removes
    // this filter.
    ChartBox->viewport()->installEventFilter(this);
    ChartBox->setFocusPolicy(Qt::ClickFocus);
    // Panels are placed by hand; the scroll area paints only the part of the container in view.
    ChartContainer = new QWidget;
    ChartContainer->setObjectName(QStringLiteral("ChartContainer"));
    // PanelsChanged gives the container its size. With setWidgetResizable(false), the scroll area
    // keeps that size and scrolls over it.
    ChartContainer->resize(0, 0);
    ChartBox->setWidget(ChartContainer);
    ChartBox->setWidgetResizable(false);
    splitter->addWidget(ChartTreeView);
    splitter->addWidget(ChartBox);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 600});
    return splitter;
}

void TMainWindow::CaptionChanged(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    // Save is enabled only while MainForm reports unsaved changes.
    ActionNamed("SaveWorkspaceAction")->setEnabled(MainForm.IsModified());
}

TChartPanel* TMainWindow::ChartPanelAt(int index) {
    // An out-of-range index, or a chart without a panel, gives null.
    if (index < 0 || index >= MainForm.ChartList().Count()) {
        return nullptr;
    }
    const auto found = Panels.find(&MainForm.ChartList()[index]);
    return found == Panels.end() ? nullptr : found->second;
}

IChartImage* TMainWindow::CreateChartPanel(TActivityChart& chart) {
    // The panel is a child of the container and is keyed by the chart's address. The lambdas below
    // capture the chart by reference and look up its index on each call, so they stay right after
    // charts are moved.
    auto* panel = new TChartPanel(chart, ChartContainer);
    Panels[&chart] = panel;
    TChartPicture* picture = panel->Picture();
    connect(picture, &TChartPicture::Resized, this, [this, &chart](int width, int height, bool final) {
        MainForm.ResizeChart(MainForm.ChartList().IndexOf(&chart), width, height, final);
    });
    connect(picture, &TChartPicture::MenuRequested, this,
            [this, picture](const QPoint& position) { ShowPictureMenu(picture, position); });
    connect(picture, &TChartPicture::MouseReleased, this, [this, &chart] { ShowChartTitle(chart); });
    connect(picture, &TChartPicture::EditRequested, this,
            [this, &chart] { EditChart(MainForm.ChartList().IndexOf(&chart)); });
    // Shared by title and description clicks, this opens the editor on the label's current text
    // and font. Cancel changes nothing.
    const auto edit = [this, &chart](bool title) {
        QLabel* label = title ? Panels[&chart]->TitleLabel() : Panels[&chart]->DescriptionLabel();
        const std::optional<std::string> text = EditText(label->text(), label->font());
        if (!text) {
            return;
        }
        const int index = MainForm.ChartList().IndexOf(&chart);
        label->setFixedWidth(600);
        if (title) {
            MainForm.SetChartTitle(index, *text);
        } else {
            MainForm.SetChartDescription(index, *text);
        }
    };
    connect(panel, &TChartPanel::TitleClicked, this, [edit] { edit(true); });
    connect(panel, &TChartPanel::DescriptionClicked, this, [edit] { edit(false); });
    return picture;
}

void TMainWindow::ShowChartTitle(const TActivityChart& chart) {
    const auto found = Panels.find(&chart);
    // The tree is rebuilt and the panels laid out again only when the shown title differs from the
    // chart's. This runs after a mouse release on a picture and after each chart menu command.
    if (found != Panels.end() && found->second->TitleLabel()->text().toStdString() != chart.Title) {
        ChartTreeView->Rebuild(MainForm.ChartList());
        PanelsChanged();
    }
}

void TMainWindow::ChartDeleting(TActivityChart& chart) {
    const auto found = Panels.find(&chart);
    if (found != Panels.end()) {
        // Deleting the panel disconnects the signals it emits. Erasing the entry makes
        // ChartPanelAt give null for this chart.
        delete found->second;
        Panels.erase(found);
    }
}

void TMainWindow::ChartListChanged() {
    ChartTreeView->Rebuild(MainForm.ChartList());
}

void TMainWindow::PanelsChanged() {
    // Stacks the visible panels from the top in chart order. For heights 200 (visible), 150
    // (hidden) and 300 (visible), the panels sit at y 0, 200 and 200, with the middle one hidden.
    // The container becomes 500 high and as wide as the widest visible panel.
    int y = 0;
    int width = 0;
    TChartList& charts = MainForm.ChartList();
    for (int i = 0; i < charts.Count(); ++i) {
        TChartPanel* panel = ChartPanelAt(i);
        if (!panel) {
            continue;
        }
        panel->LayoutChartLabels();
        panel->move(0, y);
        panel->setVisible(charts[i].Visible);
        if (charts[i].Visible) {
            y += panel->height();
            width = std::max(width, panel->width());
        }
    }
    ChartContainer->resize(width, y);
}

void TMainWindow::ScrollToChart(int index) {
    if (const TChartPanel* panel = ChartPanelAt(index)) {
        // A panel's y is its offset inside the container, which is exactly the scroll value that
        // brings its top into view.
        ChartBox->verticalScrollBar()->setValue(panel->y());
    }
}

std::optional<std::string> TMainWindow::EditText(const QString& text, const QFont& font) {
    TEditTextDialog dialog(this);
    dialog.SetText(text);
    dialog.SetTextFont(font);
    // The result is nullopt only on Cancel. An accepted empty text comes back as an empty string.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Text().toStdString();
}

void TMainWindow::ShowChartTreeMenu(const QPoint& position) {
    QTreeWidgetItem* item = ChartTreeView->itemAt(position);
    if (!item) {
        return;
    }
    // Making the clicked node current lets DeleteChartAction, which reads the current item, act on
    // this chart.
    ChartTreeView->setCurrentItem(item);
    const int index = TChartTree::ChartIndexOf(item);
    QMenu menu(this);
    if (!item->parent()) {
        bool hasTitle = false;
        bool hasDescription = false;
        // Which children exist is read from their texts, the same names Rebuild gives them.
        for (int k = 0; k < item->childCount(); ++k) {
            hasTitle |= item->child(k)->text(0) == QStringLiteral("Title");
            hasDescription |= item->child(k)->text(0) == QStringLiteral("Description");
        }
        QAction* addTitle = menu.addAction(QStringLiteral("Add &title"), this, [this, index] {
            if (const auto text = EditText(QString(), QFont())) {
                MainForm.SetChartTitle(index, *text);
            }
        });
        addTitle->setEnabled(!hasTitle);
        QAction* addDescription = menu.addAction(QStringLiteral("Add d&escription"), this, [this, index] {
            if (const auto text = EditText(QString(), QFont())) {
                MainForm.SetChartDescription(index, *text);
            }
        });
        addDescription->setEnabled(!hasDescription);
        menu.addAction(ActionNamed("DeleteChartAction"));
    } else {
        const QString kind = item->text(0);
        QAction* remove = menu.addAction(QStringLiteral("&Delete item"), this, [this, index, kind] {
            if (kind == QStringLiteral("Title")) {
                // An empty text is what Rebuild treats as no title or description, so the child
                // node is left out the next time the tree is built.
                MainForm.SetChartTitle(index, "");
            } else {
                MainForm.SetChartDescription(index, "");
            }
        });
        // The Chart node itself cannot be deleted from this menu.
        remove->setEnabled(kind != QStringLiteral("Chart"));
    }
    menu.exec(ChartTreeView->viewport()->mapToGlobal(position));
}

void TMainWindow::ShowPictureMenu(TChartPicture* picture, const QPoint& globalPosition) {
    TActivityChart& chart = picture->Chart();
    QMenu menu(this);
    // The caption is taken from ChartSettingsAction, so the menu item and the action read the
    // same.
    menu.addAction(ActionNamed("ChartSettingsAction")->text(), this,
                   [this, &chart] { EditChart(MainForm.ChartList().IndexOf(&chart)); });
    menu.addAction(QStringLiteral("Save &graphic as\u2026"), this, [this, &chart] { SaveGraphic(chart); })
        ->setEnabled(ActionNamed("SaveGraphicAction")->isEnabled());
    if (chart.MenuItemCount() > 0) {
        menu.addSeparator();
        for (int i = 0; i < chart.MenuItemCount(); ++i) {
            const std::string caption = chart.MenuItemCaption(i);
            // Captions without an action are left out. After a chart's own command, the title is
            // checked again, since the command may have changed it.
            if (std::function<void()> action = chart.GetMenuAction(caption)) {
                menu.addAction(QString::fromStdString(caption), this, [this, &chart, action] {
                    action();
                    ShowChartTitle(chart);
                });
            }
        }
    }
    menu.exec(globalPosition);
}

void TMainWindow::SaveGraphic(TActivityChart& chart) {
    // The dialog starts from the chart's current picture size. Cancel exports nothing.
    TOutputOptionsDialog dialog(chart.PictureWidth(), chart.PictureHeight(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const TSuggestedFileName name(chart.Title);
    ExportChart(chart, dialog.Format(), dialog.OutputWidth, dialog.OutputHeight, dialog.SizeInPixels());
}

void TMainWindow::DatasetListChanged() {
    // The model reset comes first, so the row searched below and the new current index refer to
    // the new order.
    DatasetModel->Refresh();
    if (OpenLoadForm) {
        OpenLoadForm->RefreshList();
    }
    // The entry of the dataset the value list shows stays selected, wherever sorting moved it; when it
    // shows none, no entry is selected either.
    const TActivityDataList& datasets = MainForm.Datasets();
    int shownRow = -1;
    // The row is found by address, since sorting may have moved the shown dataset to another row.
    for (int row = 0; row < datasets.Count(); ++row) {
        if (&datasets[row] == MainForm.ValueList().Dataset()) {
            shownRow = row;
        }
    }
    {
        // Blocking the selection model keeps currentChanged from calling SelectDataset for a
        // selection that only mirrors the shown dataset.
        const QSignalBlocker blocker(DatasetListView->selectionModel());
        if (shownRow >= 0) {
            DatasetListView->setCurrentIndex(DatasetModel->index(shownRow));
        } else {
            DatasetListView->selectionModel()->clear();
        }
    }
    // Repaints the value table without resetting its model.
    ValueView->Table()->viewport()->update();
    BroadcastDatasetsChanged();
}

void TMainWindow::ValueListChanged() {
    ValueView->Refresh();
}

TMainForm::TShowDialog TMainWindow::ShowDialog() {
    return [this](TActivityChart& chart) {
        // Only a chart that is not in the workspace yet starts from the dataset selected on the Data page.
        const int row = DatasetListView->currentIndex().row();
        const TActivityDataList& datasets = MainForm.Datasets();
        // For example, with row 2 selected and a new chart (IndexOf gives -1), the identity of
        // dataset 2 is passed. For a chart already in the list, or with no selection, 0 is passed.
        const int preselected = MainForm.ChartList().IndexOf(&chart) < 0 && row >= 0 && row < datasets.Count()
                                    ? datasets.IdentityOf(&datasets[row])
                                    : 0;
        ShowSettingsDialog(chart, MainForm.Settings(), this, preselected);
    };
}

bool TMainWindow::EditChart(int index) {
    bool opened = false;
    // opened stays false when MainForm throws.
    Guarded([this, index, &opened] { opened = MainForm.EditChart(index, ShowDialog()); });
    return opened;
}

void TMainWindow::UpdateChart(const QString& text) {
    const int before = MainForm.ChartList().Count();
    Guarded([this, &text] { MainForm.UpdateChart(text.toStdString()); });
    // NewChartJoined keeps its value across calls. If the count goes from 3 to 4 on one progress
    // text and a later text contains "Finished", the Charts page opens and scrolls to chart 3.
    NewChartJoined |= MainForm.ChartList().Count() > before;
    // The new chart is shown once its dialog is gone, not behind it while it is open.
    if (NewChartJoined && text.contains(QStringLiteral("Finished"))) {
        NewChartJoined = false;
        ShowChartsPage();
        ScrollToChart(MainForm.ChartList().Count() - 1);
    }
}

void TMainWindow::ShowChartsPage() {
    PageControl->setCurrentIndex(1);
}

void TMainWindow::WorkspaceOpened() {
    ShowChartsPage();
}

void TMainWindow::DeleteChartAsked(int index) {
    // This also covers the -1 that ChartIndexOf gives when no chart node is current.
    if (index < 0 || index >= MainForm.ChartList().Count()) {
        return;
    }
    const std::string& title = MainForm.ChartList()[index].Title;
    const std::string question =
        title.empty() ? std::string("Delete this chart?") : "Delete the chart \"" + title + "\"?";
    if (UserDialogs().AskYesNo(question, "Lumeroc")) {
        MainForm.DeleteChart(index);
    }
}

void TMainWindow::Guarded(const std::function<void()>& action) {
    // Called from slots and the event loop: nothing may escape into Qt.
    try {
        action();
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
    }
}

void TMainWindow::ShowDatasetMenu(const QPoint& position) {
    const QModelIndex index = DatasetListView->indexAt(position);
    if (!index.isValid()) {
        return;
    }
    // Making the row current lets UnloadDatasetAction, which reads the current index, unload this
    // dataset.
    DatasetListView->setCurrentIndex(index);
    QMenu menu(this);
    menu.addAction(ActionNamed("UnloadDatasetAction"));
    menu.exec(DatasetListView->viewport()->mapToGlobal(position));
}

void TMainWindow::ShowAbout() {
    TAboutDialog dialog(this);
    dialog.exec();
}

void TMainWindow::ScrollChartBox(Qt::Orientation orientation, int increments) {
    QScrollBar* bar =
        orientation == Qt::Vertical ? ChartBox->verticalScrollBar() : ChartBox->horizontalScrollBar();
    // Scrolls by whole single steps of the bar, and setValue clamps the value to the bar's range.
    bar->setValue(bar->value() + increments * bar->singleStep());
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ChartBox->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // The vertical delta is used when present, otherwise the horizontal one. Only its sign
        // counts, so each wheel event moves three steps; angleDelta y = 120 scrolls up three
        // steps.
        const int steps = delta.y() != 0 ? delta.y() : delta.x();
        if (steps != 0) {
            // Holding Shift turns wheel scrolling horizontal.
            const bool horizontal = wheel->modifiers() & Qt::ShiftModifier;
            ScrollChartBox(horizontal ? Qt::Horizontal : Qt::Vertical, steps > 0 ? -3 : 3);
        }
        // The event is always consumed, so the scroll area does not also scroll by its own rules.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::keyPressEvent(QKeyEvent* event) {
    // Up and Down keys that reach the window scroll the chart box by one step, whichever page is
    // shown.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        ScrollChartBox(Qt::Vertical, event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused while background work runs or when MainForm's CloseQuery declines.
    if (Work->IsRunning() || !MainForm.CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // ShutDownDone makes MainForm.ShutDown run only once, even if a second close is accepted.
    if (!ShutDownDone) {
        ShutDownDone = true;
        MainForm.ShutDown();
    }
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying URLs are accepted here. The chart tree handles drags of its own nodes.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TMainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // URLs that are not local files are skipped without notice.
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdString());
        }
    }
    event->acceptProposedAction();
    // While background work runs, the drop is accepted but does nothing.
    if (!Work->IsRunning()) {
        MainForm.DropFiles(paths);
    }
}

void TMainWindow::ImportTextFile(const std::string& path) {
    TImportTextDialog dialog(path, this);
    // A recording is added only when the dialog is accepted and actually holds one.
    if (dialog.exec() == QDialog::Accepted && dialog.HasRecording()) {
        MainForm.AddTextRecording(path, dialog.Recording());
    }
}
