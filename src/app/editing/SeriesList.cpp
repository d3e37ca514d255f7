/*
 * Keeps the series of the dialog as an ordered vector of rows, each an entry plus whether its
 * editor has a channel chosen, and reports every change to registered observers. Each mutator
 * checks the index first, returns without notifying when the value would not change, and then
 * calls Notify with the changed index, or with AllRows when adding, removing or swapping changes
 * the places of rows. Observers are kept with integer handles from a counter, so Forget removes
 * just that registration.
 */
#include "app/editing/SeriesList.h"

#include <algorithm>

TColor TSeriesList::EffectiveColor(int index) const {
    const int chosen = Rows.at(index).Entry.Color;
    // A negative Color means none was chosen, and the colour then comes from the row's place.
    // Moving a row therefore changes it, which is why Add, Remove and Swap notify AllRows.
    return chosen < 0 ? SeriesColor(index, SeriesHueOffset, 0.5, 1) : static_cast<TColor>(chosen);
}

void TSeriesList::Add(const TSeriesEntry& entry, bool channelChosen) {
    Rows.push_back({entry, channelChosen});
    Notify(AllRows);
}

void TSeriesList::Update(int index, const TSeriesEntry& entry, bool channelChosen) {
    if (!Contains(index)) {
        return;
    }
    TRow updated{entry, channelChosen};
    // The existing description is copied in before comparing. Without this, an update from the
    // editor would wipe it, and an update that differs only there would count as a change.
    updated.Entry.CustomDescription = Rows[index].Entry.CustomDescription;
    if (updated.Entry == Rows[index].Entry && updated.ChannelChosen == Rows[index].ChannelChosen) {
        return;
    }
    Rows[index] = std::move(updated);
    Notify(index);
}

void TSeriesList::SetCustomDescription(int index, const std::string& text) {
    if (!Contains(index) || Rows[index].Entry.CustomDescription == text) {
        return;
    }
    Rows[index].Entry.CustomDescription = text;
    Notify(index);
}

bool TSeriesList::Remove(int index) {
    if (!Contains(index)) {
        return false;
    }
    Rows.erase(Rows.begin() + index);
    Notify(AllRows);
    return true;
}

bool TSeriesList::Swap(int first, int second) {
    if (!Contains(first) || !Contains(second)) {
        return false;
    }
    std::swap(Rows[first], Rows[second]);
    Notify(AllRows);
    return true;
}

int TSeriesList::Observe(TObserver observer) {
    Observers.emplace_back(NextHandle, std::move(observer));
    // Handles only grow and are never reused; the post-increment returns the current one.
    return NextHandle++;
}

void TSeriesList::Forget(int handle) {
    // An unknown or already forgotten handle removes nothing.
    std::erase_if(Observers, [handle](const auto& observer) { return observer.first == handle; });
}

void TSeriesList::Notify(int index) const {
    for (const auto& [handle, observer] : Observers) {
        observer(index);
    }
}
