#pragma once
// "Select thresholds": the histogram of a channel over the chosen period, on which the user drags the
// range between a lower and an upper threshold, with the shares of the samples below, inside and above.

#include "app/editing/ThresholdHistogram.h"

#include <QDialog>

#include <string>

class QLabel;
class QSpinBox;
class THistogramImage;

class TThresholdsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TThresholdsDialog(QWidget* parent = nullptr);

    void SetStats(const TActivityStats& stats);
    void SetChannel(int channel);
    int InitialLow = 0;
    int InitialHigh = 255;
    // Set by OK: the smaller threshold, ";" and the larger one.
    std::string ResultText;

    int Low = 0;
    int High = 255;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class THistogramImage;
    void ResetRange();
    void SetRange(int low, int high);
    void UpdateShares();
    void HistogramMouse(QEvent* event);

    TActivityStats Stats;
    bool HasStats = false;
    int Channel = 255;
    int ValueOffset = 0;
    int BinWidth = 1;
    int LastValue = 255;
    THistogramScan Scan;
    int Anchor = 0;
    bool Dragging = false;
    bool DoubleClicked = false;
    THistogramImage* HistogramImage;
    QSpinBox* LowUpDown;
    QSpinBox* HighUpDown;
    QLabel* PercentSelected;
    QLabel* LowValueLabel;
    QLabel* PercentBelow;
    QLabel* HighValueLabel;
    QLabel* PercentAbove;
};
