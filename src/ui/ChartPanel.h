#pragma once
// A chart's panel on the "Charts" page: its title, its description and its picture. The picture shows
// the chart's bitmap, passes mouse events to the chart and carries the resize handle in its
// bottom-right corner.

#include "charts/ChartImage.h"

#include <QWidget>

class QLabel;
class TActivityChart;

class TChartPicture : public QWidget, public IChartImage {
    Q_OBJECT
public:
    TChartPicture(TActivityChart& chart, QWidget* parent);

    int Width() const override { return width(); }
    int Height() const override { return height(); }
    void SetSize(int width, int height) override;
    void SetHint(const std::string& text, bool showNow) override;
    void Repaint() override { update(); }
    void SetPanelVisible(bool visible) override;

    TActivityChart& Chart() const { return PictureChart; }
    // How often the picture was painted: only pictures in view are.
    int PaintCount = 0;

    // The 20 x 20 pixel square in the bottom-right corner that starts a resize drag.
    bool InHandle(const QPoint& position) const;

signals:
    // A resize drag moved (final false) or ended (final true), with the size the mouse asks for.
    void Resized(int width, int height, bool final);
    void MenuRequested(const QPoint& globalPosition);
    // A double click outside the resize handle asks for the chart's settings dialog.
    void EditRequested();
    // The chart had a mouse button released over it, which may have zoomed it.
    void MouseReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TActivityChart& PictureChart;
    bool Hovered = false;
    bool Dragging = false;
    QPoint DragOffset;
};

class TChartPanel : public QWidget {
    Q_OBJECT
public:
    TChartPanel(TActivityChart& chart, QWidget* parent);

    TChartPicture* Picture() const { return ChartPicture; }
    QLabel* TitleLabel() const { return Title; }
    QLabel* DescriptionLabel() const { return Description; }
    // Places the labels and the picture from the chart's title and description and sizes the panel.
    void LayoutChartLabels();

signals:
    void TitleClicked();
    void DescriptionClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TActivityChart& Chart;
    QLabel* Title;
    QLabel* Description;
    TChartPicture* ChartPicture;
};
