#pragma once
// The main window: actions, menus, tool bar, status bar and the "Data" and "Charts" pages. Every
// command is carried out by TMainForm; this class only shows its state.

#include "app/MainForm.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <map>
#include <optional>

class QAction;
class TChartPanel;
class TChartPicture;
class TChartTree;
class QListView;
class QScrollArea;
class QTabWidget;
class TDatasetListModel;
class TLoadDatasetForm;
class TValueListModel;
class TValueListView;
class QMenu;
class TWindowBackgroundWork;

class TMainWindow : public QMainWindow, public IMainFormView {
    Q_OBJECT
public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Completes the settings with the built-in section layout and opens the command-line arguments.
    // Throws std::runtime_error when the layout is missing.
    void StartUp(const QStringList& arguments);

    TMainForm& Form() { return MainForm; }
    QListView* DatasetListBox() const { return DatasetListView; }
    TValueListView* ValueListView() const { return ValueView; }
    QTabWidget* Pages() const { return PageControl; }
    QScrollArea* ChartScrollBox() const { return ChartBox; }
    TChartTree* ChartTree() const { return ChartTreeView; }
    // The panel of the chart at `index` of the chart list.
    TChartPanel* ChartPanelAt(int index);

    // Opens the settings dialog of the chart at index unless a chart is being edited.
    bool EditChart(int index);
    // The report of a chart's settings dialog: "" after Apply, "Finished" when it closes.
    Q_INVOKABLE void UpdateChart(const QString& text);

    void CaptionChanged(const std::string& caption) override;
    void DatasetListChanged() override;
    void ValueListChanged() override;
    void ChartListChanged() override;
    void PanelsChanged() override;
    IChartImage* CreateChartPanel(TActivityChart& chart) override;
    void ChartDeleting(TActivityChart& chart) override;
    void WorkspaceOpened() override;
    void ImportTextFile(const std::string& path) override;

    // "Save graphic as…" for the chart of a picture: the "Output options" dialog, then the export.
    void SaveGraphic(TActivityChart& chart);
    // Saving, opening and loading run on a worker thread while the window goes on.
    TWindowBackgroundWork& BackgroundWork() const { return *Work; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Up and Down keys no control used scroll the chart box.
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenusAndToolBar();
    QWidget* CreateDataPage();
    QWidget* CreateChartsPage();
    QAction* ActionNamed(const char* name) const;
    void ShowDatasetMenu(const QPoint& position);
    void ShowChartTreeMenu(const QPoint& position);
    void ShowPictureMenu(TChartPicture* picture, const QPoint& globalPosition);
    // The edit text dialog with `text` and `font`; empty when cancelled.
    std::optional<std::string> EditText(const QString& text, const QFont& font);
    void ScrollToChart(int index);
    void ShowChartsPage();
    // A zoom changed the chart's automatic title: the tree and the panel follow.
    void ShowChartTitle(const TActivityChart& chart);
    // "Delete chart…": asks first.
    void DeleteChartAsked(int index);
    void ShowAbout();
    TMainForm::TShowDialog ShowDialog();
    // Runs a command; an error it raises is reported.
    void Guarded(const std::function<void()>& action);
    void ScrollChartBox(Qt::Orientation orientation, int increments);
    // "File / Study…" (MainWindowStudy.cpp).
    void AddStudyMenuItem(QMenu& file);
    void StudyCommand();
    // Database commands (MainWindowDatabase.cpp).
    void ConnectDatabaseActions();
    void ManageConnections();
    void LoadFromDatabase();

    TMainForm MainForm;
    TWindowBackgroundWork* Work = nullptr;
    bool ShutDownDone = false;
    // A new chart joined the workspace while its dialog is open: the Charts page shows it when it closes.
    bool NewChartJoined = false;
    QTabWidget* PageControl = nullptr;
    QListView* DatasetListView = nullptr;
    TDatasetListModel* DatasetModel = nullptr;
    TValueListView* ValueView = nullptr;
    QScrollArea* ChartBox = nullptr;
    QWidget* ChartContainer = nullptr;
    TChartTree* ChartTreeView = nullptr;
    std::map<const TActivityChart*, TChartPanel*> Panels;
    TValueListModel* ValueModel = nullptr;
    // The load dialog while it is open, repainted when downloads change the records.
    QPointer<TLoadDatasetForm> OpenLoadForm;
};
