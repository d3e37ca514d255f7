#pragma once
// Controls the settings frames share: a colour panel that asks for a colour, the font rows and the list
// of datasets. The spin box is shared with the editors and lives below them.

#include "data/Tools.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsManager.h"
#include "ui/editors/SpinBox.h"

#include <QComboBox>
#include <QPushButton>

#include <string>

class TActivityDataList;
class QFormLayout;

// A flat button filled with its colour; clicking it asks the user for another.
class TColorPanel : public QPushButton {
    Q_OBJECT
public:
    explicit TColorPanel(QWidget* parent = nullptr);
    TColor Color() const { return Value; }
    void SetColor(TColor color);

signals:
    // The user chose a colour.
    void ColorChosen(TColor color);

private:
    void Choose();

    TColor Value = 0;
};

// The installed font families.
class TFontNameBox : public QComboBox {
    Q_OBJECT
public:
    explicit TFontNameBox(QWidget* parent = nullptr);
    // A name the system does not have is shown at the top of the list, so that it is kept.
    void SelectName(const QString& name);
};

// "Regular", "Bold", "Italic", "Bold Italic".
class TFontStyleBox : public QComboBox {
    Q_OBJECT
public:
    explicit TFontStyleBox(QWidget* parent = nullptr);
};

// The font rows of the title, tick-label and legend sections: name, style, size and colour of one section.
struct TFontControls {
    TFontControls(const TFontKeys& keys, int minimumSize, int maximumSize, int size);
    void AddRows(QFormLayout& form) const;
    void Read(const TSettingsHandle& settings);
    // Name, size and style; each section writes the colour where its key order puts it.
    void WriteNameSizeStyle(TSettingsFragment& fragment) const;

    TFontKeys FontKeys;
    TFontNameBox* NameBox;
    TFontStyleBox* StyleBox;
    TSpinBox* SizeUpDown;
    TColorPanel* ColorPanel;
};

// Lists the loaded datasets by title, each carrying its identity; the chosen one stays chosen while it is
// listed. Sends no signal.
void FillDatasetBox(QComboBox& box, const TActivityDataList* datasets);
