#pragma once
// One axis section ("Bottom", "Left", …): it writes the axis's object of settings ("AxisBottom"), whose
// path is also the frame's object name. Its kind decides the scale controls: dates for "date" axes, times of
// day for "time" axes; both keep a list of markers edited in place.

#include "ui/frames/FrmSettings.h"

#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimeEdit;
class QTreeWidget;
class TSpinBox;

class TAxisSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    TAxisSettingsFrm(const TObjectKey& section, QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // "time", "date" ("timebudget" and "rhythm" are date axes too), "real" or "cosinor" (a real axis
    // without minimum, text angle and markers), case-insensitive.
    void SetAxisKind(const QString& kind);
    // Replaces the offered formats; the first is selected.
    void SetFormats(const QStringList& formats);
    void ShowVisibility(bool shown);
    // The scale box and the marker list.
    void ShowScaleAndMarkers(bool shown);

    bool IsDateKind() const { return DateKind; }
    bool IsRealKind() const { return RealKind; }
    const std::vector<double>& Markers() const { return MarkerPositions; }
    // Inserts a marker before the first that is not smaller; returns its row.
    int InsertMarker(double position);
    void DeselectFormat();
    // A date axis shows the range (date-time values) in the rows left automatic.
    void ShowAutomaticRange(double start, double end);
    // For categories that are no dates: only start and step apply.
    void HideMinimumAndMaximum();

private:
    // The full path of a member of the axis's object.
    std::string Key(const TSettingsKey& member) const;
    void PreviewAngle(int angle);
    void AddMarker();
    void ShowMarkers();
    QString MarkerText(double position) const;
    std::string MarkersJson() const;
    void ShowKindControls();
    // A custom date row's day number (date − the settings' day base), or NaN when automatic.
    double RowDay(int row) const;
    // A custom time row as a fraction of a day, or NaN when automatic.
    double RowTime(int row) const;

    // A custom number of a real row, or NaN when automatic; a text that is no number sets the row back.
    double RowNumber(int row);
    void MarkerEditorClosed();

    const TObjectKey& Section;
    bool DateKind = false;
    bool RealKind = false;
    bool CosinorKind = false;
    // A marker just added whose editor has not been accepted yet.
    bool NewMarkerPending = false;
    std::vector<double> MarkerPositions;
    friend class TMarkerDelegate;

    QCheckBox* VisibleCheck = nullptr;
    QComboBox* FormatBox = nullptr;
    QSlider* AngleSlider = nullptr;
    TSpinBox* AngleEdit = nullptr;
    QGroupBox* ScaleBox = nullptr;
    // "Min", "Max", "Start", "Step": each automatic or custom. Date kinds take dates and a step from
    // StepBox, the time kind a start and a step as times of day.
    struct TScaleRow {
        QWidget* Caption = nullptr;
        QRadioButton* Auto = nullptr;
        QRadioButton* Custom = nullptr;
        QDateEdit* Date = nullptr;
        QTimeEdit* Time = nullptr;
        QLineEdit* Number = nullptr;
    };
    std::array<TScaleRow, 4> ScaleRows{};
    QComboBox* StepBox = nullptr;
    QGroupBox* MarkerBox = nullptr;
    QTreeWidget* MarkerList = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
};
