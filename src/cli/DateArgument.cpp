/*
 * Turns command-line date text into a day number and supplies the CLI11 validators for dates and
 * UTC offsets. ISO text is split by a regex into fields, range-checked, then turned into a day
 * count with EncodeDate plus EncodeTime; any other text counts only if it is a plain decimal
 * number. Each validator returns an empty string to accept and a message to refuse.
 */
#include "cli/DateArgument.h"

#include "data/DateTimeFormats.h"
#include "data/Tools.h"

#include <charconv>
#include <cmath>
#include <regex>

std::optional<double> ParseDateArgument(const std::string& text) {
    // The whole time part is optional, and the seconds are optional within it; fields that did not
    // match count as zero below.
    static const std::regex isoPattern(R"((\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?)");
    std::smatch match;
    if (std::regex_match(text, match, isoPattern)) {
        const int year = std::stoi(match[1]);
        const int month = std::stoi(match[2]);
        const int day = std::stoi(match[3]);
        const int hour = match[4].matched ? std::stoi(match[4]) : 0;
        const int minute = match[5].matched ? std::stoi(match[5]) : 0;
        const int second = match[6].matched ? std::stoi(match[6]) : 0;
        // The regex only fixes how many digits there are, so hour 24, minute 60 or an impossible
        // day such as 02-30 is refused here.
        if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
        return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
    }
    // This regex is checked before from_chars because from_chars accepts a leading number and
    // stops there, so "12abc" would pass; the regex also refuses exponents and a leading "+".
    static const std::regex numberPattern(R"(-?\d+(\.\d+)?)");
    double value = 0;
    if (std::regex_match(text, numberPattern) &&
        std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc() &&
        std::isfinite(value)) {
        return value;
    }
    return std::nullopt;
}

CLI::Validator DateArgumentValidator() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseDateArgument(text) ? std::string()
                                           : "\"" + text +
                                                 "\" is not a date (YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS] "
                                                 "or days since 1899-12-30)";
        },
        "DATE");
}

CLI::Validator UtcOffsetValidator() {
    return CLI::Validator(
        [](std::string& text) {
            double hours = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, hours);
            // Requiring stop == end refuses text with trailing characters, such as "5.5h".
            const bool number = error == std::errc() && stop == end;
            return number && IsQuarterHour(hours) && std::fabs(hours) <= 24
                       ? std::string()
                       : "\"" + text +
                             "\" is not a UTC offset in quarter hours (such as 1, 5.5, 5.75 or -3.5)";
        },
        "HOURS");
}
