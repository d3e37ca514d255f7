/*
 * Builds the threshold dialog: a histogram of one channel of the activity statistics with a frame
 * over the chosen value range, and two spin boxes holding the low and high bound. The dialog's Low
 * and High fields follow the spin boxes; the spin-box handlers, SetRange and the histogram's mouse
 * handling change the range through them and then refresh the share labels and the picture.
 * SetStats and SetChannel must both be given before the data shows; showEvent scans the histogram
 * and applies InitialLow and InitialHigh. On OK the range is written to ResultText.
 */
#include "ui/editors/DlgThresholds.h"
#include "data/Tools.h"

#include "ui/KeyboardAccess.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

// The bars of the histogram, one pixel per bin (a value of ADF data), and the frame of the selected range.
class THistogramImage : public QWidget {
public:
    // Bins are drawn at x = bin + 1, leaving column 0 for the border; mouse tracking lets hovering
    // show the value hint.
    explicit THistogramImage(TThresholdsDialog& dialog) : Dialog(dialog) {
        setFixedSize(258, 112);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Bars are drawn only for bins FirstBin to LastBin of the last scan; a negative FirstBin
        // draws none.
        const THistogramScan& scan = Dialog.Scan;
        const int h = height();
        if (scan.FirstBin >= 0 && Dialog.Channel != 255) {
            painter.fillRect(QRectF(scan.FirstBin + 1, 1, scan.LastBin - scan.FirstBin + 1, h - 2),
                             QColor(240, 240, 240));
            const auto& histogram = Dialog.Stats.Histogram[static_cast<std::size_t>(Dialog.Channel)];
            for (int bin = scan.FirstBin; bin <= scan.LastBin; ++bin) {
                // Height scales with the count against the scan's largest: with h = 112 a bin at
                // MaxCount gets top 1 and 110 rows, a bin at half of it top 56 and 55 rows, and an
                // empty bin top 111 and no height.
                const double top =
                    (1 - static_cast<double>(histogram[static_cast<std::size_t>(bin)]) / scan.MaxCount) *
                        (h - 2) +
                    1;
                painter.fillRect(QRectF(bin + 1, top, 1, h - 1 - top), Qt::black);
            }
        }
        // Bounds become pixel columns: with ValueOffset 0 and BinWidth 1, Low 10 and High 20 give
        // left 10 and right 20, and a frame from x 10 to 22 enclosing the bars drawn at x 11 to
        // 21.
        const int left = (Dialog.Low - Dialog.ValueOffset) / Dialog.BinWidth;
        const int right = (Dialog.High - Dialog.ValueOffset) / Dialog.BinWidth;
        const QRect frame(left, 0, right - left + 2, h - 1);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(frame);
    }
    void mousePressEvent(QMouseEvent* event) override { Dialog.HistogramMouse(event); }
    void mouseMoveEvent(QMouseEvent* event) override { Dialog.HistogramMouse(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Dialog.HistogramMouse(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Dialog.HistogramMouse(event); }

private:
    TThresholdsDialog& Dialog;
};

TThresholdsDialog::TThresholdsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select thresholds"));
    HistogramImage = new THistogramImage(*this);
    HistogramImage->setObjectName(QStringLiteral("HistogramImage"));
    LowUpDown = new QSpinBox;
    LowUpDown->setObjectName(QStringLiteral("LowUpDown"));
    LowUpDown->setRange(0, 255);
    HighUpDown = new QSpinBox;
    HighUpDown->setObjectName(QStringLiteral("HighUpDown"));
    HighUpDown->setRange(0, 255);
    // The full 0 to 255 span until stats and a channel set a real range.
    HighUpDown->setValue(255);
    PercentSelected = new QLabel(QString::fromStdString(FormatShare(100)));
    PercentSelected->setObjectName(QStringLiteral("PercentSelected"));
    LowValueLabel = new QLabel(QStringLiteral("0"));
    LowValueLabel->setObjectName(QStringLiteral("LowValueLabel"));
    PercentBelow = new QLabel;
    PercentBelow->setObjectName(QStringLiteral("PercentBelow"));
    HighValueLabel = new QLabel(QStringLiteral("255"));
    HighValueLabel->setObjectName(QStringLiteral("HighValueLabel"));
    PercentAbove = new QLabel;
    PercentAbove->setObjectName(QStringLiteral("PercentAbove"));

    auto* values = new QGridLayout;
    values->addWidget(new QLabel(QStringLiteral("Selection")), 0, 0);
    values->addWidget(LowUpDown, 0, 1);
    values->addWidget(new QLabel(QStringLiteral("\u2013")), 0, 2);
    values->addWidget(HighUpDown, 0, 3);
    values->addWidget(PercentSelected, 0, 4);
    values->addWidget(new QLabel(QStringLiteral("Percentage <")), 1, 0);
    values->addWidget(LowValueLabel, 1, 1);
    values->addWidget(PercentBelow, 1, 4);
    values->addWidget(new QLabel(QStringLiteral("Percentage >")), 2, 0);
    values->addWidget(HighValueLabel, 2, 3);
    values->addWidget(PercentAbove, 2, 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    // Cancel is the default button and OK is not auto-default, so Enter cancels the dialog unless
    // OK is pressed.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HistogramImage);
    layout->addLayout(values);
    layout->addWidget(buttons);

    // Each bound limits the other, so that Low never exceeds High while editing.
    connect(LowUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        Low = value;
        HighUpDown->setMinimum(value);
        LowValueLabel->setText(QString::number(value));
        // UpdateShares also repaints the histogram, so the frame follows the new bound.
        UpdateShares();
    });
    connect(HighUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        High = value;
        LowUpDown->setMaximum(value);
        HighValueLabel->setText(QString::number(value));
        UpdateShares();
    });
    PrepareKeyboardAccess(this);
}

void TThresholdsDialog::SetStats(const TActivityStats& stats) {
    Stats = stats;
    HasStats = true;
    ResetRange();
}

void TThresholdsDialog::SetChannel(int channel) {
    Channel = channel;
    ResetRange();
}

void TThresholdsDialog::ResetRange() {
    // Only channels 0 to 2 with stats loaded reset the range, to the full span from ValueOffset to
    // the channel's last value; otherwise the range stays as it was.
    if (HasStats && Channel >= 0 && Channel <= 2) {
        ValueOffset = Stats.ValueOffset[static_cast<std::size_t>(Channel)];
        BinWidth = Stats.BinWidth[static_cast<std::size_t>(Channel)];
        LastValue = Stats.LastValue(Channel);
        SetRange(ValueOffset, LastValue);
    }
}

void TThresholdsDialog::SetRange(int low, int high) {
    {
        // Blocked so the spin-box handlers do not run midway with a half-set range; Low, High, the
        // labels and the shares are updated once after.
        const QSignalBlocker lowBlocker(LowUpDown);
        const QSignalBlocker highBlocker(HighUpDown);
        // Both boxes first get the full span, lifting the cross limits of the previous range so
        // the new values are not clamped by them.
        LowUpDown->setRange(ValueOffset, LastValue);
        HighUpDown->setRange(ValueOffset, LastValue);
        LowUpDown->setValue(low);
        // High is raised to Low if smaller, so SetRange(50, 20) gives 50 to 50; values outside the
        // span are clamped by the spin boxes.
        HighUpDown->setValue(std::max(high, LowUpDown->value()));
        Low = LowUpDown->value();
        High = HighUpDown->value();
        HighUpDown->setMinimum(Low);
        LowUpDown->setMaximum(High);
    }
    LowValueLabel->setText(QString::number(Low));
    HighValueLabel->setText(QString::number(High));
    UpdateShares();
}

void TThresholdsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (HasStats && Channel >= 0 && Channel <= 2) {
        // Scanned at each showing, for the stats and channel set then, so the bars match them.
        Scan = ScanHistogram(Stats, Channel);
    }
    SetRange(InitialLow, InitialHigh);
}

void TThresholdsDialog::UpdateShares() {
    if (HasStats && Channel >= 0 && Channel <= 2) {
        // When no shares come back the three labels keep their previous text; the histogram is
        // repainted either way.
        if (const std::optional<TThresholdShares> shares = ThresholdShares(Stats, Channel, Low, High)) {
            PercentBelow->setText(QString::fromStdString(FormatShare(shares->Below)));
            PercentSelected->setText(QString::fromStdString(FormatShare(shares->Selected)));
            PercentAbove->setText(QString::fromStdString(FormatShare(shares->Above)));
        }
    }
    HistogramImage->update();
}

void TThresholdsDialog::HistogramMouse(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The pointer's x becomes a data value through HistogramValueAt with the channel's offset and
    // bin width.
    const int value = HistogramValueAt(CheckedInteger(mouse->position().x()), ValueOffset, BinWidth);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press anchors the drag and collapses the range to that one value.
        Anchor = value;
        Dragging = true;
        SetRange(Anchor, Anchor);
        break;
    case QEvent::MouseMove:
        if (Dragging) {
            (value < Anchor ? LowUpDown : HighUpDown)->setValue(value);
        }
        break;
    case QEvent::MouseButtonDblClick:
        // The double-click only sets a flag; Qt follows it with a release, and that release resets
        // the range to the full span.
        DoubleClicked = true;
        break;
    case QEvent::MouseButtonRelease:
        if (DoubleClicked) {
            DoubleClicked = false;
            SetRange(ValueOffset, LastValue);
        }
        Dragging = false;
        break;
    default:
        break;
    }
    // The hint shows the value under the pointer and, when ValueShare gives one, its share; it
    // appears only with stats and a channel from 0 to 2.
    if (HasStats && Channel >= 0 && Channel <= 2) {
        const std::optional<double> share = ValueShare(Stats, Channel, value);
        QToolTip::showText(mouse->globalPosition().toPoint(),
                           QString::number(value) + '\n' +
                               QString::fromStdString(share ? FormatShare(*share) : std::string()),
                           HistogramImage);
    }
}

void TThresholdsDialog::accept() {
    // Written as "low;high" with the smaller first, e.g. Low 30 and High 10 give "10;30".
    ResultText = std::to_string(std::min(Low, High)) + ";" + std::to_string(std::max(Low, High));
    QDialog::accept();
}
