/*
 * Keeps the records of the data cache, one per download, in the settings array DataCache and
 * drives each record's life. QueueDownload gives a record an ID and credentials, marks it
 * "Loading" and passes its text to the `send` callback. HandleAnswer then finds the record by that
 * ID, checks the file and either stores Filename and LoadDate or marks the record "Failed".
 * Reconcile tidies records and cache files when the program starts, and Commit applies a dialog's
 * deletions, retries, new requests and selections in that order. Every change goes through `save`,
 * and `Datasets`, when given, hears of finished downloads and selected datasets.
 */
#include "db/DataCache.h"

#include "data/ActivityData.h"
#include "data/Tools.h"
#include "db/Connections.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

namespace {

const char* const Caption = "Load dataset";

bool FileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw; an empty path or an unreadable one counts as absent.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    // Failures to remove are ignored.
    std::filesystem::remove(path, error);
}

} // namespace

double CurrentDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff moves UTC seconds to local wall-clock time.
    const std::time_t shifted = now + local.tm_gmtoff;
    // The result is a day count with the time as fraction, 86400 s a day, so noon adds 0.5.
    return 25569.0 + static_cast<double>(shifted) / 86400.0;
}

TDataCache::TDataCache(TSettings& settings, std::function<void(const std::string&)> send,
                       std::function<void()> save, ICacheDatasets* datasets)
    : Settings(settings), Send(std::move(send)), Save(std::move(save)), Datasets(datasets) {
    TSettingsHandle handle(Settings);
    // A missing or non-list DataCache is replaced by an empty array, so indices can be used at
    // once.
    if (!handle.IsList(Keys::Application::DataCache)) {
        handle.Set(Keys::Application::DataCache, "[]");
    }
}

std::string TDataCache::Path(int index, const TSettingsKey& member) const {
    return ElementPath(Keys::Application::DataCache, index, member);
}

int TDataCache::Count() const {
    return TSettingsHandle(Settings).CountOf(Keys::Application::DataCache);
}

std::string TDataCache::RecordText(int index) const {
    return TSettingsHandle(Settings).Get(ElementPath(Keys::Application::DataCache, index)).AsString();
}

std::string TDataCache::State(int index) const {
    return StringAt(TSettingsHandle(Settings), Path(index, Keys::CacheRecord::State));
}

// Copies the connection's password text as stored, still encrypted; the first connection with the
// record's name wins, and with none the record gets no Username.
void TDataCache::TakeCredentials(int index) {
    TSettingsHandle handle(Settings);
    const std::string name = StringAt(handle, Path(index, Keys::CacheRecord::Connection));
    const TListKey& connections = Keys::Application::Connections;
    for (int i = 0; i < handle.CountOf(connections); ++i) {
        if (StringAt(handle, ElementPath(connections, i, Keys::Connection::Name)) == name) {
            handle.Set(Path(index, Keys::CacheRecord::Username),
                       QuoteJSON(StringAt(handle, ElementPath(connections, i, Keys::Connection::Username))));
            handle.Set(Path(index, Keys::CacheRecord::Password),
                       QuoteJSON(StringAt(handle, ElementPath(connections, i, Keys::Connection::Password))));
            return;
        }
    }
}

bool TDataCache::QueueDownload(int index) {
    TSettingsHandle handle(Settings);
    // The ID is given once and kept, so HandleAnswer can match the answer; RandomID(8) draws it.
    if (StringAt(handle, Path(index, Keys::CacheRecord::ID)).empty()) {
        handle.Set(Path(index, Keys::CacheRecord::ID), QuoteJSON(RandomID(8)));
    }
    // Credentials are copied only once; a record that already has a Username keeps it even if the
    // connection changed.
    if (!handle.Exists(Path(index, Keys::CacheRecord::Username))) {
        TakeCredentials(index);
    }
    // A record whose connection was deleted ends here with neither username nor host and is marked
    // "Failed" instead of being sent.
    if (StringAt(handle, Path(index, Keys::CacheRecord::Host)).empty() ||
        StringAt(handle, Path(index, Keys::CacheRecord::Username)).empty()) {
        handle.Set(Path(index, Keys::CacheRecord::State), "\"Failed\"");
        Save();
        const std::string animal = StringAt(handle, Path(index, Keys::CacheRecord::AnimalName));
        UserDialogs().ShowMessage("\"" + animal +
                                      "\" can not be downloaded again: its connection no longer exists.",
                                  Caption, TMessageKind::Error);
        return false;
    }
    handle.Set(Path(index, Keys::CacheRecord::State), "\"Loading\"");
    // The "Loading" state is saved before the record goes out.
    Save();
    Send(RecordText(index));
    return true;
}

int TDataCache::AddRequest(const std::string& recordText) {
    TSettings request;
    // Text that does not parse is not added and gives -1.
    if (!request.LoadFromText(recordText)) {
        return -1;
    }
    TSettingsHandle handle(Settings);
    handle.Enter(Keys::Application::DataCache);
    // Stores the parsed request's own text rather than the given text.
    handle.AddToList(request.ToText());
    const int index = Count() - 1;
    // The index is returned even when QueueDownload marked the record "Failed".
    QueueDownload(index);
    return index;
}

void TDataCache::MarkForRetry(int index) {
    TSettingsHandle handle(Settings);
    // Without a Filename the record is downloaded again when SendRetries reaches it.
    handle.Delete(Path(index, Keys::CacheRecord::Filename));
    handle.Set(Path(index, Keys::CacheRecord::State), "\"Retry\"");
    Save();
}

void TDataCache::SendRetries() {
    for (int i = 0; i < Count(); ++i) {
        if (State(i) == "Retry") {
            QueueDownload(i);
        }
    }
}

bool TDataCache::Delete(int index) {
    TSettingsHandle handle(Settings);
    const std::string file = StringAt(handle, Path(index, Keys::CacheRecord::Filename));
    // A record whose file is gone can still be removed while it has a state (loading, failed or
    // retry); a finished record without its file is refused and kept.
    if (FileExists(file)) {
        RemoveFile(file);
    } else if (State(index).empty()) {
        UserDialogs().ShowMessage("Local cache file not found.", Caption, TMessageKind::Error);
        return false;
    }
    RemoveRecord(index);
    Save();
    return true;
}

void TDataCache::RemoveRecord(int index) {
    TSettingsHandle handle(Settings);
    handle.Enter(Keys::Application::DataCache);
    handle.DeleteAt(index);
}

bool TDataCache::HandleAnswer(const TDBLoaderMessage& answer) {
    if (answer.ID.empty()) {
        return false;
    }
    // A download counts only when not reported failed, its file exists and it loads as activity
    // data.
    bool success = !answer.Failed && FileExists(answer.Text);
    if (success) {
        TActivityData check;
        success = check.LoadFromFile(answer.Text);
    }
    // A file that came back but does not load is removed; a failed answer's text is not treated as
    // a file.
    if (!success && !answer.Failed) {
        RemoveFile(answer.Text);
    }
    bool matched = false;
    TSettingsHandle handle(Settings);
    // No break: every record with the ID is updated and reported.
    for (int i = 0; i < Count(); ++i) {
        if (StringAt(handle, Path(i, Keys::CacheRecord::ID)) != answer.ID) {
            continue;
        }
        matched = true;
        if (success) {
            // Clearing ID and State marks the record as finished, and the copied credentials are
            // no longer needed.
            for (const TTextKey& key : {Keys::CacheRecord::ID, Keys::CacheRecord::State,
                                        Keys::CacheRecord::Username, Keys::CacheRecord::Password}) {
                handle.Delete(Path(i, key));
            }
            handle.Set(Path(i, Keys::CacheRecord::Filename), QuoteJSON(answer.Text));
            handle.Set(Path(i, Keys::CacheRecord::LoadDate), FormatGeneralNumber(CurrentDateTime(), '.'));
        } else {
            handle.Set(Path(i, Keys::CacheRecord::State), "\"Failed\"");
        }
        if (Datasets) {
            Datasets->DownloadEnded(answer.ID, success ? answer.Text : std::string(), RecordText(i),
                                    StringAt(handle, Path(i, Keys::CacheRecord::AnimalName)));
        }
    }
    if (matched) {
        Save();
    } else if (success) {
        RemoveFile(answer.Text);
    }
    return matched;
}

void TDataCache::Reconcile(const std::string& cacheFolder, bool settingsWereRead,
                           const std::function<bool()>& askResume) {
    TSettingsHandle handle(Settings);
    std::set<std::string> named;
    bool asked = false;
    bool resume = true;
    bool changed = false;
    // Runs from the end because RemoveRecord shifts the indices of later records.
    for (int i = Count() - 1; i >= 0; --i) {
        const std::string file = StringAt(handle, Path(i, Keys::CacheRecord::Filename));
        // A stored file that vanished turns the record into a failed download with no ID, so it
        // falls into the state branch below.
        if (handle.Exists(Path(i, Keys::CacheRecord::Filename))) {
            if (FileExists(file)) {
                named.insert(std::filesystem::path(file).filename().string());
            } else {
                handle.Delete(Path(i, Keys::CacheRecord::Filename));
                handle.Set(Path(i, Keys::CacheRecord::State), "\"Failed\"");
                handle.Delete(Path(i, Keys::CacheRecord::ID));
                changed = true;
            }
        }
        if (handle.Exists(Path(i, Keys::CacheRecord::State))) {
            // The question is asked at most once, and its answer applies to every record still in
            // progress or failed.
            if (!asked) {
                resume = askResume();
                asked = true;
            }
            if (resume) {
                QueueDownload(i);
            } else {
                RemoveRecord(i);
            }
            changed = true;
        } else if (!handle.Exists(Path(i, Keys::CacheRecord::Filename))) {
            RemoveRecord(i);
            changed = true;
        }
    }
    if (changed) {
        Save();
    }
    // Without read settings the record list is empty, and every .adf file would look orphaned.
    if (!settingsWereRead) {
        return;
    }
    std::error_code error;
    // With an unreadable folder the iterator is empty and nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder, error)) {
        const std::filesystem::path& path = entry.path();
        // Only files named by a record whose file still exists count as known; any other .adf in
        // the folder is removed.
        const bool orphan = path.extension() == ".adf" && !named.contains(path.filename().string());
        // A file a writer left behind when the program ended mid-write.
        const bool leftover = path.extension() == ".tmp";
        if (entry.is_regular_file(error) && (orphan || leftover)) {
            RemoveFile(path.string());
        }
    }
}

void TDataCache::AddDataset(int index) {
    TSettingsHandle handle(Settings);
    const std::string title = StringAt(handle, Path(index, Keys::CacheRecord::AnimalName));
    const std::string file = StringAt(handle, Path(index, Keys::CacheRecord::Filename));
    if (!Datasets) {
        return;
    }
    // A finished download is loaded from its file; one still under way is announced by its ID so
    // its answer can fill it in.
    if (handle.Exists(Path(index, Keys::CacheRecord::Filename))) {
        Datasets->LoadDownload(file, RecordText(index), title);
    } else {
        Datasets->AddWaiting(StringAt(handle, Path(index, Keys::CacheRecord::ID)), title);
    }
}

bool TDataCache::Commit(const std::vector<int>& deleted, const std::vector<std::string>& requests,
                        const std::vector<int>& selected) {
    std::vector<int> order = deleted;
    // Deleting from the highest index down keeps the indices still to be deleted valid.
    std::sort(order.rbegin(), order.rend());
    for (int index : order) {
        // Stops at the first refused deletion, leaving later deletions, retries, requests and
        // selections undone.
        if (!Delete(index)) {
            return false;
        }
    }
    SendRetries();
    for (const std::string& request : requests) {
        AddRequest(request);
    }
    // Selected indices refer to the array after the deletions and the new requests, and those
    // outside it are skipped.
    for (int index : selected) {
        if (index >= 0 && index < Count()) {
            AddDataset(index);
        }
    }
    return true;
}
