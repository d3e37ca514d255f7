#pragma once
// The texts the overlay editors read and write ("Overlay.SunLinesData", "Overlay.DayGridData",
// "Overlay.HourGridData"), without widgets. Texts come from files as well, so what does not parse is
// dropped when an editor reads it rather than carried into its list.

#include <optional>
#include <string>
#include <vector>

// Sun lines: one sun position code per line, ";"-separated.
inline constexpr double MaxMinutesOffset = 1440;
inline constexpr double MaxDegreesOffset = 90;

struct TSunPresetEntry {
    const char* Label;
    const char* Code;
};
// "Astronomical dawn" "R+18d" … "Midnight" "N", in the order of the presets list.
extern const TSunPresetEntry SunPresets[10];
// The event words in the order of the event list, with their letters "R", "D", "S", "N".
extern const char* const SunEventWords[4];
extern const char SunEventLetters[4];

// The offset typed by the user, read with "." or ","; nothing unless it is a finite number.
std::optional<double> ParseSunOffset(const std::string& text);
// The event letter alone when |offset| is at most 0.01, otherwise the letter, "+" for a positive offset,
// the offset written with "." and "m" or "d"; nothing when the offset lies beyond 1440 minutes or
// 90 degrees (the drawing would walk the rows without end).
std::optional<std::string> SunCode(char event, double offset, bool degrees);
// A code the editors accept: "R", "D", "S" or "N", optionally a signed offset within the bounds and "m"
// or "d".
bool IsValidSunCode(const std::string& code);
// The preset's label, or "Sunset - 30m" for "S-30m".
std::string SunCodeLabel(const std::string& code);
// The valid codes of a stored text, in order.
std::vector<std::string> ParseSunLines(const std::string& text);
// The items joined with ";".
std::string JoinCodes(const std::vector<std::string>& codes);

// What "Edit…" shows for a code: the event's index in SunEventWords, the offset text without "+" and
// whether the unit is degrees.
struct TSunCodeParts {
    int Event = 0;
    std::string Offset = "0";
    bool Degrees = false;
};
TSunCodeParts SplitSunCode(const std::string& code);

// Day grid: "D" each day, "M" the first of each month, or day numbers (days since 1899-12-30).
enum class TDayGridMode { EachDay, FirstOfMonth, Custom };
struct TDayGridData {
    TDayGridMode Mode = TDayGridMode::EachDay;
    std::vector<int> Days;
};
TDayGridData ParseDayGrid(const std::string& text);
std::string DayGridText(const TDayGridData& data);

// Hour grid: "R" and a step of 1 to 72 hours, or times of day in seconds after midnight.
inline constexpr int MinHourStep = 1;
inline constexpr int MaxHourStep = 72;
struct THourGridData {
    bool Regular = true;
    int Step = 3;
    std::vector<int> Seconds;
};
THourGridData ParseHourGrid(const std::string& text);
std::string HourGridText(const THourGridData& data);

// Puts value before the first position not below it, keeping the list ascending.
void InsertAscending(std::vector<int>& positions, int value);
