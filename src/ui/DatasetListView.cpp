/*
 * Shows the workspace's datasets in a list view. The model only reports the row count and a title
 * per row, while the delegate paints each entry line by line from the dataset itself. Both hold a
 * reference to the same dataset list, which they do not own and which must outlive them. When
 * datasets are added, removed or reordered, Refresh makes the view drop its cached rows.
 */
#include "ui/DatasetListView.h"

#include "app/DatasetListEntry.h"
#include "data/ActivityData.h"

#include <QPainter>
#include <QWidget>

TDatasetListModel::TDatasetListModel(const TActivityDataList& datasets, QObject* parent)
    : QAbstractListModel(parent), Datasets(datasets) {}

int TDatasetListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has children.
    return parent.isValid() ? 0 : Datasets.Count();
}

QVariant TDatasetListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end give an empty value, because the view may still count more rows than the
    // list holds until Refresh.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Datasets.Count()) {
        return {};
    }
    return QString::fromStdString(DatasetListTitle(Datasets, Datasets[index.row()]));
}

void TDatasetListModel::Refresh() {
    // Nothing happens between begin and end because the list has already changed. The reset makes
    // every view ask rowCount and data again.
    beginResetModel();
    endResetModel();
}

TDatasetListDelegate::TDatasetListDelegate(const TActivityDataList& datasets, QObject* parent)
    : QStyledItemDelegate(parent), Datasets(datasets) {}

void TDatasetListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // The view may still hold rows that the list no longer has; those are left unpainted.
    if (index.row() >= Datasets.Count()) {
        return;
    }
    const QRect rect = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.widget && option.widget->hasFocus();
    QColor background = palette.color(QPalette::Button);
    QColor text = palette.color(QPalette::ButtonText);
    // A selection with focus uses the palette highlight. A selection without focus uses a fixed
    // light blue with window text, so it stays visible. Other entries use button colors.
    if (selected && focused) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (selected) {
        background = QColor(166, 202, 240);
        text = palette.color(QPalette::WindowText);
    }

    painter->save();
    painter->fillRect(rect, background);
    painter->setPen(text);
    QFont font = option.font;
    // Each line carries its own vertical offset and weight. The text starts DatasetListTextLeft
    // pixels in and is cut with an ellipsis at the right edge.
    for (const TDatasetListLine& line : DatasetListLines(Datasets[index.row()], &Datasets)) {
        font.setBold(line.Bold);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const QRect textRect(rect.left() + DatasetListTextLeft, rect.top() + line.Top,
                             rect.width() - DatasetListTextLeft, metrics.height());
        painter->drawText(
            textRect, Qt::AlignLeft | Qt::AlignTop,
            metrics.elidedText(QString::fromStdString(line.Text), Qt::ElideRight, textRect.width()));
    }
    // A one-pixel divider along the bottom edge separates one entry from the next.
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->restore();
}

QSize TDatasetListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every entry has the same height, which suits the uniform item sizes set on the view.
    return {option.rect.width(), DatasetListEntryHeight};
}
