/*
 * Provides the widgets of one chart on the charts page. TChartPanel stacks the title label, the
 * description label and a TChartPicture, and turns presses on the labels into TitleClicked and
 * DescriptionClicked. TChartPicture paints the chart's bitmap and passes mouse input to the
 * TActivityChart. The exception is a left press in the 20-pixel bottom-right handle, which starts
 * a resize drag: the drag reports sizes through Resized, with final false while moving and final
 * true on release or when the cursor leaves.
 */
#include "ui/ChartPanel.h"

#include "charts/ChrActivity.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// The side of the square resize handle in the picture's bottom-right corner, in pixels.
constexpr int HandleSize = 20;
// The panel's left margin for the labels and the picture.
constexpr int Left = 10;

TShiftState ShiftOf(const QMouseEvent* event) {
    TShiftState shift;
    shift.Shift = event->modifiers() & Qt::ShiftModifier;
    shift.Ctrl = event->modifiers() & Qt::ControlModifier;
    shift.Alt = event->modifiers() & Qt::AltModifier;
    // The chart learns of a double click through this flag, not through a separate call.
    shift.DoubleClick = event->type() == QEvent::MouseButtonDblClick;
    return shift;
}

TMouseButton ButtonOf(const QMouseEvent* event) {
    // Any other button, such as a side button, is reported to the chart as Left.
    return event->button() == Qt::RightButton    ? TMouseButton::Right
           : event->button() == Qt::MiddleButton ? TMouseButton::Middle
                                                 : TMouseButton::Left;
}

} // namespace

TChartPicture::TChartPicture(TActivityChart& chart, QWidget* parent) : QWidget(parent), PictureChart(chart) {
    // Tracking gives move events without a pressed button, which the handle cursor and the chart's
    // hover hints need.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartPicture::SetSize(int width, int height) {
    setFixedSize(width, height);
}

void TChartPicture::SetHint(const std::string& text, bool showNow) {
    setToolTip(QString::fromStdString(text));
    if (showNow) {
        // Shown at the cursor now; otherwise the hint appears when Qt next shows tooltips.
        QToolTip::showText(QCursor::pos(), toolTip(), this);
    }
}

void TChartPicture::SetPanelVisible(bool visible) {
    // The parent is the TChartPanel that created this picture, so the whole panel shows or hides.
    parentWidget()->setVisible(visible);
}

bool TChartPicture::InHandle(const QPoint& position) const {
    // On a 600 x 400 picture, the handle covers x from 580 and y from 380.
    return position.x() >= width() - HandleSize && position.y() >= height() - HandleSize;
}

void TChartPicture::paintEvent(QPaintEvent*) {
    ++PaintCount;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const TBitmap& bitmap = PictureChart.Bitmap;
    if (!bitmap.IsEmpty()) {
        // The QImage wraps the bitmap's memory without copying it, so the bitmap's rows must be in
        // premultiplied ARGB32 with the given stride, and the image is used only within this
        // paint.
        const QImage image(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.GetWidth(),
                           bitmap.GetHeight(), bitmap.Stride(), QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(0, 0, image);
    }
    if (Hovered || Dragging) {
        // The corner mark of the resize handle.
        painter.setPen(QPen(Qt::darkGray, 1.5));
        // Three short diagonal strokes, 5, 10 and 15 pixels in from the corner.
        for (int k = 5; k <= 15; k += 5) {
            painter.drawLine(width() - k, height() - 2, width() - 2, height() - k);
        }
    }
}

void TChartPicture::enterEvent(QEnterEvent*) {
    Hovered = true;
    // A drag left unfinished from an earlier stay is dropped on re-entry without reporting a final
    // size.
    Dragging = false;
    update();
}

void TChartPicture::leaveEvent(QEvent*) {
    Hovered = false;
    // However a drag ends, the chart gets its final size and draws completely.
    if (Dragging) {
        Dragging = false;
        emit Resized(width(), height(), true);
    }
    unsetCursor();
    update();
}

void TChartPicture::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && InHandle(position)) {
        Dragging = true;
        // The distance from the cursor to the corner, kept so the size follows the cursor without
        // jumping: a press at (585, 390) on 600 x 400 gives (15, 10), and moving to (635, 420)
        // asks for 650 x 430. A press that starts a drag is not passed to the chart.
        DragOffset = QPoint(width() - position.x(), height() - position.y());
        return;
    }
    PictureChart.MouseDown(ButtonOf(event), ShiftOf(event), position.x(), position.y());
}

void TChartPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !InHandle(event->position().toPoint())) {
        emit EditRequested();
        return;
    }
    // A left double click inside the handle, or a double click with any other button, gets the
    // default handling.
    QWidget::mouseDoubleClickEvent(event);
}

void TChartPicture::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (Dragging) {
        // Moves during a drag are not passed to the chart.
        emit Resized(DragOffset.x() + position.x(), DragOffset.y() + position.y(), false);
        return;
    }
    if (InHandle(position)) {
        setCursor(Qt::SizeFDiagCursor);
    } else {
        unsetCursor();
    }
    // Moves are passed to the chart even over the handle; only the cursor shape changes there.
    PictureChart.MouseMove(ShiftOf(event), position.x(), position.y());
}

void TChartPicture::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (Dragging) {
        Dragging = false;
        emit Resized(DragOffset.x() + position.x(), DragOffset.y() + position.y(), true);
        return;
    }
    PictureChart.MouseUp(ButtonOf(event), ShiftOf(event), position.x(), position.y());
    // Emitted after the chart's MouseUp, so listeners see the chart as the release left it.
    emit MouseReleased();
}

void TChartPicture::contextMenuEvent(QContextMenuEvent* event) {
    emit MenuRequested(event->globalPos());
}

TChartPanel::TChartPanel(TActivityChart& chart, QWidget* parent) : QWidget(parent), Chart(chart) {
    setAutoFillBackground(true);
    // Reached with Tab but not by clicking.
    setFocusPolicy(Qt::TabFocus);
    Title = new QLabel(this);
    Title->setObjectName(QStringLiteral("TitleLabel"));
    Title->setWordWrap(true);
    // Title width is fixed at 600 and description width kept between 500 and 700;
    // LayoutChartLabels relies on these widths when it places the labels and sizes the panel.
    Title->setFont(QFont(QStringLiteral("Times New Roman"), 18));
    Title->setFixedWidth(600);
    Description = new QLabel(this);
    Description->setObjectName(QStringLiteral("DescriptionLabel"));
    Description->setWordWrap(true);
    Description->setFont(QFont(QStringLiteral("Tahoma"), 8));
    Description->setMinimumWidth(500);
    Description->setMaximumWidth(700);
    ChartPicture = new TChartPicture(chart, this);
    ChartPicture->setObjectName(QStringLiteral("ChartPicture"));
    // Presses on either label come to eventFilter first.
    Title->installEventFilter(this);
    Description->installEventFilter(this);
    // The panel starts hidden; the chart shows it through SetPanelVisible.
    hide();
}

void TChartPanel::LayoutChartLabels() {
    int y = 0;
    // Without a title, y stays 0 and the description or picture moves up to the top.
    if (Chart.Title.empty()) {
        Title->hide();
    } else {
        Title->setText(QString::fromStdString(Chart.Title));
        Title->adjustSize();
        Title->move(Left, 30);
        Title->show();
        // The title sits 30 pixels down, so content below it starts under its height.
        y = 30 + Title->height();
    }
    if (Chart.Description.empty()) {
        Description->hide();
    } else {
        Description->setText(QString::fromStdString(Chart.Description));
        // The width is fixed before adjustSize so the wrapped text's height is measured at the
        // width it is shown with.
        Description->setFixedWidth(std::clamp(Description->sizeHint().width(), 500, 700));
        Description->adjustSize();
        Description->move(Left, y + 10);
        Description->show();
        y += 10 + Description->height();
    }
    // The picture sits 10 pixels below the last label, or at y 10 when both labels are hidden.
    ChartPicture->move(Left, y + 10);
    // The panel is as wide as the widest of the three plus the margin, and ends at the picture's
    // bottom edge.
    resize(std::max({Left + ChartPicture->width(), Left + Title->width(), Left + Description->width()}),
           ChartPicture->y() + ChartPicture->height());
}

bool TChartPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Title) {
            emit TitleClicked();
            // Returning true consumes the press, so the label does not also handle it.
            return true;
        }
        if (watched == Description) {
            emit DescriptionClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
