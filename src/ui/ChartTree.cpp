/*
 * Builds and watches the chart tree. Rebuild replaces every node from the chart list. Expanding or
 * collapsing a chart's node is reported as VisibilityChanged with its top-level index. A drag of a
 * top-level node ends in MoveRequested instead of a move inside the widget. DropTarget is the one
 * rule that both dragMoveEvent and dropEvent ask, so the cursor feedback and the drop agree. The
 * Rebuilding flag is state shared with the signal handlers and keeps them quiet while Rebuild sets
 * expansion itself.
 */
#include "ui/ChartTree.h"

#include "workspace/ChartList.h"

#include <QDropEvent>
#include <QMimeData>

TChartTree::TChartTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Only top-level nodes stand for charts. The Rebuilding check keeps setExpanded in Rebuild
        // from reporting back a state the list already holds.
        if (!Rebuilding && !item->parent()) {
            emit VisibilityChanged(indexOfTopLevelItem(item), true);
        }
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!Rebuilding && !item->parent()) {
            emit VisibilityChanged(indexOfTopLevelItem(item), false);
        }
    });
}

void TChartTree::Rebuild(const TChartList& charts) {
    Rebuilding = true;
    clear();
    for (int i = 0; i < charts.Count(); ++i) {
        const TActivityChart& chart = charts[i];
        auto* node = new QTreeWidgetItem(this, {QString::fromStdString(charts.DisplayTitle(i))});
        // Only top-level nodes get the drag flag, so only whole charts can be dragged and their
        // children cannot.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        const auto addChild = [node](const char* text) {
            auto* child = new QTreeWidgetItem(node, {QString::fromLatin1(text)});
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        };
        if (!chart.Title.empty()) {
            addChild("Title");
        }
        if (!chart.Description.empty()) {
            addChild("Description");
        }
        addChild("Chart");
        // This may emit itemExpanded, which the Rebuilding flag keeps from becoming
        // VisibilityChanged.
        node->setExpanded(chart.Visible);
    }
    Rebuilding = false;
}

int TChartTree::ChartIndexOf(const QTreeWidgetItem* item) {
    if (!item) {
        return -1;
    }
    // Climbs to the top-level node, so a Title, Description or Chart child maps to the index of
    // its chart.
    while (item->parent()) {
        item = item->parent();
    }
    // An item that is not inside a tree gives -1.
    return item->treeWidget() ? item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item))
                              : -1;
}

int TChartTree::DropTarget(int from, const QPoint& position) const {
    if (from < 0 || !viewport()->rect().contains(position)) {
        return -1;
    }
    const QTreeWidgetItem* target = itemAt(position);
    if (!target) {
        // Empty space below the last node gives the chart count, which means the end. With 3
        // charts, dragging chart 0 there gives 3.
        return topLevelItemCount();
    }
    if (target->parent()) {
        // A child node is no place to drop a chart.
        return -1;
    }
    const int index = indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(target));
    return index == from ? -1 : index;
}

void TChartTree::dragEnterEvent(QDragEnterEvent* event) {
    // Only the tree's own nodes are dragged here; files dropped on the window are the window's.
    if (event->mimeData()->hasFormat(model()->mimeTypes().value(0))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TChartTree::dragMoveEvent(QDragMoveEvent* event) {
    // The current item stands for the dragged node. When it is a child or there is none, every
    // position refuses the drop.
    const QTreeWidgetItem* dragged = currentItem();
    const bool topLevel = dragged && !dragged->parent();
    if (topLevel && DropTarget(indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(dragged)),
                               event->position().toPoint()) >= 0) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TChartTree::dropEvent(QDropEvent* event) {
    // The tree never moves nodes itself: the chart list moves and the tree is rebuilt from it.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    QTreeWidgetItem* dragged = currentItem();
    if (!dragged || dragged->parent()) {
        return;
    }
    const int from = indexOfTopLevelItem(dragged);
    const int to = DropTarget(from, event->position().toPoint());
    if (to >= 0) {
        emit MoveRequested(from, to);
    }
}
