#pragma once
// The data series of a series chart's settings dialog in list order, as their editors show them. Each
// series editor writes its entry here, the legend section its typed descriptions; the overview and the
// legend observe the list and show its rows, and the overview writes the stored "Data.Series" from it.

#include "app/editing/SeriesEntry.h"
#include "data/Tools.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TSeriesList {
public:
    // Hears of every change: the index of the entry that changed, or AllRows when series were added,
    // removed or moved (which changes the automatic colours and numbers too).
    using TObserver = std::function<void(int index)>;
    static constexpr int AllRows = -1;

    int Count() const { return static_cast<int>(Rows.size()); }
    const TSeriesEntry& operator[](int index) const { return Rows.at(index).Entry; }
    // Whether the editor has a channel chosen; the entry itself always names one.
    bool ChannelChosen(int index) const { return Rows.at(index).ChannelChosen; }
    // The automatic colour of the series' place, or the one chosen for it.
    TColor EffectiveColor(int index) const;

    void Add(const TSeriesEntry& entry, bool channelChosen);
    // The typed description stays with its series: the editor does not own it.
    void Update(int index, const TSeriesEntry& entry, bool channelChosen);
    // An empty text brings the automatic description back.
    void SetCustomDescription(int index, const std::string& text);
    // False (and nothing changes) for an index outside the list.
    bool Remove(int index);
    // Swaps two series; false (and nothing changes) for an index outside the list.
    bool Swap(int first, int second);

    // Returns a handle for Forget.
    int Observe(TObserver observer);
    void Forget(int handle);

private:
    struct TRow {
        TSeriesEntry Entry;
        bool ChannelChosen = false;
    };
    bool Contains(int index) const { return index >= 0 && index < Count(); }
    void Notify(int index) const;

    std::vector<TRow> Rows;
    std::vector<std::pair<int, TObserver>> Observers;
    int NextHandle = 0;
};
