#pragma once
// Long work away from the user-interface thread. The Qt program runs a job on a worker thread and keeps
// the window alive meanwhile (it repaints, shows the progress and offers a cancel); tests and lumeroc-cli
// run the job in place. A job works on its own data only: what it makes is handed back to the caller,
// which changes the document on the user-interface thread.

#include <atomic>
#include <functional>
#include <string>

struct TWorkProgress {
    // Per mille done, written by the job.
    std::atomic<int> Permille{0};
    // Set by the user; the job stops at its next chance and its result is thrown away.
    std::atomic<bool> Cancelled{false};
};

using TBackgroundJob = std::function<void(TWorkProgress&)>;

class IBackgroundWork {
public:
    virtual ~IBackgroundWork() = default;
    // Runs the job and returns when it has ended. `cancellable`: the user may stop it, losing nothing.
    virtual void Run(const std::string& caption, bool cancellable, const TBackgroundJob& job) = 0;
};

class TInPlaceWork : public IBackgroundWork {
public:
    void Run(const std::string&, bool, const TBackgroundJob& job) override {
        TWorkProgress progress;
        job(progress);
    }
};
