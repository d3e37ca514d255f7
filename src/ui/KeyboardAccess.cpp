/*
 * Walks the layouts under a widget so that keyboard users get labels that focus their fields, a
 * unique access key per label, button and group box, and a Tab order that follows the layouts.
 * CollectWidgets flattens the layouts into reading order, and ItemsInOrder picks that order for
 * form, grid and other layouts. PrepareKeyboardAccess then pairs labels with fields through
 * FieldAfter, keeps unique hand-marked keys, assigns the rest through MarkFreeKey, and chains the
 * focusable widgets. TextOf and SetTextOf read and write the text of labels, buttons and group
 * boxes.
 */
#include "ui/KeyboardAccess.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

bool TakesFocus(const QWidget* widget) {
    // Labels never join the Tab chain here, whatever their focus policy.
    return !qobject_cast<const QLabel*>(widget) && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// Containers whose own layout places controls; composite controls (spin boxes, lists) are one stop.
bool IsContainer(const QWidget* widget) {
    return widget->layout() && !qobject_cast<const QAbstractScrollArea*>(widget) &&
           !qobject_cast<const QAbstractSpinBox*>(widget) && !qobject_cast<const QComboBox*>(widget);
}

// The items of a layout in reading order.
std::vector<QLayoutItem*> ItemsInOrder(QLayout* layout) {
    std::vector<QLayoutItem*> items;
    // Form layouts are read row by row: label, then field, then any spanning widget.
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row) {
            for (const QFormLayout::ItemRole role :
                 {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
                if (QLayoutItem* item = form->itemAt(row, role)) {
                    items.push_back(item);
                }
            }
        }
        return items;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells.push_back({{row, column}, grid->itemAt(i)});
        }
        // Sorts by (row, column). The sort is stable, so items sharing a cell keep their insertion
        // order. A 2x2 grid filled column by column thus reads (0,0), (0,1), (1,0), (1,1).
        std::stable_sort(cells.begin(), cells.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& cell : cells) {
            items.push_back(cell.second);
        }
        return items;
    }
    // Box and other layouts are read in insertion order.
    for (int i = 0; i < layout->count(); ++i) {
        items.push_back(layout->itemAt(i));
    }
    return items;
}

// Every widget placed by the layout, containers before what they contain, in reading order.
void CollectWidgets(QLayout* layout, std::vector<QWidget*>& widgets) {
    for (QLayoutItem* item : ItemsInOrder(layout)) {
        if (QWidget* widget = item->widget()) {
            widgets.push_back(widget);
            // A container is followed at once by its own contents, so a group box comes before its
            // controls.
            if (IsContainer(widget)) {
                CollectWidgets(widget->layout(), widgets);
            }
        } else if (QLayout* nested = item->layout()) {
            CollectWidgets(nested, widgets);
        }
    }
}

// The first control after the label in reading order, unless another label comes first.
QWidget* FieldAfter(const std::vector<QWidget*>& widgets, std::size_t labelIndex) {
    for (std::size_t i = labelIndex + 1; i < widgets.size(); ++i) {
        // Reaching a label, button or group box first means the label has no field of its own. For
        // label, checkbox, line edit, no buddy is set.
        if (qobject_cast<QLabel*>(widgets[i]) || qobject_cast<QAbstractButton*>(widgets[i]) ||
            qobject_cast<QGroupBox*>(widgets[i])) {
            return nullptr;
        }
        if (TakesFocus(widgets[i])) {
            return widgets[i];
        }
    }
    return nullptr;
}

QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    // Callers pass only labels, buttons and group boxes, so anything else here is taken as a group
    // box.
    return static_cast<QGroupBox*>(widget)->title();
}

void SetTextOf(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else {
        static_cast<QGroupBox*>(widget)->setTitle(text);
    }
}

QString WithoutAccessKey(QString text) {
    // Removes the first '&' marker so that a new one can be placed. The loop bound keeps a
    // trailing '&', which marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            text.remove(i, 1);
            if (text[i] == '&') {
                continue;
            }
            break;
        }
    }
    return text;
}

// Marks the first free letter, word starts first; false when every letter is taken.
bool MarkFreeKey(QWidget* widget, QSet<QChar>& taken) {
    const QString text = WithoutAccessKey(TextOf(widget));
    // Runs two passes: the first considers only word starts, the second any letter. For "Save
    // file" with 's' taken, the first pass skips 'S' and marks 'f', giving "Save &file".
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool starts = i == 0 || !text[i - 1].isLetterOrNumber();
            // Only ASCII letters and digits qualify, and keys are compared in lower case.
            if (c == '&' || !(c.isLetterOrNumber() && c.unicode() < 128) || (wordStart && !starts) ||
                taken.contains(c.toLower())) {
                continue;
            }
            taken.insert(c.toLower());
            SetTextOf(widget, text.left(i) + '&' + text.mid(i));
            return true;
        }
    }
    return false;
}

} // namespace

QChar AccessKeyOf(const QString& text) {
    // A doubled '&&' is a literal ampersand and is skipped. In "Fish && &Chips" the key is 'c'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return QChar();
}

void PrepareKeyboardAccess(QWidget* scope, const QString& reservedKeys) {
    // A scope without a layout is left unchanged.
    if (!scope->layout()) {
        return;
    }
    std::vector<QWidget*> widgets;
    CollectWidgets(scope->layout(), widgets);

    std::vector<QWidget*> keyed;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        QWidget* widget = widgets[i];
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A buddy set by hand is kept, and rich-text labels get none.
            if (!label->buddy() && label->textFormat() != Qt::RichText) {
                if (QWidget* field = FieldAfter(widgets, i)) {
                    label->setBuddy(field);
                }
            }
            // Only labels with a buddy and some text take part, since a label's access key moves
            // focus to its buddy.
            if (label->buddy() && !label->text().isEmpty()) {
                keyed.push_back(label);
            }
        } else if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QGroupBox*>(widget)) {
            if (!TextOf(widget).isEmpty()) {
                keyed.push_back(widget);
            }
        }
    }

    QSet<QChar> taken;
    // Reserved letters count as taken and are compared in lower case.
    for (const QChar c : reservedKeys) {
        taken.insert(c.toLower());
    }
    // Keys chosen by hand stay where they are unique; the rest are given in reading order.
    std::vector<QWidget*> unkeyed;
    for (QWidget* widget : keyed) {
        const QChar key = AccessKeyOf(TextOf(widget));
        // When a hand-marked key is duplicated, the first control in reading order keeps it and
        // later ones get a new key. With two "&Save" buttons, the second becomes "S&ave" if 'a' is
        // free.
        if (!key.isNull() && !taken.contains(key)) {
            taken.insert(key);
        } else {
            unkeyed.push_back(widget);
        }
    }
    for (QWidget* widget : unkeyed) {
        if (!MarkFreeKey(widget, taken)) {
            // When no letter is free, the old marker is removed, so the control has no key rather
            // than a duplicate.
            SetTextOf(widget, WithoutAccessKey(TextOf(widget)));
        }
    }

    QWidget* previous = nullptr;
    // Each focusable widget is chained after the previous one in collected reading order.
    for (QWidget* widget : widgets) {
        if (!TakesFocus(widget)) {
            continue;
        }
        if (previous) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}
