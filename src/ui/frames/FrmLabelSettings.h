#pragma once
// The "Labels" section: font and colour of the axis titles and the four titles.

#include "ui/frames/FrmSettings.h"

#include <QStringList>

#include <array>

class QLineEdit;
class TColorPanel;
class TFontNameBox;
class TFontStyleBox;
class TSpinBox;

class TLabelSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TLabelSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;
    // Shows exactly the title edits named ("left", "right", "top", "bottom").
    void ShowTitles(const QStringList& names);
    void ShowTitle(const QString& name);
    void HideTitle(const QString& name);

    TFontNameBox* FontNameBox = nullptr;
    TFontStyleBox* FontStyleBox = nullptr;
    TSpinBox* FontSizeUpDown = nullptr;
    TColorPanel* FontColorPanel = nullptr;
    // Left, right, top, bottom.
    std::array<QLineEdit*, 4> TitleEdits{};

private:
    void SetTitleVisible(const QString& name, bool visible);
};
