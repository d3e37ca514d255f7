/*
 * Runs download jobs and carries their answers back. RunDownloadJob parses a job's JSON text,
 * checks its integer members and the activity mode, decrypts the password, connects, reads every
 * row into a TCacheImage and writes the image to a new owner-only file in the cache folder. It
 * answers with that path, or an error text, tagged with the job's ID. TDBLoader keeps the jobs,
 * the stop flag and the running statement's cancel handle in one TShared guarded by its mutex.
 * Queue appends jobs, the thread in Run takes them in order, and Stop cancels and waits for
 * Finished.
 */
#include "db/ThrDBLoader.h"

#include "data/Tools.h"
#include "db/CacheFile.h"
#include "db/Connections.h"
#include "db/Crypto.h"
#include "platform/SafeFile.h"
#include "settings/SettingsManager.h"

#include <pthread.h>

#include <cmath>
#include <filesystem>
#include <optional>

namespace {

// Put before the text of every exception from connecting, querying or converting a field, except a
// row the cache file cannot store.
const char* const DatabaseProblem = "Error: Database connection problem.\r\n";

// A job member that must be an integer within bounds; anything else refuses the job.
std::optional<long long> IntegerMember(const TSettingsHandle& job, const TNumberKey& key, long long low,
                                       long long high) {
    // The value is checked as a double, so 5432 passes as a port while 5432.5, 0 or 70000 refuses
    // the job.
    const TVariant value = job.Get(key);
    if (!value.IsNumeric()) {
        return std::nullopt;
    }
    const double number = value.AsDouble();
    if (number != std::floor(number) || number < static_cast<double>(low) ||
        number > static_cast<double>(high)) {
        return std::nullopt;
    }
    return static_cast<long long>(number);
}

struct TDownloadJob {
    TConnectionParameters Parameters;
    TDownloadRequest Request;
};

// The last day the date pickers offer, 2100-01-01.
constexpr long long LastDayNumber = 73051;

std::optional<TDownloadJob> ReadJob(const TSettingsHandle& job) {
    // Every numeric member is checked before any text is read, so a job missing any one of them is
    // refused as a whole.
    const auto port = IntegerMember(job, Keys::CacheRecord::Port, 1, 65535);
    const auto animal = IntegerMember(job, Keys::CacheRecord::Animal, 0, INT32_MAX);
    const auto code = IntegerMember(job, Keys::CacheRecord::Code, 0, 10);
    const auto interval = IntegerMember(job, Keys::CacheRecord::dt, 1, 65535);
    const auto collar = IntegerMember(job, Keys::CacheRecord::Collar, INT32_MIN, INT32_MAX);
    const auto start = IntegerMember(job, Keys::CacheRecord::StartDate, 0, LastDayNumber + 1);
    const auto end = IntegerMember(job, Keys::CacheRecord::EndDate, 0, LastDayNumber + 1);
    if (!port || !animal || !code || !interval || !collar || !start || !end) {
        return std::nullopt;
    }
    TDownloadJob result;
    // Host, database and user name are taken as texts without checks; the password is decrypted
    // later, in RunDownloadJob.
    result.Parameters.Host = job.Text(Keys::CacheRecord::Host);
    result.Parameters.Port = static_cast<int>(*port);
    result.Parameters.Database = job.Text(Keys::CacheRecord::Database);
    result.Parameters.Username = job.Text(Keys::CacheRecord::Username);
    // Aggregate initialisation fills TDownloadRequest's members in declaration order, so this
    // order must follow them.
    result.Request = {static_cast<int>(*animal),   static_cast<int>(*code),
                      static_cast<int>(*interval), static_cast<std::int32_t>(*collar),
                      static_cast<int>(*start),    static_cast<int>(*end)};
    return result;
}

std::string DownloadStatement(const TDownloadRequest& request) {
    // Only validated integers and the texts DayNumberText makes from them are spliced in, and both
    // date bounds are inclusive. RunDownloadJob reads columns 0 to 2 by position, so the column
    // order must stay.
    return "SELECT acquisition_time, activity_1, activity_2, temperature FROM user_view_activity_animals "
           "WHERE id_animal = " +
           std::to_string(request.Animal) + " AND activity_mode_code = " + std::to_string(request.Code) +
           " AND activity_mode_dt = " + std::to_string(request.Interval) + " AND acquisition_time >= '" +
           DayNumberText(request.StartDate) + "'" + " AND acquisition_time <= '" +
           DayNumberText(request.EndDate) + "'";
}

long IntegerField(const TPgResult& rows, int row, int column) {
    // A NULL activity becomes 0; text that is not a number makes std::stol throw, and
    // RunDownloadJob reports that as a database problem.
    return rows.IsNull(row, column) ? 0 : std::stol(rows.Text(row, column));
}

// The folder and its parents, the last one readable by its owner alone.
bool CreatePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Afterwards the folder must exist as a directory, whether it was made now or before.
    if (error || !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    // Only the last folder is set to owner read, write and search (0700); parents made here keep
    // the process's default mode.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return !error;
}

std::string NewCacheFileName(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path path;
    // Names are drawn until one is found that no file in the folder has.
    do {
        path = folder / (RandomID(8, 2) + ".adf");
    } while (std::filesystem::exists(path, error));
    return path.string();
}

TDBLoaderMessage Failure(std::string text, std::string id) {
    return {std::move(text), std::move(id), true};
}

} // namespace

TDBLoaderMessage RunDownloadJob(const std::string& jobText, const std::string& cacheFolder,
                                TPgConnection& connection,
                                const std::function<void(std::shared_ptr<pg_cancel>)>& running) {
    TSettingsHandle job;
    try {
        job.LoadFromText(jobText);
    } catch (const TSettingsError&) {
        // Text that is not valid JSON yields no ID, so this answer can match no record.
        return Failure("Error: Invalid download request.", "");
    }
    const std::string id = job.Text(Keys::CacheRecord::ID);
    std::optional<TDownloadJob> download = ReadJob(job);
    if (!download) {
        return Failure("Error: Invalid download request.", id);
    }
    // The mode is checked before the password is decrypted or any connection is made.
    if (const auto reason = CheckCacheMode(download->Request.Code, download->Request.Interval)) {
        return Failure("Error: " + *reason, id);
    }
    try {
        download->Parameters.Password = DecryptPassword(job.Text(Keys::CacheRecord::Password), PassPhrase);
    } catch (const TCryptoError& error) {
        return Failure(std::string("Error: ") + error.what(), id);
    }

    // Rows are collected in memory first; the file is written only after the whole query has
    // succeeded.
    TCacheImage image(download->Request);
    try {
        connection.Connect(download->Parameters);
        // The cancel handle is published once connected, so Stop can interrupt the query; it is
        // withdrawn before every Disconnect.
        running(connection.CancelHandle());
        const TPgResult rows = connection.Query(DownloadStatement(download->Request));
        for (int row = 0; row < rows.RowCount(); ++row) {
            image.AddRow(rows.Text(row, 0), IntegerField(rows, row, 1), IntegerField(rows, row, 2));
        }
    } catch (const std::exception& error) {
        running(nullptr);
        connection.Disconnect();
        // A row the cache file cannot hold came from a database that answered well.
        const bool unstorable = dynamic_cast<const TCacheFileError*>(&error) != nullptr;
        return Failure((unstorable ? "Error: " : DatabaseProblem) + std::string(error.what()), id);
    }
    running(nullptr);
    // The session is closed after each job, whether it succeeded or failed, so every job connects
    // anew with its own parameters.
    connection.Disconnect();

    const std::filesystem::path folder = cacheFolder;
    if (!CreatePrivateFolder(folder)) {
        return Failure("Error: Failed to create cache directory", id);
    }
    const std::string path = NewCacheFileName(folder);
    const std::vector<std::uint8_t>& bytes = image.Bytes();
    // ReplaceFileContents writes through a temporary file and a rename, so no half-written file
    // appears under this name.
    if (!ReplaceFileContents(path, std::string(bytes.begin(), bytes.end()), TFileAccess::OwnerOnly)) {
        return Failure("Error: Failed to save downloaded data to file", id);
    }
    // On success Text holds the new file's full path and Failed stays false.
    return {path, id, false};
}

void TAnswerQueue::Post(TDBLoaderMessage answer) {
    {
        std::lock_guard lock(Lock);
        Answers.push_back(std::move(answer));
    }
    // The notification comes after the lock is released, so the woken waiter need not block on it.
    Arrived.notify_all();
}

std::optional<TDBLoaderMessage> TAnswerQueue::Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(Lock);
    // The predicate also catches answers posted before Wait began and spurious wakeups; answers
    // come out in the order they were posted.
    if (!Arrived.wait_for(lock, limit, [this] { return !Answers.empty(); })) {
        return std::nullopt;
    }
    TDBLoaderMessage answer = std::move(Answers.front());
    Answers.pop_front();
    return answer;
}

TDBLoader::TDBLoader(std::string cacheFolder, TAnswerPoster poster) : Shared(std::make_shared<TShared>()) {
    // The thread holds its own reference to Shared, which keeps that state alive if the loader is
    // destroyed while the thread still runs.
    Thread = std::thread(Run, Shared, std::move(cacheFolder), std::move(poster));
}

TDBLoader::~TDBLoader() {
    Stop();
}

void TDBLoader::Queue(std::string jobText) {
    {
        std::lock_guard lock(Shared->Lock);
        Shared->Jobs.push_back(std::move(jobText));
    }
    Shared->Changed.notify_all();
}

void TDBLoader::Stop(std::chrono::milliseconds limit) {
    // After a join or a detach the thread is no longer joinable, so the destructor's call after an
    // explicit Stop does nothing.
    if (!Thread.joinable()) {
        return;
    }
    std::unique_lock lock(Shared->Lock);
    Shared->Stopping = true;
    // Queued jobs are dropped; their records keep their state.
    Shared->Jobs.clear();
    if (Shared->Running) {
        // Running is set and cleared under this same lock, so the thread cannot change the handle
        // while it is being cancelled.
        CancelQuery(Shared->Running.get());
    }
    Shared->Changed.notify_all();
    // Run sets Finished and notifies under the same lock, so the wait ends as soon as the thread
    // leaves its loop.
    const bool finished = Shared->Changed.wait_for(lock, limit, [this] { return Shared->Finished; });
    lock.unlock();
    if (finished) {
        Thread.join();
    } else {
        // A detached thread still holds Shared, its cache folder and the poster, and it sees
        // Stopping, so it posts nothing more.
        Thread.detach();
    }
}

void TDBLoader::Run(std::shared_ptr<TShared> shared, std::string cacheFolder, TAnswerPoster poster) {
    pthread_setname_np(pthread_self(), "DatabaseLoader");
    TPgConnection connection;
    std::unique_lock lock(shared->Lock);
    while (true) {
        // The lock is held only while waiting and taking a job; it is released during the job, so
        // Queue and Stop never wait for a download.
        shared->Changed.wait(lock, [&] { return shared->Stopping || !shared->Jobs.empty(); });
        // Stopping is checked before the queue, so no job starts after Stop.
        if (shared->Stopping) {
            break;
        }
        const std::string job = std::move(shared->Jobs.front());
        shared->Jobs.pop_front();
        lock.unlock();
        TDBLoaderMessage answer =
            RunDownloadJob(job, cacheFolder, connection, [&](std::shared_ptr<pg_cancel> handle) {
                std::lock_guard runningLock(shared->Lock);
                shared->Running = std::move(handle);
            });
        lock.lock();
        // An abandoned job answers nothing: its record keeps its state for the next start.
        if (shared->Stopping) {
            if (!answer.Failed) {
                // A file written for an abandoned job would be named by no record, so it is
                // removed.
                std::error_code error;
                std::filesystem::remove(answer.Text, error);
            }
            break;
        }
        // The poster runs with Shared->Lock held, so it must hand the answer on rather than call
        // Queue or Stop from this thread.
        poster(std::move(answer));
    }
    // Finished is set under the lock before the notification, for the wait in Stop.
    shared->Finished = true;
    shared->Changed.notify_all();
}
