#pragma once
// The chart tree of the "Charts" page: one top-level node per chart with its "Title", "Description" and
// "Chart" children. Top-level nodes are dragged onto another node (in front of it) or onto empty space
// (to the end); the main window moves the chart and rebuilds the tree.

#include <QTreeWidget>

class TChartList;

class TChartTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TChartTree(QWidget* parent = nullptr);

    // Rebuilds every node from the list; nodes of visible charts are expanded.
    void Rebuild(const TChartList& charts);
    // The chart index of a node (of the top-level node it belongs to); -1 for none.
    static int ChartIndexOf(const QTreeWidgetItem* item);
    // Where a drop at `position` (viewport coordinates) puts the chart at `from`: the index to move it
    // in front of, the chart count for empty space, or -1 when the drop does nothing.
    int DropTarget(int from, const QPoint& position) const;

signals:
    void MoveRequested(int from, int to);
    void VisibilityChanged(int index, bool visible);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Rebuilding = false;
};
