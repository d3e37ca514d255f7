#pragma once
// The charts of the workspace in display order; the chart tree and the chart panels follow this order.

#include "charts/ChrActivity.h"

#include <memory>
#include <string>
#include <vector>

class TChartList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    TActivityChart& operator[](int index) const { return *Items.at(static_cast<std::size_t>(index)); }
    // -1 when the chart is not in the list.
    int IndexOf(const TActivityChart* chart) const;

    void Append(std::unique_ptr<TActivityChart> chart);
    // Frees the chart at `index`.
    void Delete(int index);
    // Moves the chart at `from` in front of the chart at `to` (`to` = Count() moves it to the end);
    // false when nothing moved.
    bool MoveChart(int from, int to);

    // The tree text of the chart at `index`: its title, or "[Chart n]" with n counting the untitled
    // charts from 1 in list order.
    std::string DisplayTitle(int index) const;

private:
    std::vector<std::unique_ptr<TActivityChart>> Items;
};
