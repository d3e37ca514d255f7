/*
 * Owns the charts through a vector of unique pointers, so list position is display position.
 * MoveChart reorders by erasing and reinserting, and DisplayTitle numbers an untitled chart by
 * counting the untitled charts up to it.
 */
#include "workspace/ChartList.h"

int TChartList::IndexOf(const TActivityChart* chart) const {
    for (int i = 0; i < Count(); ++i) {
        if (Items[static_cast<std::size_t>(i)].get() == chart) {
            return i;
        }
    }
    return -1;
}

void TChartList::Append(std::unique_ptr<TActivityChart> chart) {
    Items.push_back(std::move(chart));
}

void TChartList::Delete(int index) {
    Items.erase(Items.begin() + index);
}

bool TChartList::MoveChart(int from, int to) {
    if (Count() < 2 || from < 0 || from >= Count() || to < 0 || to > Count()) {
        return false;
    }
    // Erasing `from` first shifts the later slots down one, so `to` drops by one. With four
    // charts, moving 1 to 3 ends in slot 2, just before the old slot 3, while `to` of 1 or 2
    // returns false.
    if (to >= from) {
        --to;
        if (from >= to) {
            return false;
        }
    }
    std::unique_ptr<TActivityChart> moved = std::move(Items[static_cast<std::size_t>(from)]);
    Items.erase(Items.begin() + from);
    Items.insert(Items.begin() + to, std::move(moved));
    return true;
}

std::string TChartList::DisplayTitle(int index) const {
    if (!(*this)[index].Title.empty()) {
        return (*this)[index].Title;
    }
    int untitled = 0;
    for (int i = 0; i <= index; ++i) {
        untitled += (*this)[i].Title.empty() ? 1 : 0;
    }
    return "[Chart " + std::to_string(untitled) + "]";
}
