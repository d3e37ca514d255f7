/*
 * Reads, orders, checks and writes back the named intervals of the day. ReadDayIntervals turns
 * each "Data.Intervals" element into a TDayInterval and turns numeric positions into digit
 * strings, so the other functions only compare strings. DayOrderIndex uses the file-local
 * StartsLater test to find where a new interval goes in the day. DayIntervalsJson writes the list
 * back, and DayIntervalsUsable checks it through ShownIntervalName.
 */
#include "app/editing/DayIntervals.h"

#include "data/Tools.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace {

// R ranks before D, and D before S; any other letter, N included, ranks 3 and so comes last.
// Callers uppercase the letter first.
int LetterRank(char letter) {
    switch (letter) {
    case 'R':
        return 0;
    case 'D':
        return 1;
    case 'S':
        return 2;
    default:
        return 3;
    }
}

// The offset between the letter and the unit letter ("R+18d" → 18), 0 when there is none.
double SunOffset(const std::string& code) {
    // A code needs a letter, at least one number character and a unit, so "R" or "S" alone gives
    // 0.
    if (code.size() < 3) {
        return 0;
    }
    // Drops the event letter and the unit letter ("R+18d" → "+18"); text that does not parse gives
    // 0. The unit is not looked at, so minutes and degrees compare as bare numbers.
    const std::optional<double> offset = ParseNumber(code.substr(1, code.size() - 2), NoBound, NoBound);
    return offset.value_or(0);
}

// Whether the existing interval starts after position. For times of day an equal time also counts
// as later, so a new interval goes before one that starts at the same second.
bool StartsLater(const std::string& existing, const std::string& position, bool timesOfDay) {
    if (timesOfDay) {
        return IsTimeOfDayPosition(existing) && std::stod(existing) >= std::stod(position);
    }
    // Empty strings never count as later.
    if (existing.empty() || position.empty()) {
        return false;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(position[0])));
    const char other = static_cast<char>(std::toupper(static_cast<unsigned char>(existing[0])));
    // Different events: the rank decides, e.g. existing "S" and position "R+6d" gives 2 > 0, so
    // the existing interval is later.
    if (LetterRank(other) != LetterRank(letter)) {
        return LetterRank(other) > LetterRank(letter);
    }
    // Dawns with a larger depression come earlier: for existing "R+6d" and position "R+18d", 6 <
    // 18 is true, so "R+18d" goes first.
    if (letter == 'R') {
        return SunOffset(existing) < SunOffset(position);
    }
    // Dusks with a larger depression come later, the reverse of dawns.
    if (letter == 'S') {
        return SunOffset(existing) > SunOffset(position);
    }
    // D and N with the same letter never count as later, whatever their offsets, so a new one goes
    // after the ones already there.
    return false;
}

} // namespace

// Digits only, 1 to 9 of them: no sign, decimal point or spaces.
bool IsTimeOfDayPosition(const std::string& position) {
    return !position.empty() && position.size() <= 9 &&
           std::all_of(position.begin(), position.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<TDayInterval> ReadDayIntervals(const TSettingsHandle& settings) {
    std::vector<TDayInterval> intervals;
    for (int i = 0; i < settings.CountOf(Keys::Data::Intervals); ++i) {
        const std::string position = ElementPath(Keys::Data::Intervals, i, Keys::Interval::Position);
        // Position stays empty when the stored value is neither a number nor a string.
        TDayInterval interval{
            settings.Get(ElementPath(Keys::Data::Intervals, i, Keys::Interval::Name)).AsString(),
            std::nullopt};
        const int type = settings.TypeOf(position);
        if (type == SettingsNumber) {
            // Rounded to the nearest whole number, e.g. 3600.4 → "3600". A negative number keeps
            // its "-", which IsTimeOfDayPosition rejects.
            interval.Position = std::to_string(std::lround(settings.Get(position).AsDouble()));
        } else if (type == SettingsString) {
            interval.Position = settings.Get(position).AsString();
        }
        intervals.push_back(std::move(interval));
    }
    return intervals;
}

bool StoredAsTimesOfDay(const TSettingsHandle& settings) {
    const std::vector<TDayInterval> intervals = ReadDayIntervals(settings);
    // An empty list, or a first interval without a position, counts as sun positions.
    return !intervals.empty() && intervals.front().Position &&
           IsTimeOfDayPosition(*intervals.front().Position);
}

int DayOrderIndex(const std::vector<TDayInterval>& intervals, const std::string& position, bool timesOfDay) {
    for (int i = 0; i < static_cast<int>(intervals.size()); ++i) {
        // Intervals without a position are skipped. When no interval starts later, the index is
        // the list's size, which means append.
        if (intervals[i].Position && StartsLater(*intervals[i].Position, position, timesOfDay)) {
            return i;
        }
    }
    return static_cast<int>(intervals.size());
}

std::string DayIntervalsJson(const std::vector<TDayInterval>& intervals) {
    std::string json = "[";
    for (const TDayInterval& interval : intervals) {
        TSettingsFragment members;
        members.String(Keys::Interval::Name, interval.Name);
        if (interval.Position) {
            members.String(Keys::Interval::Position, *interval.Position);
        } else {
            members.Null(Keys::Interval::Position);
        }
        // A comma goes before every object except the first; a size above 1 means something
        // already follows "[".
        json += json.size() > 1 ? "," : "";
        json += members.Object();
    }
    return json + "]";
}

std::string ShownIntervalName(const std::vector<TDayInterval>& intervals, int index) {
    const std::string& name = intervals[index].Name;
    // Numbering starts at 1, so an unnamed interval at index 0 shows as "Interval 1". index must
    // be inside the list.
    return name.empty() ? "Interval " + std::to_string(index + 1) : name;
}

bool DayIntervalsUsable(const std::vector<TDayInterval>& intervals) {
    // "24h" is in the set from the start, so an interval shown as "24h" fails like any duplicate
    // name. A typed name "Interval 2" clashes with an unnamed second interval. An empty list is
    // usable.
    std::set<std::string> names{"24h"};
    for (int i = 0; i < static_cast<int>(intervals.size()); ++i) {
        if (!intervals[i].Position || !names.insert(ShownIntervalName(intervals, i)).second) {
            return false;
        }
    }
    return true;
}
