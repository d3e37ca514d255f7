#pragma once
// The "Overlays" section: day grid, hour grid and sun lines over the actogram, with the location the
// sun lines are computed for.

#include "ui/frames/FrmSettings.h"

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class TActivityData;
class TColorPanel;
class TSpinBox;

class TOverlaySettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TOverlaySettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    bool IsValid() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // Takes the position the dataset remembers, where it knows one.
    void SetLocation(const TActivityData& dataset);
    // The date (a date-time value) from which the day grid editor counts days.
    void SetFirstDay(double firstDay) { FirstDay = firstDay; }
    // The text of the overlay's editor (0 day grid, 1 hour grid, 2 sun lines) as it will be written.
    const std::string& OverlayData(int overlay) const { return Overlays.at(overlay).Data; }

private:
    // Opens the editor of the overlay's data text; OK keeps the edited text for the next Apply.
    void EditOverlay(int overlay);

    // Day grid, hour grid, sun lines.
    struct TOverlayControls {
        QCheckBox* Check = nullptr;
        TColorPanel* Color = nullptr;
        TSpinBox* Opacity = nullptr;
        QSlider* Slider = nullptr;
        QPushButton* Edit = nullptr;
        // The texts of the overlay editors, kept as read.
        std::string Data;
    };
    std::array<TOverlayControls, 3> Overlays;
    QLineEdit* LatitudeEdit = nullptr;
    QLineEdit* LongitudeEdit = nullptr;
    double FirstDay = 0;
};
