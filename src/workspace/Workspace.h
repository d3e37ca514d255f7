#pragma once
// The document: the datasets, the charts drawing them, the datasets' identities, the modified flag and the
// file name, and the workspace file (".lmr"). Saving and opening come in two parts each, so that the slow
// byte work (hashing, compressing, decompressing, decoding) can run on a worker thread while the document
// is changed on the user-interface thread only.

#include "data/ActivityData.h"
#include "platform/BackgroundWork.h"
#include "workspace/ChartList.h"
#include "workspace/WorkspaceIndex.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A workspace file read, checked and decoded, ready to become the document.
struct TWorkspaceContent {
    // In file order, their links set; a dataset whose image was rejected keeps its record.
    std::vector<std::unique_ptr<TActivityData>> Datasets;
    std::vector<std::string> Links;
    // The reader's message for each rejected image, shown when the content is taken.
    std::vector<std::string> RejectedImages;
    std::vector<TWorkspaceChartRecord> Charts;
};

class TWorkspace {
public:
    TWorkspace() = default;
    // Charts go before the datasets they are linked to.
    ~TWorkspace();
    TWorkspace(const TWorkspace&) = delete;
    TWorkspace& operator=(const TWorkspace&) = delete;

    TActivityDataList& Datasets() { return DatasetItems; }
    const TActivityDataList& Datasets() const { return DatasetItems; }
    TChartList& Charts() { return ChartItems; }
    const TChartList& Charts() const { return ChartItems; }

    bool IsModified() const { return Modified; }
    void SetModified(bool modified) { Modified = modified; }
    const std::string& FileName() const { return File; }
    void SetFileName(const std::string& path) { File = path; }

    // Makes the chart look its datasets up in this workspace; done before it is given settings.
    void Adopt(TActivityChart& chart) { chart.Datasets = &DatasetItems; }
    // Frees the charts, then the datasets; the file name and the modified flag stay.
    void Clear();

    // The records a save writes: every loaded dataset (the user may leave out one that no chart uses),
    // the kept record of each dataset whose image was rejected, and every chart. Returns "" or the message
    // for the user, such as for a text that does not fit its record.
    std::string SaveRecords(TWorkspaceIndexWriter& records) const;
    // Writes the records to the file through a temporary file beside it; any thread. Returns "" or the
    // message for the user; a cancelled write returns "" and leaves the old file as it was.
    static std::string WriteFile(const TWorkspaceIndexWriter& records, const std::string& path,
                                 TWorkProgress& progress);
    // Both parts in place: true when the file was written, which then is the workspace's file.
    bool Save(const std::string& path);

    // Reads and checks the whole file and decodes its datasets; any thread. Returns "" or the message for
    // the user.
    static std::string ReadFile(const std::string& path, TWorkspaceContent& content, TWorkProgress& progress);
    // The content becomes the document: the old charts and datasets go, the stored datasets come in, each
    // chart is made, given to prepare (to attach its picture) and given its settings. A chart whose
    // settings cannot be applied stays, drawing nothing and saved back unchanged, and the user is warned;
    // one whose settings hold a number outside its key's range is counted as refused as well.
    void Replace(TWorkspaceContent content, const std::function<void(TActivityChart&)>& prepare);
    // The charts of the last Replace whose settings were refused.
    int RefusedChartCount() const { return RefusedCharts; }
    // Both parts in place: false (after telling the user why) when the file cannot become the workspace.
    bool Open(const std::string& path, const std::function<void(TActivityChart&)>& prepare);

private:
    // Charts name their dataset by ID: a stored dataset whose ID an earlier one has (a damaged or doctored
    // file) gets a new one, and the user is told which dataset those charts show.
    void KeepIdentityUnique(TActivityData& dataset);
    // Throws TWorkspaceTextTooLong.
    void AddRecords(TWorkspaceIndexWriter& writer) const;

    TActivityDataList DatasetItems;
    TChartList ChartItems;
    bool Modified = false;
    std::string File;
    int RefusedCharts = 0;
};
