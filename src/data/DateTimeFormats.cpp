/*
 * Converts between day-count doubles and calendar parts, and renders those doubles as text through
 * two pattern languages. The whole part of a value counts days from 1899-12-30 and the fraction is
 * the time of day. DecodeDateTime rounds a value to whole milliseconds once and derives the date,
 * clock and weekday from that single count; EncodeDate and EncodeTime build values back from
 * parts. FormatLocaleDateTime reads locale-style letters and quoted literals, and FormatShortDate
 * and FormatLongTime pass it the formats from FormatSettings. FormatPattern reads a separate
 * letter set that adds total hours and the raw value with fixed decimals.
 */
#include "data/DateTimeFormats.h"

#include "data/Tools.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as months 13 and 14 of the previous year, so a leap day falls at
    // the end of the counted year. Trace for 1970-01-01: year 1969, era 4, yearOfEra 369,
    // dayOfYear 306, dayOfEra 135080; 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    // Floor division, so negative years fall into the previous 400-year era of 146097 days.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Day of a year that starts in March. (153 * m + 2) / 5 gives the days before month index m: 0
    // for March, 31 for April, 61 for May.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil. Adding 719468 moves day 0 to 0000-03-01, so every era starts on 1
// March.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Subtracting dayOfEra / 1460, adding / 36524 and subtracting / 146096 removes the leap days
    // before dividing by 365, so the last day of a leap year stays in that year.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Month indexes 0 to 9 are March to December, and 10 and 11 are January and February.
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the next calendar year, which undoes the shift made in
    // DaysFromCivil.
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t EpochOffsetDays = -25569;

// Indexed by Month - 1.
const char* const ShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Indexed by DayOfWeek, where 0 is Sunday.
const char* const ShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Zero-pads to at least width characters and never cuts a longer number. For example 7 with width
// 2 gives "07", but 2024 stays "2024", so callers reduce a two-digit year with % 100 themselves.
std::string Digits(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Looks for an "AP" pair in any letter case outside single-quoted text; each apostrophe switches
// quoting on or off. The answer decides whether 'h' prints 12-hour clock values.
bool FormatHasAmPm(const std::string& format) {
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\'') {
            quoted = !quoted;
        } else if (!quoted && (format[i] == 'A' || format[i] == 'a') && i + 1 < format.size() &&
                   (format[i + 1] == 'P' || format[i + 1] == 'p')) {
            return true;
        }
    }
    return false;
}

} // namespace

TDateTimeParts DecodeDateTime(double value) {
    TDateTimeParts parts;
    // NaN and infinities give the parts as they are default-constructed.
    if (!std::isfinite(value)) {
        return parts;
    }
    // Rounding once, before the split, lets a value a fraction of a millisecond before midnight
    // carry into the next day instead of showing a clock second of 60.
    const double totalMilliseconds = std::round(value * SecondsPerDay * 1000.0);
    // Floor rather than truncation keeps the remainder non-negative before the epoch: -0.25 gives
    // days -1 and 18:00 on 1899-12-29.
    std::int64_t days =
        CheckedInteger<std::int64_t>(std::floor(totalMilliseconds / (SecondsPerDay * 1000.0)));
    std::int64_t milliseconds = CheckedInteger<std::int64_t>(totalMilliseconds) - days * 86400000;
    CivilFromDays(days + EpochOffsetDays, parts.Year, parts.Month, parts.Day);
    parts.Hour = static_cast<int>(milliseconds / 3600000);
    parts.Minute = static_cast<int>(milliseconds / 60000 % 60);
    parts.Second = static_cast<int>(milliseconds / 1000 % 60);
    parts.Millisecond = static_cast<int>(milliseconds % 1000);
    // days + EpochOffsetDays counts from 1970-01-01, a Thursday (4). Adding 11 rather than 4 lifts
    // a negative remainder from % above zero, so day 0 gives 11 % 7 = 4 and day -1 gives (-1 + 11)
    // % 7 = 3.
    parts.DayOfWeek = static_cast<int>(((days + EpochOffsetDays) % 7 + 11) % 7);
    return parts;
}

// Whole days since 1899-12-30, with no check of the parts. For example EncodeDate(1899, 12, 31) is
// 1 and EncodeDate(1970, 1, 1) is 25569.
double EncodeDate(int year, int month, int day) {
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               EpochOffsetDays);
}

// Fraction of a day, for example 12:00 gives 0.5. Parts out of range are not wrapped, so 25 hours
// gives more than 1.
double EncodeTime(int hour, int minute, int second, int millisecond) {
    return ((hour * 3600.0 + minute * 60.0 + second) * 1000.0 + millisecond) / (SecondsPerDay * 1000.0);
}

// Before the epoch the date part is negative and the time part adds to it: -1 + 0.75 = -0.25,
// which DecodeDateTime reads back as 18:00 on 1899-12-29.
double EncodeDateTime(const TDateTimeParts& parts) {
    return EncodeDate(parts.Year, parts.Month, parts.Day) +
           EncodeTime(parts.Hour, parts.Minute, parts.Second, parts.Millisecond);
}

// Returns 0 for a month outside 1 to 12, so IsValidDate then refuses every day. The Gregorian rule
// makes 1900 a common year and 2000 a leap year.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

// Walks the format in runs of one repeated letter. Each case may take fewer letters than the run,
// and the rest of the run then starts a new run.
std::string FormatLocaleDateTime(const std::string& format, double value) {
    const TDateTimeParts parts = DecodeDateTime(value);
    const bool twelveHour = FormatHasAmPm(format);
    const int hour12 = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
    std::string result;
    std::size_t i = 0;
    while (i < format.size()) {
        const char letter = format[i];
        // Text up to the next apostrophe is copied literally. Two adjacent apostrophes give one
        // apostrophe, and an unclosed quote copies the rest of the format.
        if (letter == '\'') {
            const std::size_t end = format.find('\'', i + 1);
            if (end == i + 1) {
                result += '\'';
            } else {
                result += format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            }
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == letter) {
            ++run;
        }
        switch (letter) {
        case 'd':
            // Only four letters are taken, so "ddddd" gives the long weekday name followed by the
            // day number.
            run = std::min<std::size_t>(run, 4);
            result += run == 1   ? std::to_string(parts.Day)
                      : run == 2 ? Digits(parts.Day, 2)
                      : run == 3 ? ShortDays[parts.DayOfWeek]
                                 : LongDays[parts.DayOfWeek];
            break;
        case 'M':
            run = std::min<std::size_t>(run, 4);
            result += run == 1   ? std::to_string(parts.Month)
                      : run == 2 ? Digits(parts.Month, 2)
                      : run == 3 ? ShortMonths[parts.Month - 1]
                                 : LongMonths[parts.Month - 1];
            break;
        // A single 'y' is literal text. Two or three letters give the year % 100 with two digits,
        // so "yyy" gives "24y" for 2024; four or more letters give four digits.
        case 'y':
            if (run >= 4) {
                run = 4;
                result += Digits(parts.Year, 4);
            } else if (run >= 2) {
                run = 2;
                result += Digits(parts.Year % 100, 2);
            } else {
                result += 'y';
            }
            break;
        case 'H':
        case 'h': {
            run = std::min<std::size_t>(run, 2);
            // 'h' uses the 12-hour value only when the format has an AM/PM marker; hour12 maps 0
            // to 12 and 13 to 1. 'H' always gives 0 to 23.
            const int hour = letter == 'h' && twelveHour ? hour12 : parts.Hour;
            result += run == 1 ? std::to_string(hour) : Digits(hour, 2);
            break;
        }
        case 'm':
            run = std::min<std::size_t>(run, 2);
            result += run == 1 ? std::to_string(parts.Minute) : Digits(parts.Minute, 2);
            break;
        case 's':
            run = std::min<std::size_t>(run, 2);
            result += run == 1 ? std::to_string(parts.Second) : Digits(parts.Second, 2);
            break;
        case 'z':
            // Fewer than three letters are taken one at a time, and each prints the unpadded
            // milliseconds.
            run = run >= 3 ? 3 : 1;
            result += run == 3 ? Digits(parts.Millisecond, 3) : std::to_string(parts.Millisecond);
            break;
        case 'A':
        case 'a':
            // 'A' or 'a' becomes a marker only when a 'P' or 'p' follows. The case of the first
            // letter picks "AM"/"PM" or "am"/"pm", and the pair is consumed.
            if (i + 1 < format.size() && (format[i + 1] == 'P' || format[i + 1] == 'p')) {
                run = 2;
                const bool pm = parts.Hour >= 12;
                result += letter == 'A' ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
            } else {
                result += format.substr(i, run);
            }
            break;
        default:
            result += format.substr(i, run);
            break;
        }
        i += run;
    }
    return result;
}

std::string FormatShortDate(double value) {
    return FormatLocaleDateTime(FormatSettings().ShortDateFormat, value);
}

std::string FormatLongTime(double value) {
    return FormatLocaleDateTime(FormatSettings().LongTimeFormat, value);
}

namespace {

// value with exactly `decimals` decimals and "." whatever the C locale says; never "-0".
std::string FixedDecimals(double value, int decimals) {
    char buffer[400];
    // Decimals are clamped to 0..30. The buffer has room for the integer digits of the largest
    // double plus 30 decimals.
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 30), value);
    std::string text = buffer;
    // The C library can print a comma under some locales, so the first mark found is made a '.'.
    const std::size_t separator = text.find_first_of(".,");
    if (separator != std::string::npos) {
        text[separator] = '.';
    }
    // A negative value that rounds to zero, such as -0.001 with 2 decimals, prints as "0.00".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

} // namespace

// Unlike FormatLocaleDateTime, each run is consumed whole. A run of exactly two pads numbers to
// two digits, and any other length prints them unpadded.
std::string FormatPattern(const std::string& pattern, int minDecimals, double value) {
    const TDateTimeParts parts = DecodeDateTime(value);
    // Total hours from the same millisecond rounding as the other parts, so that they always agree.
    const double totalMilliseconds = std::isfinite(value) ? std::round(value * SecondsPerDay * 1000.0) : 0.0;
    const auto totalHours = CheckedInteger<long long>(std::floor(totalMilliseconds / 3600000.0));
    const int hour12 = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
    std::string result;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char letter = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter) {
            ++run;
        }
        const bool two = run == 2;
        const auto number = [two](int part) { return two ? Digits(part, 2) : std::to_string(part); };
        switch (letter) {
        case 'D':
            result += number(parts.Day);
            break;
        case 'M':
            // Three letters give the short month name and four the long one; other lengths give
            // the month number.
            result += run == 3   ? ShortMonths[parts.Month - 1]
                      : run == 4 ? LongMonths[parts.Month - 1]
                                 : number(parts.Month);
            break;
        case 'Y':
            // Only a run of exactly two gives two digits; "Y", "YYY" and "YYYY" all give four
            // digits.
            result += two ? Digits(parts.Year % 100, 2) : Digits(parts.Year, 4);
            break;
        case 'H':
            result += number(parts.Hour);
            break;
        case 'h':
            result += number(hour12);
            break;
        case 'm':
            result += number(parts.Minute);
            break;
        case 's':
            result += number(parts.Second);
            break;
        // Hours counted from the epoch without wrapping at a day, for example a value of 1.5 gives
        // 36.
        case 'n': {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, two ? "%02lld" : "%lld", totalHours);
            result += buffer;
            break;
        }
        // Uppercase marker for the hour of day. A run of any length gives one marker.
        case 't':
            result += parts.Hour >= 12 ? "PM" : "AM";
            break;
        // Prints the raw day count. The number of decimals is the run length minus one, raised to
        // minDecimals: "fff" with minDecimals 0 gives 2 decimals.
        case 'f':
            result += FixedDecimals(value, std::max(minDecimals, static_cast<int>(run) - 1));
            break;
        default:
            result.append(run, letter);
            break;
        }
        i += run;
    }
    return result;
}
