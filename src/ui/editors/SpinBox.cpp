/*
 * Extends QSpinBox with three signals. Committed fires when Enter accepts the typed text. Stepped
 * fires when an arrow or key step actually changes the value. Released fires when a mouse press on
 * the arrows ends with a value different from the one it began with. Escape and a rejected Enter
 * put the shown text back to the current value.
 */
#include "ui/editors/SpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

TSpinBox::TSpinBox(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    setValue(value);
    // With keyboard tracking off, valueChanged does not fire for each typed character, only once
    // the text is interpreted.
    setKeyboardTracking(false);
    setAccelerated(false);
}

void TSpinBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A text that is no value within the limits goes back to the last value.
        int position = 0;
        QString text = lineEdit()->text();
        if (validate(text, position) == QValidator::Acceptable) {
            interpretText();
            emit Committed(value());
        } else {
            lineEdit()->setText(textFromValue(value()));
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        lineEdit()->setText(textFromValue(value()));
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

// A step at a limit leaves the value unchanged and sends no signal.
void TSpinBox::stepBy(int steps) {
    const int before = value();
    QSpinBox::stepBy(steps);
    if (value() != before) {
        emit Stepped(value());
    }
}

void TSpinBox::mousePressEvent(QMouseEvent* event) {
    // Released compares against this value, so a click that does not change the value sends
    // nothing.
    ValueAtPress = value();
    QSpinBox::mousePressEvent(event);
}

void TSpinBox::mouseReleaseEvent(QMouseEvent* event) {
    QSpinBox::mouseReleaseEvent(event);
    if (value() != ValueAtPress) {
        emit Released(value());
    }
}
