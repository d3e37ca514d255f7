#pragma once
// "Palette": builds and edits a colour palette by gradient fills over selected ranges, reversal, and
// palette files, with a preview of the fill and an optional grey preview.

#include "charts/Palette.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPaletteImage;

class TPaletteDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPaletteDialog(QWidget* parent = nullptr);

    // Takes the palette's ends as the two colours and the fill mode that best describes it; the caller
    // then puts the palette itself into `Palette`.
    void PresetFrom(const TPalette& palette);

    // The edited palette; the caller takes it on OK.
    TPalette Palette{16};
    // Refilled from the two colours and the fill mode whenever the preview is drawn.
    TPalette PreviewPalette;
    TPaletteFillMode FillMode = TPaletteFillMode::RGB;
    // The selected entries in the order the user made them; -1 for none.
    int SelStart = -1;
    int SelEnd = -1;
    TColor Color1 = 0;
    TColor Color2 = 0xFFFFFF;

    void Reset();
    void Fill();
    void Reverse();
    void SelectRange(int first, int last);
    void Unselect();
    void LoadPalette();
    void SavePalette();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetColors(TColor color1, TColor color2);
    void ShowSelection();
    void PaletteMouse(QEvent* event);
    void ChooseColor(TColor& color);
    // The hint of the palette image for the pointer over `entry`.
    QString PaletteHint(int entry) const;

    bool Dragging = false;
    QRadioButton* Count16Radio;
    QRadioButton* Count256Radio;
    QRadioButton* CountCustomRadio;
    QLineEdit* CountEdit;
    QPushButton* ResetBtn;
    QLineEdit* FromEdit;
    QLineEdit* ToEdit;
    QPushButton* SelectBtn;
    QPushButton* UnselectBtn;
    TPaletteImage* Color1Panel;
    TPaletteImage* Color2Panel;
    QPushButton* SwapBtn;
    std::array<QRadioButton*, 4> ModeRadios;
    QPushButton* FillBtn;
    QPushButton* LoadBtn;
    QPushButton* SaveBtn;
    QCheckBox* GreyCheck;
    TPaletteImage* PaletteImage;
    TPaletteImage* PreviewImage;
};
