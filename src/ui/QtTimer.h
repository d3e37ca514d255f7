#pragma once
// The user-interface timers of the program on QTimer, so that a chart's partly drawn preview completes
// by itself. main() installs the factory.

#include "platform/Timer.h"

#include <QTimer>

class TQtTimer : public ITimer {
public:
    TQtTimer();
    void SetInterval(int milliseconds) override { Timer.setInterval(milliseconds); }
    int Interval() const override { return Timer.interval(); }
    void Start() override { Timer.start(); }
    void Stop() override { Timer.stop(); }
    bool IsActive() const override { return Timer.isActive(); }

private:
    QTimer Timer;
};

std::unique_ptr<ITimer> CreateQtTimer();
