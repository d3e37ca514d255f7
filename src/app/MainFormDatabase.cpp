// The main window's side of database downloads: the loader thread, its answers, the data cache at
// start-up and the results of the two database dialogs.

#include "app/MainForm.h"

#include "app/ApplicationSettings.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"

#include <filesystem>

// Writes all application settings at once; ReplaceConnections depends on this to persist its
// change.
void TMainForm::SaveSettings() {
    WriteApplicationSettings(ApplicationSettings);
}

void TMainForm::ReconcileDataCache() {
    // Reconcile decides whether to ask; the lambda yields true for every answer except 1.
    Cache->Reconcile(CacheFolder(), SettingsWereRead, [] {
        return UserDialogs().AskWithButtons("Unfinished downloads from the previous session found.\r\n"
                                            "Do you want to resume or cancel them?",
                                            "Lumeroc", TMessageKind::Question, {"Resume", "Cancel"}) != 1;
    });
}

void TMainForm::SendToLoader(const std::string& job) {
    if (!Loader) {
        TAnswerPoster poster;
        // With a UI post function, answers are handled on the UI side; otherwise they wait in
        // Answers for ProcessLoaderAnswers.
        if (PostToUI) {
            poster = [this, post = PostToUI](TDBLoaderMessage answer) {
                post([this, answer = std::move(answer)] { HandleLoaderAnswer(answer); });
            };
        } else {
            poster = [this](TDBLoaderMessage answer) { Answers.Post(std::move(answer)); };
        }
        // Built once on the first job, keeping the poster chosen then, until StopLoader drops it.
        Loader = std::make_unique<TDBLoader>(CacheFolder(), std::move(poster));
    }
    Loader->Queue(job);
}

void TMainForm::StopLoader() {
    if (Loader) {
        // Halted before destruction; the next SendToLoader builds a fresh loader.
        Loader->Stop();
        Loader.reset();
    }
}

bool TMainForm::ProcessLoaderAnswers(std::chrono::milliseconds limit) {
    // At most one answer per call; callers repeat until false to drain the queue.
    const std::optional<TDBLoaderMessage> answer = Answers.Wait(limit);
    if (answer) {
        HandleLoaderAnswer(*answer);
    }
    return answer.has_value();
}

void TMainForm::HandleLoaderAnswer(const TDBLoaderMessage& answer) {
    // Cache first, so the refreshed list shows the state the answer produced.
    Cache->HandleAnswer(answer);
    RefreshDatasetList();
}

void TMainForm::ReplaceConnections(const std::string& arrayText) {
    TSettingsHandle settings(ApplicationSettings);
    settings.Set("Connections", arrayText);
    SaveSettings();
}

void TMainForm::CommitLoadDataset(const std::vector<int>& deleted, const std::vector<std::string>& requests,
                                  const std::vector<int>& selected) {
    TBusyCursor busy;
    // Only a non-empty selection sets the modified flag; deletions or requests alone do not.
    Cache->Commit(deleted, requests, selected);
    if (!selected.empty()) {
        SetModified(true);
    }
    RefreshDatasetList();
}

void TMainForm::LoadDownload(const std::string& file, const std::string& link, const std::string& title) {
    TActivityDataList& datasets = Document.Datasets();
    const int added = datasets.LoadFile(file, link);
    // A negative index means nothing was added, so no title is applied.
    if (added >= 0) {
        datasets.Retitle(added, title, true);
    }
}

void TMainForm::AddWaiting(const std::string& id, const std::string& title) {
    auto dataset = std::make_unique<TActivityData>();
    dataset->SetID(id);
    dataset->SetTitle(title);
    // A placeholder without a link, found again by its ID in DownloadEnded.
    dataset->State = TDatasetState::Loading;
    Document.Datasets().Add(std::move(dataset), "");
}

void TMainForm::DownloadEnded(const std::string& id, const std::string& file, const std::string& link,
                              const std::string& title) {
    TActivityDataList& datasets = Document.Datasets();
    for (int d = 0; d < datasets.Count(); ++d) {
        TActivityData& dataset = datasets[d];
        if (dataset.ID() != id) {
            continue;
        }
        // Only a successful load stops the loop; otherwise this entry becomes Failed and later
        // entries with the same ID are tried, so an empty file marks them all Failed.
        if (!file.empty() && dataset.LoadFromFile(file)) {
            dataset.State = TDatasetState::Loaded;
            dataset.Link = link;
            datasets.Retitle(d, title, true);
            break;
        }
        dataset.State = TDatasetState::Failed;
    }
}
