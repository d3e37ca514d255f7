#pragma once
// What one entry of the dataset list box shows: the title in bold, then the date and mode texts of a
// loaded dataset or a one-word state. Tops are pixels from the entry's top edge; the Qt delegate draws them.

#include <string>
#include <vector>

class TActivityData;
class TActivityDataList;

constexpr int DatasetListEntryHeight = 55;
constexpr int DatasetListTextLeft = 2;

struct TDatasetListLine {
    int Top = 0;
    std::string Text;
    bool Bold = false;
};

// With the list the dataset is in, a title that another dataset has too is told apart by its folder.
std::vector<TDatasetListLine> DatasetListLines(const TActivityData& dataset,
                                               const TActivityDataList* datasets = nullptr);

// The dataset's title, followed by the folder of its file in brackets when another dataset of the list
// has the same title.
std::string DatasetListTitle(const TActivityDataList& datasets, const TActivityData& dataset);
