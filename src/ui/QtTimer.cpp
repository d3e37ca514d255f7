/*
 * Wraps a QTimer with a one-second starting interval and forwards each timeout to OnTimeout when
 * one is set.
 */
#include "ui/QtTimer.h"

TQtTimer::TQtTimer() {
    Timer.setInterval(1000);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
        if (OnTimeout) {
            OnTimeout();
        }
    });
}

std::unique_ptr<ITimer> CreateQtTimer() {
    return std::make_unique<TQtTimer>();
}
