/*
 * Exercises the delimited-text helpers one at a time: the day count and time-cell parsers, the
 * column reader that reuses the previous cell's date, split date and time cells, exact decimals,
 * field splitting, separator guessing, line reading and text decoding. Times are compared as
 * milliseconds since 2000-01-01 00:00, built through At from DaysSince2000, so every time parser
 * is checked against the day count the first test pins down. Table tests stream each cell into the
 * failure message, so a failing row names itself.
 */
#include "data/DelimitedText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr std::int64_t MillisecondsPerDay = 86'400'000;

// Builds the expected value of a time cell as milliseconds since 2000-01-01 00:00 UTC; for
// 2011-05-03 06:30:15 that is 4140 days times 86,400,000 plus 23,415,000.
std::int64_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    // The 64-bit constant makes the seconds product 64-bit; at 4140 days the day part alone is
    // about 3.6e11, far beyond 32 bits.
    return DaysSince2000(year, month, day) * MillisecondsPerDay +
           ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + ms;
}

} // namespace

// Day 0 is 2000-01-01, and earlier dates count negative. For 2011-05-03, eleven years of 365 days
// plus the leap days of 2000, 2004 and 2008 give 4018; January to April add 120 and the third day
// adds 2, making 4140.
TEST(DelimitedText, DaysSince2000CountsLeapYearsAndCenturies) {
    EXPECT_EQ(DaysSince2000(2000, 1, 1), 0);
    EXPECT_EQ(DaysSince2000(2000, 3, 1), 60); // 2000 is a leap year
    EXPECT_EQ(DaysSince2000(2001, 1, 1), 366);
    EXPECT_EQ(DaysSince2000(1999, 12, 31), -1);
    EXPECT_EQ(DaysSince2000(2100, 3, 1) - DaysSince2000(2100, 2, 28), 1); // 2100 is not
    EXPECT_EQ(DaysSince2000(2011, 5, 3), 4140);
}

TEST(DelimitedText, TimeCellsInEveryForm) {
    struct Case {
        const char* Cell;
        std::int64_t Milliseconds;
        bool HasZone;
    };
    const Case cases[] = {
        {"2011-05-03T06:30:15Z", At(2011, 5, 3, 6, 30, 15), true},
        {"2011-05-03 06:30:15", At(2011, 5, 3, 6, 30, 15), false},
        {"2011-05-03T06:30", At(2011, 5, 3, 6, 30), false},
        {"2011-05-03 06:30:15.250", At(2011, 5, 3, 6, 30, 15, 250), false},
        {"2011-05-03T06:30:15.2496Z", At(2011, 5, 3, 6, 30, 15, 250), true},
        {"2011-05-03T06:30:15,5", At(2011, 5, 3, 6, 30, 15, 500), false},
        {"2011-05-03T06:30:15+02:00", At(2011, 5, 3, 4, 30, 15), true},
        {"2011-05-03T06:30:15+0200", At(2011, 5, 3, 4, 30, 15), true},
        {"2011-05-03T06:30:15-05", At(2011, 5, 3, 11, 30, 15), true},
        {"2011-05-03T00:30:00+01:00", At(2011, 5, 2, 23, 30), true},
        {"2011-05-03", At(2011, 5, 3), false},
        {"03.05.2011 06:30", At(2011, 5, 3, 6, 30), false},
        {"3.5.2011 6:30:15", At(2011, 5, 3, 6, 30, 15), false},
        {"05/03/2011 06:30:15", At(2011, 5, 3, 6, 30, 15), false},
        {"5/3/2011 6:30 PM", At(2011, 5, 3, 18, 30), false},
        {"5/3/2011 12:05 AM", At(2011, 5, 3, 0, 5), false},
        {"5/3/2011 12:05 pm", At(2011, 5, 3, 12, 5), false},
        {"29.02.2012 23:59:59", At(2012, 2, 29, 23, 59, 59), false},
        {"1304404215", At(2011, 5, 3, 6, 30, 15), true},
        {"1304404215.75", At(2011, 5, 3, 6, 30, 15, 750), true},
        {"946684800", 0, true},
    };
    // ASSERT stops at the first cell that fails to parse, since the fields of an unparsed time
    // would mean nothing.
    for (const Case& c : cases) {
        TCellTime time;
        ASSERT_TRUE(ParseTimeCell(c.Cell, time)) << c.Cell;
        EXPECT_EQ(time.Milliseconds, c.Milliseconds) << c.Cell;
        EXPECT_EQ(time.HasZone, c.HasZone) << c.Cell;
    }
}

// Refusals cover impossible calendar values (month 13, 29 February 2011, hour 24, minute 60,
// second 61), two-digit years, a one-digit offset, trailing text, a time without a date and
// exponent numbers.
TEST(DelimitedText, RefusesTimeCellsThatAreNotTimes) {
    for (const char* cell : {"", "NA", "2011-05-03X06:30", "2011-13-03 06:30", "2011-02-29 06:30",
                             "2011-05-03 24:00", "2011-05-03 06:60", "2011-05-03 06:30:61", "03.05.11 06:30",
                             "13/32/2011 06:30", "5/3/2011 13:05 PM", "2011-05-03T06:30:15+2",
                             "11-05-03 06:30", "2011-05-03 06:30 x", "12:30", "1e9", "abc"}) {
        TCellTime time;
        EXPECT_FALSE(ParseTimeCell(cell, time)) << cell;
    }
}

// The reader may reuse the date part of the cell before, so each cell must still give exactly what
// ParseTimeCell gives alone. That means the same acceptance, milliseconds and zone flag, including
// cells that only nearly share a prefix, such as an extra year or day digit or a bad hour after a
// good date.
TEST(DelimitedText, ColumnReaderRemembersTheDateButReadsAsOneCellAlone) {
    // Cells sharing the start of a date with the one before, and some that only look alike.
    const char* const cells[] = {"2011-05-03 06:30",
                                 "2011-05-03 06:31:15",
                                 "2011-05-03T06:32Z",
                                 "2011-05-03",
                                 "2011-05-031 06:30",
                                 "2011-05-03 25:00",
                                 "2011-05-04 00:00",
                                 "1304404215",
                                 "2011-05-04 00:01",
                                 "3.5.2011 6:30",
                                 "3.5.2011 6:31 PM",
                                 "3.5.20110 6:30",
                                 "3.5.2011",
                                 "03.05.2011 06:30",
                                 "5/3/2011 6:30 PM",
                                 "5/3/2011 x",
                                 "2011-05-03 06:30+01:00"};
    // One reader serves all cells, so each parse follows the one before it.
    TTimeCellReader reader;
    for (const char* cell : cells) {
        TCellTime alone;
        TCellTime remembered;
        const bool parsed = ParseTimeCell(cell, alone);
        ASSERT_EQ(reader.Parse(cell, remembered), parsed) << cell;
        if (parsed) {
            EXPECT_EQ(remembered.Milliseconds, alone.Milliseconds) << cell;
            EXPECT_EQ(remembered.HasZone, alone.HasZone) << cell;
        }
    }
}

// The date comes from one cell and the time of day from the other. A first cell that also carries
// a time, or a second cell holding a date, is refused.
TEST(DelimitedText, DateAndTimeOfDayCells) {
    TCellTime time;
    ASSERT_TRUE(ParseDateAndTimeCells("03.05.2011", "06:30:15", time));
    EXPECT_EQ(time.Milliseconds, At(2011, 5, 3, 6, 30, 15));
    ASSERT_TRUE(ParseDateAndTimeCells("2011-05-03", "6:30 PM", time));
    EXPECT_EQ(time.Milliseconds, At(2011, 5, 3, 18, 30));
    EXPECT_FALSE(ParseDateAndTimeCells("2011-05-03 06:00", "06:30", time));
    EXPECT_FALSE(ParseDateAndTimeCells("2011-05-03", "2011-05-03", time));
}

// A decimal is a mantissa and a count of decimals with trailing zeros dropped, so 1.50 is 15 with
// 1 and 3.000 is 3 with 0. A comma is the decimal mark only when the flag asks for it. Grouping
// blanks, a second point, a lone sign, exponents, an empty cell and the 19-digit number are
// refused.
TEST(DelimitedText, DecimalsAreReadExactly) {
    struct Case {
        const char* Cell;
        bool Comma;
        bool Valid;
        std::int64_t Mantissa;
        int Decimals;
    };
    const Case cases[] = {
        {"42", false, true, 42, 0},    {"-7", false, true, -7, 0},
        {"+7", false, true, 7, 0},     {"0.125", false, true, 125, 3},
        {"1.50", false, true, 15, 1},  {"3.000", false, true, 3, 0},
        {".5", false, true, 5, 1},     {"2.", false, true, 2, 0},
        {"0,25", true, true, 25, 2},   {"0,25", false, false, 0, 0},
        {"1.2.3", false, false, 0, 0}, {"1 000", false, false, 0, 0},
        {"-", false, false, 0, 0},     {"1e3", false, false, 0, 0},
        {"", false, false, 0, 0},      {"1234567890123456789", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        TDecimal number;
        ASSERT_EQ(ParseDecimal(c.Cell, c.Comma, number), c.Valid) << c.Cell;
        if (c.Valid) {
            EXPECT_EQ(number.Mantissa, c.Mantissa) << c.Cell;
            EXPECT_EQ(number.Decimals, c.Decimals) << c.Cell;
        }
    }
}

// Blanks around a field are trimmed, a trailing separator yields a final empty field and an empty
// line yields one empty field. A field that opens with a quote runs to its closing quote, with
// doubled quotes inside standing for one; a quote inside an unquoted field stays as text.
TEST(DelimitedText, FieldsWithQuotesAndBlanks) {
    struct Case {
        const char* Line;
        char Separator;
        std::vector<std::string> Fields;
    };
    const Case cases[] = {
        {"a,b,,c", ',', {"a", "b", "", "c"}},
        {" a , b ", ',', {"a", "b"}},
        {"a\t b \t", '\t', {"a", "b", ""}},
        {"\"a,b\",c", ',', {"a,b", "c"}},
        {"\"say \"\"hi\"\"\" ; x", ';', {"say \"hi\"", "x"}},
        {"\"\",1", ',', {"", "1"}},
        {"5'3\",x", ',', {"5'3\"", "x"}},
        {"", ',', {""}},
    };
    // Each case gets a new splitter; its fields are read back by index up to Count and copied into
    // strings for comparison.
    for (const Case& c : cases) {
        TFieldSplitter splitter(c.Separator);
        ASSERT_TRUE(splitter.Split(c.Line)) << c.Line;
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < splitter.Count(); ++i) {
            fields.emplace_back(splitter[i]);
        }
        EXPECT_EQ(fields, c.Fields) << c.Line;
    }
    // An unclosed quote, or text between a closing quote and the separator, makes Split return
    // false.
    TFieldSplitter splitter(',');
    EXPECT_FALSE(splitter.Split("\"open,1"));
    EXPECT_FALSE(splitter.Split("\"a\"b,1"));
}

// A separator inside quotes does not count, a tab wins over a comma in the same line, and a header
// with no separator falls back to a comma.
TEST(DelimitedText, SeparatorOfTheHeaderRow) {
    EXPECT_EQ(GuessSeparator("time,activity"), ',');
    EXPECT_EQ(GuessSeparator("time;activity;temperature"), ';');
    EXPECT_EQ(GuessSeparator("time\tactivity, counts"), '\t');
    EXPECT_EQ(GuessSeparator("\"a;b;c\",d"), ',');
    EXPECT_EQ(GuessSeparator("time"), ',');
}

// The byte-order mark before the header is removed and reported. Lines end in CR LF and LF by
// turns, and the last has no break. LineNumber counts the header, the 700,000 rows and the last
// line, giving count + 2.
TEST(DelimitedText, LinesAcrossReadPiecesWithEitherLineEnd) {
    // More than one read piece, so that lines straddle the pieces' borders.
    std::string text = "\xEF\xBB\xBFheader\r\n";
    const int count = 700'000;
    for (int k = 0; k < count; ++k) {
        text += std::to_string(k) + (k % 2 == 0 ? "\r\n" : "\n");
    }
    text += "last";
    std::istringstream input(text);
    TLineReader reader(input);
    std::string_view line;
    ASSERT_EQ(reader.Next(line), TLineReader::TResult::Line);
    EXPECT_EQ(line, "header");
    EXPECT_TRUE(reader.HadByteOrderMark());
    for (int k = 0; k < count; ++k) {
        ASSERT_EQ(reader.Next(line), TLineReader::TResult::Line);
        ASSERT_EQ(line, std::to_string(k));
    }
    ASSERT_EQ(reader.Next(line), TLineReader::TResult::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(reader.LineNumber(), count + 2u);
    EXPECT_EQ(reader.Next(line), TLineReader::TResult::End);
}

// A line one byte over MaxTextLineLength is refused as TooLong and numbered 2; a line of exactly
// that length, with no break at all, is returned whole.
TEST(DelimitedText, LineWithoutBreakIsRefusedAtTheLimit) {
    std::istringstream input("a\n" + std::string(MaxTextLineLength + 1, 'x') + "\nb\n");
    TLineReader reader(input);
    std::string_view line;
    ASSERT_EQ(reader.Next(line), TLineReader::TResult::Line);
    EXPECT_EQ(reader.Next(line), TLineReader::TResult::TooLong);
    EXPECT_EQ(reader.LineNumber(), 2u);

    std::istringstream exact(std::string(MaxTextLineLength, 'x'));
    TLineReader exactReader(exact);
    EXPECT_EQ(exactReader.Next(line), TLineReader::TResult::Line);
    EXPECT_EQ(line.size(), MaxTextLineLength);
}

// In Detect mode, plain ASCII leaves the encoding unresolved, and the first text beyond ASCII
// decides it. Bytes that are not UTF-8 settle it on Windows1252 and are converted to UTF-8; valid
// UTF-8 settles it on Utf8 and passes through unchanged.
TEST(DelimitedText, DecoderSettlesOnTheFirstTextBeyondAscii) {
    TTextDecoder detect(TTextEncoding::Detect);
    EXPECT_EQ(detect.Decode("plain"), "plain");
    EXPECT_EQ(detect.Resolved(), TTextEncoding::Detect);
    EXPECT_EQ(detect.Decode("Aktivit\xE4t"), "Aktivit\xC3\xA4t");
    EXPECT_EQ(detect.Resolved(), TTextEncoding::Windows1252);

    TTextDecoder utf8(TTextEncoding::Detect);
    EXPECT_EQ(utf8.Decode("Aktivit\xC3\xA4t"), "Aktivit\xC3\xA4t");
    EXPECT_EQ(utf8.Resolved(), TTextEncoding::Utf8);
    // Text that is not UTF-8 in a UTF-8 file is never passed on malformed.
    EXPECT_TRUE(IsValidUtf8(utf8.Decode("\x80 euro")));

    // A decoder set to Windows1252 converts every byte, so input that is already UTF-8 is
    // converted a second time, two bytes becoming four.
    TTextDecoder windows(TTextEncoding::Windows1252);
    EXPECT_EQ(windows.Decode("\xC3\xA4"), "\xC3\x83\xC2\xA4");
}
