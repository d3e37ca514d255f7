#pragma once
// The "Palette" section: the palettes of the session, each drawn as bands of its colours.

#include "ui/frames/FrmSettings.h"

class QListWidget;
class QPushButton;

class TPaletteSettingsFrm : public TSettingsFrame {
    Q_OBJECT
public:
    explicit TPaletteSettingsFrm(QWidget* parent = nullptr);

    TSettingsFragment GetFragment() override;
    void ReadSettings(TSettingsHandle& settings) override;

private:
    void AddEntry(const std::string& text);
    // The palette editor on the selected palette; OK appends the result, or with `replace` puts it in
    // the selected entry's place.
    void EditPalette(bool replace);
    void UpdateButtons();

    QListWidget* PaletteBox = nullptr;
    QPushButton* CreateBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
};
