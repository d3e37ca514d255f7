/*
 * Runs a job on a worker thread while the main window's own event loop keeps turning, and shows
 * the job in a status-bar indicator that the constructor builds once. Run disables every QAction
 * of the window and points Progress at a local TWorkProgress. The Cancel button writes to that
 * progress object and a 40 ms timer reads it. Run then spins a nested QEventLoop until the worker
 * sets its done flag. Afterwards it hides the indicator, gives each action back its earlier state
 * and rethrows whatever the job threw.
 */
#include "ui/WindowBackgroundWork.h"

#include <QAction>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <exception>
#include <thread>
#include <vector>

namespace {

// How often the window looks at the job: often enough for a smooth bar, rarely enough to cost nothing.
constexpr int PollMilliseconds = 40;

} // namespace

// Parenting to the window makes the window delete this object; the indicator starts hidden and
// only Run shows it.
TWindowBackgroundWork::TWindowBackgroundWork(QMainWindow& window) : QObject(&window), Window(window) {
    Indicator = new QWidget(&window);
    auto* layout = new QHBoxLayout(Indicator);
    layout->setContentsMargins(0, 0, 0, 0);
    Caption = new QLabel(Indicator);
    Bar = new QProgressBar(Indicator);
    Bar->setObjectName(QStringLiteral("WorkProgress"));
    // The range matches the job's Permille, 0 to 1000, which the poll timer copies into the bar
    // unchanged.
    Bar->setRange(0, 1000);
    Bar->setTextVisible(false);
    Bar->setMaximumWidth(200);
    Cancel = new QPushButton(QStringLiteral("Cancel"), Indicator);
    Cancel->setObjectName(QStringLiteral("CancelWork"));
    layout->addWidget(Caption);
    layout->addWidget(Bar);
    layout->addWidget(Cancel);
    window.statusBar()->addPermanentWidget(Indicator);
    Indicator->hide();
    // Cancelling only sets the flag, which the job has to check itself. Progress is null outside
    // Run, so a click then does nothing, and the button is disabled once the request is taken.
    connect(Cancel, &QPushButton::clicked, this, [this] {
        if (Progress) {
            Progress->Cancelled = true;
            Cancel->setEnabled(false);
        }
    });
}

void TWindowBackgroundWork::Run(const std::string& caption, bool cancellable, const TBackgroundJob& job) {
    // Commands stay off while the job runs; each gets back the state it had.
    std::vector<std::pair<QAction*, bool>> actions;
    for (QAction* action : Window.findChildren<QAction*>()) {
        actions.emplace_back(action, action->isEnabled());
        action->setEnabled(false);
    }
    TWorkProgress progress;
    Progress = &progress;
    Running = true;
    Caption->setText(QString::fromStdString(caption));
    Bar->setValue(0);
    Cancel->setVisible(cancellable);
    // Enabled again because an earlier cancel left it disabled.
    Cancel->setEnabled(true);
    Indicator->show();

    std::atomic<bool> done{false};
    std::exception_ptr failure;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(PollMilliseconds);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        Bar->setValue(progress.Permille);
        if (done) {
            loop.quit();
        }
    });
    {
        // The worker writes failure before it sets done, and this thread is joined when the block
        // ends, so failure is read below only after the worker has finished.
        std::jthread worker([&] {
            try {
                job(progress);
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
        });
        poll.start();
        loop.exec();
    }

    Indicator->hide();
    Running = false;
    Progress = nullptr;
    // Restored before a failure is rethrown, so the commands come back whether or not the job
    // threw.
    for (const auto& [action, enabled] : actions) {
        action->setEnabled(enabled);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
