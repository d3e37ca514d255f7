#include "app/DatasetListEntry.h"

#include "data/ActivityData.h"
#include "settings/SettingsNode.h"

#include <filesystem>

namespace {

// The file a link names: {"ADF":{…,"Filename":…}} or the like. Links of older workspaces may hold the path
// unescaped (not JSON when it has backslashes); their file name is the text between the quotes.
std::string LinkedFileName(const std::string& link) {
    if (const auto node = ParseSettingsText(link);
        node && node->Kind == SettingsObject && !node->Children.empty()) {
        const TSettingsNode* file = node->Children.front().Value->Member("Filename");
        return file != nullptr && file->Kind == SettingsString ? file->Text : std::string();
    }
    const std::string key = "\"Filename\":\"";
    const std::string end = "\"}}";
    const std::size_t start = link.find(key);
    if (start == std::string::npos || link.size() < start + key.size() + end.size() ||
        link.compare(link.size() - end.size(), end.size(), end) != 0) {
        return {};
    }
    const std::size_t from = start + key.size();
    return link.substr(from, link.size() - end.size() - from);
}

// The folder of the file a loaded file's link names; empty for other links.
std::filesystem::path LinkedFolder(const TActivityData& dataset) {
    return std::filesystem::path(LinkedFileName(dataset.Link)).parent_path();
}

} // namespace

std::string DatasetListTitle(const TActivityDataList& datasets, const TActivityData& dataset) {
    const std::filesystem::path folder = LinkedFolder(dataset);
    bool sameTitle = false;
    bool sameFolderName = false;
    for (int i = 0; i < datasets.Count(); ++i) {
        const TActivityData& other = datasets[i];
        if (&other != &dataset && other.Title() == dataset.Title()) {
            sameTitle = true;
            sameFolderName |= LinkedFolder(other).filename() == folder.filename();
        }
    }
    if (!sameTitle || folder.empty()) {
        return dataset.Title();
    }
    // The folder's name is enough unless the other file's folder is named alike.
    return dataset.Title() + " (" + (sameFolderName ? folder.string() : folder.filename().string()) + ")";
}

std::vector<TDatasetListLine> DatasetListLines(const TActivityData& dataset,
                                               const TActivityDataList* datasets) {
    std::vector<TDatasetListLine> lines{
        {3, datasets ? DatasetListTitle(*datasets, dataset) : dataset.Title(), true}};
    switch (dataset.State) {
    case TDatasetState::Loaded:
        lines.push_back({18, dataset.DateText(), false});
        lines.push_back({33, dataset.ModeText(), false});
        break;
    case TDatasetState::Loading:
        lines.push_back({25, "Loading\u2026", false});
        break;
    case TDatasetState::Failed:
        lines.push_back({25, "Failed", false});
        break;
    default:
        lines.push_back({25, "?", false});
        break;
    }
    return lines;
}
