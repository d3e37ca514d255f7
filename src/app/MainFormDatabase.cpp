// The main window's side of database downloads: the loader thread, its answers, the data cache at
// start-up and the results of the two database dialogs.

#include "app/MainForm.h"

#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"

#include <filesystem>

std::string TMainForm::CacheFolder() {
    return (std::filesystem::path(AppDataFolder()) / "cache").string();
}

bool TMainForm::WriteApplicationSettings(const TSettings& settings) {
    // The folder holds passwords whose key is in the program: nobody else may enter it.
    const std::filesystem::path folder = AppDataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return WriteSettingsFile(SettingsFilePath(), settings, TFileAccess::OwnerOnly);
}

void TMainForm::ReconcileDataCache() {
    Cache->Reconcile(CacheFolder(), SettingsWereRead, [] {
        return UserDialogs().AskWithButtons("Unfinished downloads from the previous session found.\r\n"
                                            "Do you want to resume or cancel them?",
                                            "Lumeroc", TMessageKind::Question, {"Resume", "Cancel"}) != 1;
    });
}

void TMainForm::SendToLoader(const std::string& job) {
    if (!Loader) {
        TAnswerPoster poster;
        if (PostToUI) {
            poster = [this, post = PostToUI](TDBLoaderMessage answer) {
                post([this, answer = std::move(answer)] { HandleLoaderAnswer(answer); });
            };
        } else {
            poster = [this](TDBLoaderMessage answer) { Answers.Post(std::move(answer)); };
        }
        Loader = std::make_unique<TDBLoader>(CacheFolder(), std::move(poster));
    }
    Loader->Queue(job);
}

void TMainForm::StopLoader() {
    if (Loader) {
        Loader->Stop();
        Loader.reset();
    }
}

bool TMainForm::ProcessLoaderAnswers(std::chrono::milliseconds limit) {
    const std::optional<TDBLoaderMessage> answer = Answers.Wait(limit);
    if (answer) {
        HandleLoaderAnswer(*answer);
    }
    return answer.has_value();
}

void TMainForm::HandleLoaderAnswer(const TDBLoaderMessage& answer) {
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
    Cache->Commit(deleted, requests, selected);
    if (!selected.empty()) {
        SetModified(true);
    }
    RefreshDatasetList();
}
