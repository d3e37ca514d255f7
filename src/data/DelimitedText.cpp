/*
 * Reads delimited text files line by line and turns their cells into values. TLineReader keeps one
 * buffer that holds the unfinished line followed by newly read bytes, skips a UTF-8 byte-order
 * mark at the start, and returns lines as views that the next call moves or overwrites.
 * TFieldSplitter cuts a line at its separator and removes quoting. GuessSeparator picks the
 * separator from a sample line, and TTextDecoder settles on UTF-8 or Windows-1252 from the first
 * non-ASCII text. The cell parsers recognise missing values, read decimals as a mantissa and a
 * decimal count, and read timestamps as milliseconds from 2000-01-01 with a flag for whether a
 * zone was given.
 */
#include "data/DelimitedText.h"

#include "data/DateTimeFormats.h"
#include "data/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Pieces of this size are read at a time; the buffer also holds the unfinished line before them.
constexpr std::size_t ReadPieceSize = 4 << 20;
// Room for one read piece, the longest allowed unfinished line and its "\r\n".
constexpr std::size_t LineBufferSize = ReadPieceSize + MaxTextLineLength + 2;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Spaces are always trimmed. Tabs are trimmed only when the tab is not the separator.
std::string_view TrimBlanks(std::string_view text, char separator) {
    const auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads the cell's text piece by piece from the left.
class TCellCursor {
public:
    explicit TCellCursor(std::string_view text, std::size_t position = 0) : Text(text), Position(position) {}

    bool AtEnd() const { return Position == Text.size(); }
    std::size_t Offset() const { return Position; }
    // Returns '\0' at the end, so digit and letter tests fail there without a separate bounds
    // check.
    char Peek() const { return AtEnd() ? '\0' : Text[Position]; }
    bool Take(char c) {
        if (Peek() != c) {
            return false;
        }
        ++Position;
        return true;
    }
    void SkipBlanks() {
        while (IsBlank(Peek())) {
            ++Position;
        }
    }
    // From minDigits to maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value) {
        value = 0;
        int digits = 0;
        while (digits < maxDigits && IsDigit(Peek())) {
            value = value * 10 + (Text[Position++] - '0');
            ++digits;
        }
        return digits >= minDigits;
    }
    // Digits after a decimal mark, as milliseconds rounded to the nearest.
    bool FractionMilliseconds(int& milliseconds) {
        std::int64_t scaled = 0;
        int digits = 0;
        while (IsDigit(Peek())) {
            const int digit = Text[Position++] - '0';
            if (digits < 3) {
                scaled = scaled * 10 + digit;
            } else if (digits == 3 && digit >= 5) {
                ++scaled;
            }
            ++digits;
        }
        for (int k = digits; k < 3; ++k) {
            scaled *= 10;
        }
        milliseconds = static_cast<int>(scaled);
        return digits > 0;
    }

private:
    std::string_view Text;
    std::size_t Position = 0;
};

struct TDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// "YYYY-MM-DD", "D.M.YYYY" or "M/D/YYYY" (day and month with one or two digits in the last two).
bool ReadDate(TCellCursor& cursor, TDate& date) {
    int first = 0;
    if (!cursor.Number(1, 4, first)) {
        return false;
    }
    // The ISO form applies only when exactly four digits start the text, and it then needs
    // two-digit month and day: "2024-05-06".
    if (cursor.Offset() == 4 && cursor.Take('-')) {
        date.Year = first;
        if (!cursor.Number(2, 2, date.Month) || !cursor.Take('-') || !cursor.Number(2, 2, date.Day)) {
            return false;
        }
    } else if (cursor.Take('.')) {
        date.Day = first;
        if (!cursor.Number(1, 2, date.Month) || !cursor.Take('.') || !cursor.Number(4, 4, date.Year)) {
            return false;
        }
    } else if (cursor.Take('/')) {
        date.Month = first;
        if (!cursor.Number(1, 2, date.Day) || !cursor.Take('/') || !cursor.Number(4, 4, date.Year)) {
            return false;
        }
    } else {
        return false;
    }
    // Refuses years outside 1 to 9999 and days the month does not have, so "2023-02-29" fails.
    return IsValidDate(date.Year, date.Month, date.Day);
}

// "H:MM", "HH:MM:SS" and "HH:MM:SS.fff", with " AM" or " PM" after them when allowed.
bool ReadTimeOfDay(TCellCursor& cursor, bool meridiemAllowed, std::int64_t& milliseconds) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    if (!cursor.Number(1, 2, hour) || !cursor.Take(':') || !cursor.Number(2, 2, minute)) {
        return false;
    }
    if (cursor.Take(':')) {
        if (!cursor.Number(2, 2, second)) {
            return false;
        }
        if ((cursor.Take('.') || cursor.Take(',')) && !cursor.FractionMilliseconds(fraction)) {
            return false;
        }
    }
    if (meridiemAllowed) {
        // A copy probes for the marker, so the real cursor moves only when an AM or PM is actually
        // taken.
        TCellCursor probe = cursor;
        probe.SkipBlanks();
        // Clearing bit 0x20 uppercases an ASCII letter, so 'a' and 'A' compare alike.
        const char letter = static_cast<char>(probe.Peek() & ~0x20);
        if (letter == 'A' || letter == 'P') {
            probe.Take(probe.Peek());
            if (!probe.Take('M') && !probe.Take('m')) {
                return false;
            }
            // With a marker the hour must be 1 to 12. Then 12 AM becomes 0, 12 PM stays 12 and 3
            // PM becomes 15.
            if (hour < 1 || hour > 12) {
                return false;
            }
            hour = hour % 12 + (letter == 'P' ? 12 : 0);
            cursor = probe;
        }
    }
    if (hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    // For example 13:05:07.250 gives ((13 * 60 + 5) * 60 + 7) * 1000 + 250 = 47107250.
    milliseconds = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + fraction;
    return true;
}

// "Z", "+HH:MM", "+HHMM" or "+HH" (or "-"), as milliseconds to subtract to reach UTC.
bool ReadZone(TCellCursor& cursor, std::int64_t& offsetMilliseconds) {
    if (cursor.Take('Z') || cursor.Take('z')) {
        offsetMilliseconds = 0;
        return true;
    }
    const bool negative = cursor.Peek() == '-';
    if (!cursor.Take('+') && !cursor.Take('-')) {
        return false;
    }
    int hours = 0;
    int minutes = 0;
    if (!cursor.Number(2, 2, hours)) {
        return false;
    }
    // "+HH" alone is accepted only at the end of the cell. Otherwise two more digits must follow,
    // with or without a colon, as in "+0530".
    if (cursor.Take(':')) {
        if (!cursor.Number(2, 2, minutes)) {
            return false;
        }
    } else if (!cursor.AtEnd() && !cursor.Number(2, 2, minutes)) {
        return false;
    }
    if (hours > 14 || minutes > 59) {
        return false;
    }
    // The offset keeps the zone's sign and is subtracted later, so 12:00+02:00 becomes 10:00 UTC.
    offsetMilliseconds = (hours * 60 + minutes) * std::int64_t{60000} * (negative ? -1 : 1);
    return true;
}

constexpr std::int64_t MillisecondsPerDay = 86'400'000;
// Unix time 946684800 is 2000-01-01 00:00 UTC.
constexpr std::int64_t UnixSecondsOf2000 = 946'684'800;

// Fallback for cells that are not dates, such as "946684800", which gives 0. Up to 12 decimals
// keep the divisor within 10^12, and the seconds limit keeps the millisecond product far from
// overflow.
bool ParseUnixSeconds(std::string_view cell, TCellTime& time) {
    TDecimal number;
    if (!ParseDecimal(cell, false, number) || number.Decimals > 12) {
        return false;
    }
    // Whole seconds and the fraction apart, so that no digit is lost on the way.
    std::int64_t divisor = 1;
    for (int k = 0; k < number.Decimals; ++k) {
        divisor *= 10;
    }
    const std::int64_t seconds = number.Mantissa / divisor;
    std::int64_t fraction = number.Mantissa % divisor;
    if (seconds > 100'000'000'000 || seconds < -100'000'000'000) {
        return false;
    }
    std::int64_t milliseconds = 0;
    if (divisor >= 1000) {
        const std::int64_t step = divisor / 1000;
        // Rounds half away from zero: "1.2345" has divisor 10000, step 10 and fraction 2345,
        // giving (2345 + 5) / 10 = 235 ms.
        milliseconds = (fraction + (fraction >= 0 ? step / 2 : -(step / 2))) / step;
    } else {
        // With fewer than three decimals the fraction is scaled up: "1.5" gives 5 * 100 = 500 ms.
        milliseconds = fraction * (1000 / divisor);
    }
    time.Milliseconds = (seconds - UnixSecondsOf2000) * 1000 + milliseconds;
    // Unix seconds are counted in UTC, so the time counts as zoned.
    time.HasZone = true;
    return true;
}

} // namespace

// When not at the file start, Started is already true, so no byte-order mark is looked for.
TLineReader::TLineReader(std::istream& input, bool atFileStart)
    : Input(input), Buffer(std::make_unique_for_overwrite<char[]>(LineBufferSize)), Started(!atFileStart) {}

// Moves the unread bytes to the front, then reads as many bytes as fit without passing Limit.
// Returns whether any bytes arrived.
bool TLineReader::Refill() {
    std::memmove(Buffer.get(), Buffer.get() + Begin, End - Begin);
    End -= Begin;
    Begin = 0;
    const std::uint64_t wanted = std::min<std::uint64_t>(LineBufferSize - End, Limit - Read);
    if (wanted == 0) {
        AtEnd = true;
        return false;
    }
    Input.read(Buffer.get() + End, static_cast<std::streamsize>(wanted));
    const auto got = static_cast<std::size_t>(Input.gcount());
    Read += got;
    // ZeroBytes stays set once any NUL byte has been read.
    ZeroBytes = ZeroBytes || std::memchr(Buffer.get() + End, '\0', got) != nullptr;
    End += got;
    // A short read at end of file sets the stream's failbit as well as an error does, and either
    // one ends reading.
    if (!Input) {
        AtEnd = true;
    }
    return got > 0;
}

TLineReader::TResult TLineReader::Next(std::string_view& line) {
    if (!Started) {
        Started = true;
        Refill();
        // bad() tells a read error apart from an ordinary end of file.
        if (Input.bad()) {
            return TResult::ReadFailed;
        }
        if (End >= 3 && std::memcmp(Buffer.get(), "\xEF\xBB\xBF", 3) == 0) {
            Begin = 3;
            ByteOrderMark = true;
        }
    }
    // After a refill, the search resumes after the bytes already scanned, which have moved to the
    // front of the buffer.
    std::size_t scanFrom = Begin;
    for (;;) {
        const char* const data = Buffer.get();
        const void* const found = std::memchr(data + scanFrom, '\n', End - scanFrom);
        std::size_t stop =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : End;
        // The buffer is refilled only while the unfinished line is within MaxTextLineLength. A
        // longer line falls through and is reported TooLong instead of growing.
        if (found == nullptr && !AtEnd && End - Begin <= MaxTextLineLength) {
            const std::size_t scanned = End - Begin;
            Refill();
            if (Input.bad()) {
                return TResult::ReadFailed;
            }
            scanFrom = Begin + scanned;
            continue;
        }
        // End is reported only when no bytes remain. A last line without a newline is still
        // returned.
        if (found == nullptr && Begin == End) {
            return TResult::End;
        }
        ++Number;
        std::size_t length = stop - Begin;
        // Drops the '\r' of a "\r\n" ending.
        if (length > 0 && data[stop - 1] == '\r') {
            --length;
        }
        if (length > MaxTextLineLength) {
            return TResult::TooLong;
        }
        line = std::string_view(data + Begin, length);
        // Steps past the newline, so the next call starts at the following line.
        Begin = found != nullptr ? stop + 1 : stop;
        return TResult::Line;
    }
}

// Fields are views into line or into Unquoted, so they are valid only until the next Split and
// while the line's bytes stay in place. Returns false for an unclosed quote or text after a
// closing quote.
bool TFieldSplitter::Split(std::string_view line) {
    Fields.clear();
    if (std::memchr(line.data(), '"', line.size()) == nullptr) {
        // Fields are short: a plain loop finds their ends sooner than a library call each.
        const char* start = line.data();
        const char* const end = start + line.size();
        // Every separator ends a field, so an empty line gives one empty field and "a, b," with
        // ',' gives "a", "b" and "".
        for (;;) {
            const char* stop = start;
            while (stop < end && *stop != Separator) {
                ++stop;
            }
            Fields.push_back(
                TrimBlanks(std::string_view(start, static_cast<std::size_t>(stop - start)), Separator));
            if (stop == end) {
                return true;
            }
            start = stop + 1;
        }
    }
    // Quoted fields are gathered into one text first and viewed once it stops growing.
    Unquoted.clear();
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t position = 0;
    for (;;) {
        // Leading blanks are skipped, but never a blank that is itself the separator.
        while (position < line.size() && line[position] != Separator && IsBlank(line[position])) {
            ++position;
        }
        const std::size_t start = Unquoted.size();
        if (position < line.size() && line[position] == '"') {
            ++position;
            for (;;) {
                if (position >= line.size()) {
                    return false;
                }
                if (line[position] == '"') {
                    // A doubled quote inside quotes stands for one quote character.
                    if (position + 1 < line.size() && line[position + 1] == '"') {
                        Unquoted += '"';
                        position += 2;
                        continue;
                    }
                    ++position;
                    break;
                }
                Unquoted += line[position++];
            }
            while (position < line.size() && line[position] != Separator && IsBlank(line[position])) {
                ++position;
            }
            // Only blanks may follow a closing quote before the separator, so "\"a\"b" is refused.
            if (position < line.size() && line[position] != Separator) {
                return false;
            }
        } else {
            const std::size_t found = line.find(Separator, position);
            const std::size_t stop = found == std::string_view::npos ? line.size() : found;
            Unquoted += TrimBlanks(line.substr(position, stop - position), Separator);
            position = stop;
        }
        spans.emplace_back(start, Unquoted.size() - start);
        if (position >= line.size()) {
            break;
        }
        ++position; // the separator
    }
    for (const auto& [start, length] : spans) {
        Fields.push_back(std::string_view(Unquoted).substr(start, length));
    }
    return true;
}

// Counts tabs, semicolons and commas outside double quotes. On a tie the earlier candidate wins,
// so "a;b,c" gives ';'; a line with none of them gives ','.
char GuessSeparator(std::string_view line) {
    constexpr std::array<char, 3> candidates{'\t', ';', ','};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        }
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            counts[k] += !quoted && c == candidates[k];
        }
    }
    std::size_t best = candidates.size() - 1;
    for (std::size_t k = candidates.size(); k-- > 0;) {
        if (counts[k] >= counts[best]) {
            best = k;
        }
    }
    return counts[best] > 0 ? candidates[best] : ',';
}

// Checks only the lead byte's range and the 10xxxxxx form of the following bytes. Lead bytes 0x80
// to 0xC1 and 0xF5 and above are refused.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = first < 0x80                    ? 1
                                   : first >= 0xF0 && first < 0xF5 ? 4
                                   : first >= 0xE0                 ? 3
                                   : first >= 0xC2                 ? 2
                                                                   : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string TTextDecoder::Decode(std::string_view text) {
    bool ascii = true;
    for (const char c : text) {
        ascii &= static_cast<std::uint8_t>(c) < 0x80;
    }
    // Pure ASCII is the same in both encodings and leaves Encoding undecided.
    if (ascii) {
        return std::string(text);
    }
    const bool valid = IsValidUtf8(text);
    // The first non-ASCII text fixes the encoding for every later call.
    if (Encoding == TTextEncoding::Detect) {
        Encoding = valid ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
    }
    // Malformed UTF-8 in a UTF-8 file is shown byte for byte rather than passed on malformed.
    if (Encoding == TTextEncoding::Utf8 && valid) {
        return std::string(text);
    }
    return Windows1252ToUtf8(std::string(text));
}

// Missing means empty, or "na" or "nan" in any letter case: "NaN" is missing and "N/A" is not.
bool IsMissingCell(std::string_view cell) {
    // Numbers start with a digit, a sign or a decimal mark; this is asked of every value.
    if (!cell.empty() && ((cell[0] >= '0' && cell[0] <= '9') || cell[0] == '-')) {
        return false;
    }
    const auto equalsIgnoringCase = [cell](std::string_view word) {
        if (cell.size() != word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            if ((cell[i] | 0x20) != word[i]) {
                return false;
            }
        }
        return true;
    };
    return cell.empty() || equalsIgnoringCase("na") || equalsIgnoringCase("nan");
}

// Accepts an optional sign, digits, and an optional mark followed by digits; any other character
// fails the cell. Trailing zeros of the fraction are dropped, so "1.50" gives mantissa 15 with 1
// decimal, while "100" stays 100 with 0 decimals.
bool ParseDecimal(std::string_view cell, bool commaIsDecimalMark, TDecimal& number) {
    const char* position = cell.data();
    const char* const end = position + cell.size();
    const bool negative = position < end && *position == '-';
    if (position < end && (*position == '-' || *position == '+')) {
        ++position;
    }
    // Unsigned, so that too many digits wrap harmlessly before they are refused.
    std::uint64_t mantissa = 0;
    int digits = 0;
    for (; position < end && IsDigit(*position); ++position, ++digits) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*position - '0');
    }
    int decimals = 0;
    if (position < end) {
        if (*position != '.' && !(*position == ',' && commaIsDecimalMark)) {
            return false;
        }
        int trailingZeros = 0;
        for (++position; position < end && IsDigit(*position); ++position, ++digits, ++decimals) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*position - '0');
            trailingZeros = *position == '0' ? trailingZeros + 1 : 0;
        }
        if (position < end) {
            return false;
        }
        for (int k = 0; k < trailingZeros; ++k) {
            mantissa /= 10;
        }
        decimals -= trailingZeros;
    }
    // At most 18 digits, counted before zeros are dropped, keep the mantissa below the int64
    // limit. A cell with no digits, such as "-" or ".", fails.
    if (digits == 0 || digits > 18) {
        return false;
    }
    number.Mantissa = negative ? -static_cast<std::int64_t>(mantissa) : static_cast<std::int64_t>(mantissa);
    number.Decimals = decimals;
    return true;
}

// 10957 is the number of days from 1970-01-01 to 2000-01-01, so 2000-01-01 gives 0 and 2000-03-01
// gives 60.
std::int64_t DaysSince2000(int year, int month, int day) {
    // Days from civil dates (the era-based algorithm), counted from 1970 and moved to 2000.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 - 10957;
}

namespace {

// What follows the date in a time cell, the date having been read up to the cursor.
bool ReadRestOfTimeCell(TCellCursor& cursor, std::string_view cell, std::int64_t days, TCellTime& time) {
    // A '-' at index 4 marks the ISO date form. Only that form may use 'T' and a zone, and only
    // the other forms may use AM/PM.
    const bool iso = cell.size() > 4 && cell[4] == '-';
    std::int64_t timeOfDay = 0;
    std::int64_t zone = 0;
    bool hasZone = false;
    // A date alone stands for midnight without a zone.
    if (!cursor.AtEnd()) {
        if (!(iso && cursor.Take('T'))) {
            if (!IsBlank(cursor.Peek())) {
                return false;
            }
            cursor.SkipBlanks();
        }
        if (!ReadTimeOfDay(cursor, !iso, timeOfDay)) {
            return false;
        }
        if (iso && !cursor.AtEnd()) {
            cursor.SkipBlanks();
            hasZone = ReadZone(cursor, zone);
            if (!hasZone) {
                return false;
            }
        }
    }
    if (!cursor.AtEnd()) {
        return false;
    }
    // The zone offset is subtracted to reach UTC: "2000-01-01T02:00+02:00" gives 0.
    time.Milliseconds = days * MillisecondsPerDay + timeOfDay - zone;
    time.HasZone = hasZone;
    return true;
}

} // namespace

bool ParseTimeCell(std::string_view cell, TCellTime& time) {
    TCellCursor cursor(cell);
    TDate date;
    if (!ReadDate(cursor, date)) {
        // A cell whose start does not read as a date, such as "2024.5", is tried as Unix seconds.
        return ParseUnixSeconds(cell, time);
    }
    return ReadRestOfTimeCell(cursor, cell, DaysSince2000(date.Year, date.Month, date.Day), time);
}

bool TTimeCellReader::Parse(std::string_view cell, TCellTime& time) {
    // The date reads the same whatever follows it, so an equal start is the same date.
    if (!Date.empty() && cell.starts_with(Date)) {
        TCellCursor cursor(cell, Date.size());
        return ReadRestOfTimeCell(cursor, cell, Days, time);
    }
    TCellCursor cursor(cell);
    TDate date;
    if (!ReadDate(cursor, date)) {
        return ParseUnixSeconds(cell, time);
    }
    Days = DaysSince2000(date.Year, date.Month, date.Day);
    // The date text is cached as soon as the date reads, even when the rest of this cell then
    // fails.
    Date.assign(cell.substr(0, cursor.Offset()));
    return ReadRestOfTimeCell(cursor, cell, Days, time);
}

// Date and time come from separate cells, each of which must be read to its end. AM/PM is allowed,
// no zone is read, and the time counts as unzoned.
bool ParseDateAndTimeCells(std::string_view date, std::string_view timeOfDay, TCellTime& time) {
    TCellCursor dateCursor(date);
    TDate day;
    if (!ReadDate(dateCursor, day) || !dateCursor.AtEnd()) {
        return false;
    }
    TCellCursor timeCursor(timeOfDay);
    std::int64_t milliseconds = 0;
    if (!ReadTimeOfDay(timeCursor, true, milliseconds) || !timeCursor.AtEnd()) {
        return false;
    }
    time.Milliseconds = DaysSince2000(day.Year, day.Month, day.Day) * MillisecondsPerDay + milliseconds;
    time.HasZone = false;
    return true;
}
