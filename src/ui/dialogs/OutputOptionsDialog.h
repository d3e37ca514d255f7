#pragma once
// "Output options" of "Save graphic as…": format, width and height with the aspect-ratio link, and the
// unit. The rules of the fields live in TOutputDimensions; this dialog only shows them.

#include "app/GraphicExport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TOutputOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TOutputOptionsDialog(int width, int height, QWidget* parent = nullptr);

    TOutputFormat Format() const { return Dimensions.Format(); }
    // The size is in pixels (PNG, or SVG in pixels) rather than points.
    bool SizeInPixels() const { return Dimensions.Unit() == "pixels"; }
    // Set when the dialog closes with OK: pixels or points.
    int OutputWidth = 0;
    int OutputHeight = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowState();
    int DimensionOf(QObject* field) const;

    TOutputDimensions Dimensions;
    QComboBox* FormatBox;
    QLineEdit* WidthEdit;
    QLineEdit* HeightEdit;
    QCheckBox* LinkCheckBox;
    QComboBox* UnitBox;
};
