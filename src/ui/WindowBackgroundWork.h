#pragma once
// Long work of the main window on a worker thread. While a job runs, the window's event loop goes on (it
// repaints, timers fire, the charts can be looked at and scrolled), the status bar shows the job, its
// progress and a Cancel button, and the window's commands are disabled, so that nothing else starts
// and the window does not close under the job.

#include "platform/BackgroundWork.h"

#include <QObject>

class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QWidget;

class TWindowBackgroundWork : public QObject, public IBackgroundWork {
    Q_OBJECT
public:
    explicit TWindowBackgroundWork(QMainWindow& window);

    void Run(const std::string& caption, bool cancellable, const TBackgroundJob& job) override;
    bool IsRunning() const { return Running; }

private:
    QMainWindow& Window;
    QWidget* Indicator = nullptr;
    QLabel* Caption = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* Cancel = nullptr;
    TWorkProgress* Progress = nullptr;
    bool Running = false;
};
