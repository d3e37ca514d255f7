#pragma once
// The download thread: takes download jobs (data-cache records as JSON text) one after another, reads the
// rows from the job's database, writes them as an ADF file into the data cache and answers with the
// file's path or an error. Answers are handed to the poster, which passes them to the UI thread's event
// loop; the thread never touches the program's state.

#include "db/PgConnection.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct pg_cancel;

struct TDBLoaderMessage {
    std::string Text; // the cache file's full path, or the error
    std::string ID;   // the job's "ID"
    bool Failed = false;
};

using TAnswerPoster = std::function<void(TDBLoaderMessage)>;

// Answers for a caller without a window: the loader posts into it, the caller takes them in its own loop.
class TAnswerQueue {
public:
    void Post(TDBLoaderMessage answer);
    // The next answer, or nothing when none arrived within `limit`.
    std::optional<TDBLoaderMessage> Wait(std::chrono::milliseconds limit);

private:
    std::mutex Lock;
    std::condition_variable Arrived;
    std::deque<TDBLoaderMessage> Answers;
};

// One job, run on the calling thread: what the loader does for each job it takes. `connection` is
// opened for the job and closed afterwards.
TDBLoaderMessage RunDownloadJob(const std::string& jobText, const std::string& cacheFolder,
                                TPgConnection& connection,
                                const std::function<void(std::shared_ptr<pg_cancel>)>& running);

class TDBLoader {
public:
    // The queue exists before the thread starts, so a job queued at once is never lost.
    TDBLoader(std::string cacheFolder, TAnswerPoster poster);
    // Stops without waiting for the job in progress beyond a short limit.
    ~TDBLoader();
    TDBLoader(const TDBLoader&) = delete;
    TDBLoader& operator=(const TDBLoader&) = delete;

    // Returns at once; the answer comes through the poster, in queueing order.
    void Queue(std::string jobText);
    // Tells the thread to stop, cancels its running statement and waits up to `limit` for it. A thread
    // still busy then (a connect that has not timed out) is left to end by itself: it posts nothing more.
    void Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

private:
    // Shared with the thread, so that a thread left running never touches a destroyed loader.
    struct TShared {
        std::mutex Lock;
        std::condition_variable Changed;
        std::deque<std::string> Jobs;
        bool Stopping = false;
        bool Finished = false;
        std::shared_ptr<pg_cancel> Running;
    };
    static void Run(std::shared_ptr<TShared> shared, std::string cacheFolder, TAnswerPoster poster);

    std::shared_ptr<TShared> Shared;
    std::thread Thread;
};
