#pragma once
// The settings dialog of a chart: the tree of sections on the left, the frame of the selected section
// on the right, OK, Cancel and Apply below. Frames preview single changes on the chart; Apply and OK
// send every section at once and tell the main window ("MainForm") through its UpdateChart slot, which
// stands for the window message of the chart update. The dialog's size is remembered per chart kind in
// the application settings ("Dialogs.<kind>").

#include "settings/SettingsManager.h"

#include <QDialog>
#include <QEvent>

#include <string>

class QMenu;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TActivityChart;
class TSettingsFrame;

// Posted to every top-level window when the loaded datasets changed.
inline const QEvent::Type DatasetsChangedEvent = static_cast<QEvent::Type>(QEvent::User + 3);
void BroadcastDatasetsChanged();

class TSettingsDialog : public QDialog {
    Q_OBJECT
public:
    TSettingsDialog(TActivityChart& chart, TSettings& appSettings, QWidget* parent = nullptr);
    ~TSettingsDialog() override;

    TActivityChart& Chart;
    TSettingsHandle AppSettings;
    TSettingsHandle& ChartSettings;
    bool Ready = false;
    // The identity of the dataset selected in the main window, taken by a chart that has none yet.
    int PreselectedDataset = 0;

    // Adds a section under parent (the top level when null) and makes the dialog the frame's owner.
    QTreeWidgetItem* AddSection(QTreeWidgetItem* parent, TSettingsFrame* frame, const QString& name);
    // The frame of the section, with or without the invalid mark.
    TSettingsFrame* FindFrame(const QString& name) const;
    QTreeWidgetItem* FindNode(const QString& name) const;
    bool CheckSection(const QString& name);
    void ShowFrame(TSettingsFrame* frame);
    void PreviewFragment(const std::string& json);
    // Collects every section, applies it and tells the main window; false (reported) when that failed.
    virtual bool Apply(bool final);
    virtual void FrameChanged(TSettingsFrame* frame) = 0;
    virtual void UpdateValidity() {}
    virtual void RefreshDatasets() {}
    // Called after a preview reached the chart.
    virtual void Previewed() {}
    // Fills every frame again from the chart, as after importing a template. The frames are marked not
    // loaded first, so that filling them previews nothing; a dialog with series sections removes them
    // before, or every series would be added a second time.
    virtual void ReloadFrames();

    QTreeWidget* SectionTree() const { return Tree; }
    QScrollArea* SettingsPanel() const { return Panel; }
    QPushButton* OKButton() const { return OKBtn; }
    QPushButton* ApplyButton() const { return ApplyBtn; }
    QPushButton* CancelButton() const { return CancelBtn; }
    QPushButton* TemplateButton() const { return SettingsBtn; }
    // "Import…", "Export…", "Set as default…".
    QMenu* TemplateMenu() const { return SettingsPopup; }
    TSettingsFrame* CurrentFrame() const { return Current; }

    void accept() override;
    void reject() override;

protected:
    virtual void FormShow();
    virtual void LoadFrames();
    // Offers the preselected dataset to the sections of a chart that cannot draw yet.
    virtual void Preselect(int) {}
    virtual void ApplyClicked();
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Both buttons follow the validity of the sections.
    void EnableConfirm(bool enabled);

private:
    void ImportTemplateClicked();
    void SendUpdateChart(const std::string& text, Qt::ConnectionType connection);
    void StoreSize();
    // Large enough for the largest page without scrolling across, within the screen.
    QSize FittingSize();
    void GuardWheel(QWidget* frame);
    // Whether the watched control (or the list whose viewport it is) has the keyboard focus.
    static bool HasFocus(const QObject* watched);

    static constexpr int MinimumDialogWidth = 590;
    static constexpr int MinimumDialogHeight = 353;

    QTreeWidget* Tree = nullptr;
    QScrollArea* Panel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SettingsBtn = nullptr;
    QMenu* SettingsPopup = nullptr;
    TSettingsFrame* Current = nullptr;
    bool Shown = false;
    bool Closed = false;
    // The chart's settings once the dialog was filled: Cancel compares them, so that a look at the
    // settings does not mark the workspace modified.
    std::string OpenedSettings;
};
