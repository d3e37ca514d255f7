#pragma once
// The "Labels" section: font and colour of the axis titles and the four titles.

#include "ui/frames/FrameControls.h"
#include "ui/frames/FrmSettings.h"

#include <QStringList>

#include <array>

class QLineEdit;

class TLabelSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TLabelSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // Shows exactly the title edits named ("left", "right", "top", "bottom").
    void ShowTitles(const QStringList& names);

private:
    TFontControls Font{{Keys::AxisLabel::FontName, Keys::AxisLabel::FontSize, Keys::AxisLabel::FontStyle,
                        Keys::AxisLabel::FontColor},
                       0,
                       100,
                       16};
    // Left, right, top, bottom.
    std::array<QLineEdit*, 4> TitleEdits{};
};
