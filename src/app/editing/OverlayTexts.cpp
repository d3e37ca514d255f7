/*
 * Parses and writes the three overlay texts: sun line codes, the day grid and the hour grid. All
 * three parsers split on ";" through Items and drop items that do not parse. SunCode and
 * IsValidSunCode share WithinBound, so a code that is built and a code that is accepted agree on
 * the allowed range. SplitSunCode and SunCodeLabel take a valid code apart for the editor's
 * display.
 */
#include "app/editing/OverlayTexts.h"

#include "data/Tools.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <cmath>

// SunCodeLabel matches codes against this table exactly, so only these spellings get a preset
// label.
const TSunPresetEntry SunPresets[10] = {{"Astronomical dawn", "R+18d"},
                                        {"Nautical dawn", "R+12d"},
                                        {"Civil dawn", "R+6d"},
                                        {"Sunrise", "R"},
                                        {"Midday", "D"},
                                        {"Sunset", "S"},
                                        {"Civil dusk", "S+6d"},
                                        {"Nautical dusk", "S+12d"},
                                        {"Astronomical dusk", "S+18d"},
                                        {"Midnight", "N"}};
// SunEventWords and SunEventLetters are parallel arrays: index i of one belongs to index i of the
// other. EventIndex relies on that pairing.
const char* const SunEventWords[4] = {"Sunrise", "Midday", "Sunset", "Midnight"};
const char SunEventLetters[4] = {'R', 'D', 'S', 'N'};

namespace {

// Case-sensitive, so 'r' gives -1, as does any letter not in the table.
int EventIndex(char letter) {
    const auto* found = std::find(std::begin(SunEventLetters), std::end(SunEventLetters), letter);
    return found == std::end(SunEventLetters) ? -1 : static_cast<int>(found - std::begin(SunEventLetters));
}

// NaN and infinities fail. The bound applies to the absolute value, so negative offsets have the
// same limit as positive ones.
bool WithinBound(double offset, bool degrees) {
    return std::isfinite(offset) && std::abs(offset) <= (degrees ? MaxDegreesOffset : MaxMinutesOffset);
}

// Every ";" starts a new item, including a trailing one. "a;;b" gives "a", "", "b"; "a;" gives
// "a", ""; and empty text gives one empty item, because start may equal the size.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::optional<int> WholeNumber(const std::string& text, double min, double max) {
    if (!IsNumber(text, true, min, max)) {
        return std::nullopt;
    }
    // The cast cuts off any fractional part the float reading returns.
    return static_cast<int>(StrToFloatTolerant(text));
}

std::string JoinNumbers(const std::vector<int>& numbers) {
    std::vector<std::string> items;
    for (const int number : numbers) {
        items.push_back(std::to_string(number));
    }
    // No separator at the ends; an empty list gives "".
    return JoinCodes(items);
}

} // namespace

std::optional<double> ParseSunOffset(const std::string& text) {
    if (!IsNumber(text, false)) {
        return std::nullopt;
    }
    const double value = StrToFloatTolerant(text);
    // IsNumber alone does not rule out overflow to infinity, so the finite check follows it.
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<std::string> SunCode(char event, double offset, bool degrees) {
    if (!WithinBound(offset, degrees)) {
        return std::nullopt;
    }
    std::string code(1, event);
    // Offsets of magnitude 0.01 or less write the letter alone ('S', 0.005 → "S"). A positive
    // offset gets an explicit "+", e.g. ('R', 18, degrees) → "R+18d"; a negative one gets its sign
    // from the number formatting.
    if (std::abs(static_cast<float>(offset)) > 0.01f) {
        if (offset > 0) {
            code += '+';
        }
        code += FormatGeneralNumber(offset, '.');
        code += degrees ? 'd' : 'm';
    }
    return code;
}

bool IsValidSunCode(const std::string& code) {
    // The first character must be an event letter; it is case-sensitive.
    if (code.empty() || EventIndex(code[0]) < 0) {
        return false;
    }
    if (code.size() == 1) {
        return true;
    }
    const char unit = code.back();
    if (unit != 'm' && unit != 'd') {
        return false;
    }
    // An optional "+" is skipped, while a "-" stays in the number text. When nothing lies between
    // the sign and the unit ("Rd", "R+d"), the code is rejected.
    const std::size_t first = code[1] == '+' ? 2 : 1;
    if (first >= code.size() - 1) {
        return false;
    }
    const std::optional<double> offset = ParseSunOffset(code.substr(first, code.size() - 1 - first));
    // The bound follows the unit: "R+100d" fails (beyond 90), while "R+100m" passes.
    return offset && WithinBound(*offset, unit == 'd');
}

std::string SunCodeLabel(const std::string& code) {
    // A preset matches first: "R+18d" gives "Astronomical dawn", but "R18d" gives "Sunrise + 18d".
    for (const TSunPresetEntry& preset : SunPresets) {
        if (code == preset.Code) {
            return preset.Label;
        }
    }
    const int event = code.empty() ? -1 : EventIndex(code[0]);
    // An unknown letter falls back to the first word.
    const std::string word = SunEventWords[event < 0 ? 0 : event];
    if (code.size() < 2) {
        return word;
    }
    // "R30m" has no sign of its own: it reads as "+".
    const bool hasSign = code[1] == '+' || code[1] == '-';
    // "S-30m" splits into "Sunset", "-" and "30m", giving "Sunset - 30m".
    return word + " " + (hasSign ? code.substr(1, 1) : "+") + " " + code.substr(hasSign ? 2 : 1);
}

std::vector<std::string> ParseSunLines(const std::string& text) {
    std::vector<std::string> codes;
    for (const std::string& item : Items(text)) {
        if (IsValidSunCode(item)) {
            codes.push_back(item);
        }
    }
    return codes;
}

std::string JoinCodes(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) {
        if (!text.empty()) {
            text += ';';
        }
        text += code;
    }
    return text;
}

TSunCodeParts SplitSunCode(const std::string& code) {
    TSunCodeParts parts;
    // An empty code or an unknown letter gives event 0. A one-letter code keeps the default offset
    // "0" and minutes.
    parts.Event = std::max(code.empty() ? 0 : EventIndex(code[0]), 0);
    if (code.size() < 2) {
        return parts;
    }
    // Any last character other than 'm' counts as degrees.
    parts.Degrees = code.back() != 'm';
    const std::size_t first = code[1] == '+' ? 2 : 1;
    // "S-30m" gives "-30", because only a "+" is skipped. A code with no digits, such as "R+d",
    // gives "0".
    parts.Offset = first < code.size() - 1 ? code.substr(first, code.size() - 1 - first) : "0";
    return parts;
}

TDayGridData ParseDayGrid(const std::string& text) {
    TDayGridData data;
    // Empty text and "D" both mean each day.
    if (text.empty() || text == "D") {
        return data;
    }
    if (text == "M") {
        data.Mode = TDayGridMode::FirstOfMonth;
        return data;
    }
    data.Mode = TDayGridMode::Custom;
    for (const std::string& item : Items(text)) {
        // Items that are no whole number in range are dropped. A custom text without any valid
        // item still gives Custom mode with no days.
        if (const std::optional<int> day = WholeNumber(item, 0, 2958465)) {
            data.Days.push_back(*day);
        }
    }
    return data;
}

std::string DayGridText(const TDayGridData& data) {
    switch (data.Mode) {
    case TDayGridMode::EachDay:
        return "D";
    case TDayGridMode::FirstOfMonth:
        return "M";
    default:
        // Custom mode with no days writes "", which ParseDayGrid reads back as each day.
        return JoinNumbers(data.Days);
    }
}

THourGridData ParseHourGrid(const std::string& text) {
    THourGridData data;
    if (text.empty()) {
        return data;
    }
    if (text[0] == 'R') {
        // A text starting with "R" is always regular. A step that is missing, out of range or
        // unparseable keeps the default 3, e.g. "R100" → 3, "R6" → 6.
        data.Step = WholeNumber(text.substr(1), MinHourStep, MaxHourStep).value_or(data.Step);
        return data;
    }
    data.Regular = false;
    for (const std::string& item : Items(text)) {
        // Seconds from 0 to 86399 are kept in stored order; they are not sorted and duplicates
        // stay.
        if (const std::optional<int> seconds = WholeNumber(item, 0, 86399)) {
            data.Seconds.push_back(*seconds);
        }
    }
    return data;
}

std::string HourGridText(const THourGridData& data) {
    if (!data.Regular) {
        // An irregular grid with no seconds writes "", which reads back as regular with step 3.
        return JoinNumbers(data.Seconds);
    }
    std::string text = "R";
    // Clamped, so the text always holds a step from 1 to 72 even when Step was set outside that
    // range.
    text += std::to_string(std::clamp(data.Step, MinHourStep, MaxHourStep));
    return text;
}

// Expects positions already ascending. The value goes before any equal entries: inserting 3600
// into [0, 3600, 7200] gives [0, 3600, 3600, 7200].
void InsertAscending(std::vector<int>& positions, int value) {
    positions.insert(std::find_if(positions.begin(), positions.end(), [value](int p) { return p >= value; }),
                     value);
}
