#pragma once
// The data cache: the records of "DataCache" in the application settings and their ADF files in the cache
// folder. Records move from a request through "Loading" (job sent) to loaded, or to "Failed" and, by the
// user's "Retry", back; the UI thread alone changes them, and every change is saved at once.

#include "db/ThrDBLoader.h"
#include "settings/SettingsManager.h"

#include <functional>
#include <string>
#include <vector>

// The main window's side of the cache: it loads the cache's files into its workspace.
class ICacheDatasets {
public:
    virtual ~ICacheDatasets() = default;
    // Loads a downloaded file as a dataset with the record's link, titled "title (n)"; a rejected file is
    // reported.
    virtual void LoadDownload(const std::string& file, const std::string& link, const std::string& title) = 0;
    // An empty dataset waits for the download of the job `id`.
    virtual void AddWaiting(const std::string& id, const std::string& title) = 0;
    // The download of the job `id` ended: the datasets waiting for it load `file` with the record's link,
    // titled "title (n)", or fail when `file` is empty or rejected.
    virtual void DownloadEnded(const std::string& id, const std::string& file, const std::string& link,
                               const std::string& title) = 0;
};

class TDataCache {
public:
    // `send` hands a job's text to the loader; `save` writes the settings file after each change;
    // `datasets` (if any) receives the cache's datasets.
    TDataCache(TSettings& settings, std::function<void(const std::string&)> send, std::function<void()> save,
               ICacheDatasets* datasets = nullptr);

    int Count() const;
    std::string RecordText(int index) const;
    std::string State(int index) const;

    // Sends the record's job and marks it "Loading". A record without an ID gets a fresh one; one without
    // credentials takes them from its stored connection. Without host, user or connection it becomes
    // "Failed", the user is told, and false is returned.
    bool QueueDownload(int index);
    // Appends a new request (a record text without "ID" and "State") and sends it; its index, or -1
    // when the text is no JSON object.
    int AddRequest(const std::string& recordText);
    // "Retry" on a failed record: the job goes out at the next commit.
    void MarkForRetry(int index);
    // Sends every record waiting in "Retry".
    void SendRetries();
    // Removes the record and its file. A loaded record whose file is missing stops with "Local cache
    // file not found." and returns false.
    bool Delete(int index);

    // The loader's answer: the records with its (non-empty) ID become loaded once their file has been read
    // successfully, otherwise "Failed"; waiting datasets with that ID are filled or marked failed. False
    // when no record matched.
    bool HandleAnswer(const TDBLoaderMessage& answer);

    // Start-up: loaded records whose file vanished become "Failed"; the records with a state are offered
    // once through `askResume` (false: remove them) and sent; records with neither state nor file go.
    // Files in the cache folder that no record names are deleted, but only when `settingsWereRead`
    // (settings lost to damage or a crash must not cost the downloaded files).
    void Reconcile(const std::string& cacheFolder, bool settingsWereRead,
                   const std::function<bool()>& askResume);

    // Adds the record's dataset to the workspace: loaded from its file (a rejected file is reported), or
    // an empty one waiting for the download (matched by ID).
    void AddDataset(int index);

    // The load dialog confirmed: deletions (stored indices), then retries, then the new requests, then the
    // selected entries (indices after those steps) become datasets. Stops at a deletion that fails.
    bool Commit(const std::vector<int>& deleted, const std::vector<std::string>& requests,
                const std::vector<int>& selected);

private:
    std::string Path(int index, const TSettingsKey& member) const;
    void RemoveRecord(int index);
    // The user name and password of the stored connection the record names, when it still exists.
    void TakeCredentials(int index);

    TSettings& Settings;
    std::function<void(const std::string&)> Send;
    std::function<void()> Save;
    ICacheDatasets* Datasets;
};

// The current local date and time as a day number with fraction.
double CurrentDateTime();
