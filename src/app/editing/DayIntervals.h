#pragma once
// The named intervals of the day a time budget is computed for, as the interval editor keeps them: each
// starts at a sun position ("R", "S+6d" …) or at a time of day (seconds after midnight, as digits).

#include "settings/SettingsManager.h"

#include <optional>
#include <string>
#include <vector>

struct TDayInterval {
    std::string Name;
    // Empty while a new interval has no position yet.
    std::optional<std::string> Position;
};

// A time of day is stored as a number or as a string of digits; anything else is a sun position.
bool IsTimeOfDayPosition(const std::string& position);
// The intervals of "Data.Intervals" (empty when there are none); numbers become their digits.
std::vector<TDayInterval> ReadDayIntervals(const TSettingsHandle& settings);
// Whether the stored intervals are times of day: the first position decides.
bool StoredAsTimesOfDay(const TSettingsHandle& settings);
// Where an interval starting at position goes in the order of the day: before the first interval that
// starts later (sun positions: R, D, S, N; dawns with larger offsets first, dusks with smaller ones).
int DayOrderIndex(const std::vector<TDayInterval>& intervals, const std::string& position, bool timesOfDay);
// The list as "Data.Intervals" JSON; a position is a string, null while missing.
std::string DayIntervalsJson(const std::vector<TDayInterval>& intervals);
// The name shown for an interval: its own, or "Interval n".
std::string ShownIntervalName(const std::vector<TDayInterval>& intervals, int index);
// Whether every interval has a position and every shown name is unique and none is "24h", which names
// the whole day in the series' "per" list.
bool DayIntervalsUsable(const std::vector<TDayInterval>& intervals);
