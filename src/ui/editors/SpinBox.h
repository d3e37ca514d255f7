#pragma once
// The spin box of the settings frames and editors.

#include <QSpinBox>

// Keyboard tracking is off: typing alone changes nothing. Enter commits the typed value (a text outside
// the limits is put back to the last value), Escape puts the last value back, leaving the field keeps a
// valid value without committing it, and the arrows step within the limits.
class TSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TSpinBox(int minimum, int maximum, int value, QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void Committed(int value);
    void Stepped(int value);
    // The mouse button was released after the arrows changed the value.
    void Released(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int ValueAtPress = 0;
};
