#pragma once
// The pieces of reading delimited text files (CSV, TSV): lines read piece by piece, fields split with
// quotes, cells read as numbers and times. Kept apart from what the values mean, which TextRecording
// decides.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Longer lines are refused: a file without line breaks is never read whole.
constexpr std::size_t MaxTextLineLength = 1 << 20;

// Hands out a stream's lines one by one, without their line ends (LF or CR LF), holding only a piece of
// the stream at a time. A UTF-8 byte-order mark at the start of a file is skipped and remembered.
class TLineReader {
public:
    enum class TResult { Line, End, TooLong, ReadFailed };

    // `atFileStart` is false for a reader that starts inside a file, where no byte-order mark can be.
    explicit TLineReader(std::istream& input, bool atFileStart = true);

    // Ends the lines at this many bytes read from the stream; it must lie just after a line break.
    void SetLimit(std::uint64_t bytes) { Limit = bytes; }
    // Bytes taken from the stream so far, some of them perhaps not handed out yet.
    std::uint64_t BytesRead() const { return Read; }
    // Bytes of the stream up to the end of the line handed out last.
    std::uint64_t BytesHandedOut() const { return Read - (End - Begin); }

    // The line stays valid until the next call.
    TResult Next(std::string_view& line);
    // 1-based number of the line Next gave last.
    std::uint64_t LineNumber() const { return Number; }
    bool HadByteOrderMark() const { return ByteOrderMark; }
    // False while no zero byte has been read: lines need not be searched for one.
    bool MayHoldZeroBytes() const { return ZeroBytes; }

private:
    // Moves what is left to the front and appends what the stream has; false when nothing came.
    bool Refill();

    std::istream& Input;
    std::unique_ptr<char[]> Buffer;
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::uint64_t Number = 0;
    std::uint64_t Read = 0;
    std::uint64_t Limit = UINT64_MAX;
    bool AtEnd = false;
    bool Started = false;
    bool ByteOrderMark = false;
    bool ZeroBytes = false;
};

// Splits lines into fields at a separator. Fields may be enclosed in double quotes, inside which the
// separator is plain text and "" stands for one quote; blanks around a field are dropped.
class TFieldSplitter {
public:
    explicit TFieldSplitter(char separator) : Separator(separator) {}

    // False when a quote is not closed on the line. The fields stay valid until the next call.
    bool Split(std::string_view line);
    std::size_t Count() const { return Fields.size(); }
    std::string_view operator[](std::size_t index) const { return Fields[index]; }

private:
    char Separator;
    std::vector<std::string_view> Fields;
    // The fields of a line with quotes, one after the other.
    std::string Unquoted;
};

// The separator a header line uses: the most frequent of tab, semicolon and comma outside quotes
// (in that order when they tie); a comma when none occurs.
char GuessSeparator(std::string_view line);

// Text encodings the reader takes. Detect settles on UTF-8 or Windows-1252 at the first text that is not
// plain ASCII: UTF-8 when that text is valid UTF-8.
enum class TTextEncoding { Detect, Utf8, Windows1252 };

bool IsValidUtf8(std::string_view text);

// Field text in UTF-8, settling a detected encoding on the way.
class TTextDecoder {
public:
    explicit TTextDecoder(TTextEncoding encoding) : Encoding(encoding) {}
    std::string Decode(std::string_view text);
    TTextEncoding Resolved() const { return Encoding; }

private:
    TTextEncoding Encoding;
};

// "", "NA" and "NaN" in any case.
bool IsMissingCell(std::string_view cell);

// A decimal number read exactly: Mantissa × 10^-Decimals, trailing zeros of the fraction dropped.
struct TDecimal {
    std::int64_t Mantissa = 0;
    int Decimals = 0;
};

// An optional sign, digits, and optionally a decimal mark ("." always, "," when allowed) with digits.
// False for anything else and for more than 18 digits.
bool ParseDecimal(std::string_view cell, bool commaIsDecimalMark, TDecimal& number);

// A point in time read from cells: milliseconds since 2000-01-01 00:00, and whether the text carried
// its own UTC offset ("Z", "+02:00"); without one it is local time of an offset the caller knows.
struct TCellTime {
    std::int64_t Milliseconds = 0;
    bool HasZone = false;
};

// One cell with a date and optionally a time of day: ISO 8601 ("2011-05-03T06:30:00Z", "T" or a blank,
// seconds and their fraction optional, "Z" or "+HH:MM", "+HHMM", "+HH" optional), "DD.MM.YYYY HH:MM[:SS]",
// "MM/DD/YYYY HH:MM[:SS]" with an optional AM or PM, or Unix seconds (UTC, a fraction allowed).
bool ParseTimeCell(std::string_view cell, TCellTime& time);
// ParseTimeCell for the cells of one column: the date of the last cell is remembered, as the rows of a
// day share it.
class TTimeCellReader {
public:
    bool Parse(std::string_view cell, TCellTime& time);

private:
    std::string Date;
    std::int64_t Days = 0;
};

// A date without time ("2011-05-03", "03.05.2011", "05/03/2011") and a time of day ("06:30", "06:30:15.5",
// "6:30 PM"), as two cells of one row.
bool ParseDateAndTimeCells(std::string_view date, std::string_view timeOfDay, TCellTime& time);

// Days from 2000-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysSince2000(int year, int month, int day);
