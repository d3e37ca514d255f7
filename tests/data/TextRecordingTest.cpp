/*
 * Drives ReadTextRecording and ReadTextRecordingFile end to end. It checks the TTextRecording they
 * build (samples, interval, titles, channel names, scales and counts) or, on refusal, the place
 * and wording in TTextImportError. Most tests go through Read, which reads a string as a file
 * named rec.csv, so that name shows in titles and messages. The fixture fixes the date and time
 * format before each test, which the expected DateText strings depend on. Sample times are seconds
 * since 2000-01-01 UTC, and Unix cells in the files add UnixOf2000.
 */
#include "data/TextRecording.h"

#include "ADFTestImages.h"
#include "data/DateTimeFormats.h"
#include "platform/FormatSettings.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace std::string_literals;

namespace {

// 2011-05-03 00:00 UTC in sample time, and as Unix seconds.
constexpr std::int32_t May3 = 4140 * 86400;
// There are 946,684,800 seconds from 1970 to 2000, so a Unix cell of UnixOf2000 + May3 lands at
// sample time May3.
constexpr std::int64_t UnixOf2000 = 946'684'800;

// Holds what one read produced: the return value, the recording and the error, kept together so a
// test can inspect whichever applies.
struct TOutcome {
    bool Read = false;
    TTextRecording Recording;
    TTextImportError Error;
};

// Default settings name no columns and no scales, leaving them to detection, as the expectations
// below assume.
TOutcome Read(const std::string& text, const TTextImportSettings& settings = {}) {
    TOutcome outcome;
    std::istringstream input(text);
    outcome.Read = ReadTextRecording(input, "rec.csv", settings, outcome.Recording, outcome.Error);
    return outcome;
}

// Collects one field of every sample in order, so a whole series compares in one assertion.
std::vector<std::int32_t> Times(const TActivityData& data) {
    std::vector<std::int32_t> times;
    for (const TActivitySample& s : data.Samples) {
        times.push_back(s.Time);
    }
    return times;
}

// A channel that no column fills reads 0 here, as the decimal test expects for channel 1.
std::vector<std::int16_t> Values(const TActivityData& data, int channel) {
    std::vector<std::int16_t> values;
    for (const TActivitySample& s : data.Samples) {
        values.push_back(s.Value(channel));
    }
    return values;
}

// A file of a header and four rows one minute apart from 2011-05-03 00:00 UTC with the activity values
// 10, 20, 30, 40; `time` writes the time cell(s) of minute k.
std::string FourMinutes(const std::string& header, const std::function<std::string(int)>& time,
                        char separator = ',', const std::string& lineEnd = "\n") {
    // With an empty header this still writes a leading line end, which the headerless case keeps
    // as a blank first line and germanRows strips with substr(1).
    std::string text = header + lineEnd;
    for (int k = 0; k < 4; ++k) {
        // Each row is the time cell or cells, the separator and 10, 20, 30 or 40; a time writer
        // may embed a further separator to fill a date and a time column.
        text += time(k) + separator + std::to_string(10 * (k + 1)) + lineEnd;
    }
    return text;
}

// Zero-pads a minute to two digits, which works only for k below 10; the four rows need 0 to 3.
std::string Minute(int k) {
    return "0" + std::to_string(k);
}

class TextRecording : public ::testing::Test {
protected:
    // Day.month.year dates and 24-hour times are set before each test, matching the form of the
    // expected DateText strings.
    void SetUp() override { SetFormatSettings(TFormatSettings{"dd.MM.yyyy", "HH:mm:ss", '.'}); }
    TScopedScriptedDialogs Dialogs;
};

} // namespace

// Fifteen ways of writing the same four minutes must all yield samples at May3 plus 0, 60, 120 and
// 180 s with values 10 to 40, a 60 s interval and the file name as title. Each case also states
// the separator and encoding the reader settles on and how many times were moved onto the grid.
TEST_F(TextRecording, EveryTimeFormSeparatorEncodingQuotingAndHeaderGivesTheSameSamples) {
    struct Case {
        const char* Name;
        std::string Text;
        TTextImportSettings Settings;
        char Separator;
        TTextEncoding Encoding = TTextEncoding::Utf8;
        std::uint64_t Snapped = 0;
    };
    // Local cells at 02:mm with a +2 hour offset must land on 00:mm UTC.
    TTextImportSettings twoHoursEast;
    twoHoursEast.UTCOffsetHours = 2;
    // The explicit column names are stored as UTF-8, so the Windows-1252 case must match them
    // after its header is decoded.
    TTextImportSettings germanNames;
    germanNames.Columns.Time = "Zeit";
    germanNames.Columns.Values[0] = "Aktivit\xC3\xA4t";
    // Rows only: the empty header leaves a leading line break, removed by substr(1), so either
    // header encoding can be prepended.
    const std::string germanRows = FourMinutes(
                                       "", [](int k) { return "03.05.2011 00:" + Minute(k); }, ';')
                                       .substr(1);
    const Case cases[] = {
        {"ISO with T and Z",
         FourMinutes("timestamp,activity", [](int k) { return "2011-05-03T00:" + Minute(k) + ":00Z"; }),
         {},
         ','},
        {"ISO with a blank, no offset, semicolons",
         FourMinutes(
             "time;activity", [](int k) { return "2011-05-03 00:" + Minute(k) + ":00"; }, ';'),
         {},
         ';'},
        {"ISO with its own offset",
         FourMinutes("datetime,counts", [](int k) { return "2011-05-03T02:" + Minute(k) + ":00+02:00"; }),
         {},
         ','},
        {"local times and the UTC offset given",
         FourMinutes("timestamp,activity", [](int k) { return "2011-05-03 02:" + Minute(k); }), twoHoursEast,
         ','},
        {"day.month.year, tabs, CR LF",
         FourMinutes(
             "Time\tActivity", [](int k) { return "03.05.2011 00:" + Minute(k); }, '\t', "\r\n"),
         {},
         '\t'},
        {"month/day/year with AM",
         FourMinutes("timestamp,activity", [](int k) { return "05/03/2011 12:" + Minute(k) + ":00 AM"; }),
         {},
         ','},
        {"Unix seconds",
         FourMinutes("timestamp,activity", [](int k) { return std::to_string(UnixOf2000 + May3 + 60 * k); }),
         {},
         ','},
        {"a date column and a time column",
         FourMinutes(
             "date;time;activity", [](int k) { return "2011-05-03;00:" + Minute(k) + ":00"; }, ';'),
         {},
         ';'},
        {"UTF-8 byte-order mark, capitals",
         FourMinutes("\xEF\xBB\xBFTimestamp,Activity", [](int k) { return "2011-05-03 00:" + Minute(k); }),
         {},
         ','},
        {"quoted fields with separators inside",
         FourMinutes("\"note\",\"timestamp\",\"activity\"",
                     [](int k) { return "\"a, \"\"b\"\"\",\"2011-05-03 00:" + Minute(k) + "\""; }),
         {},
         ','},
        {"notes before the header, names with units and underscores",
         FourMinutes(
             "Logger 17\nStart: 03.05.2011\n\nTime_Stamp;Activity count (n)",
             [](int k) { return "2011-05-03 00:" + Minute(k); }, ';'),
         {},
         ';'},
        {"no header row", FourMinutes("", [](int k) { return "2011-05-03 00:" + Minute(k); }), {}, ','},
        {"Windows-1252 header named explicitly", "Zeit;Aktivit\xE4t\n" + germanRows, germanNames, ';',
         TTextEncoding::Windows1252},
        {"UTF-8 header named explicitly", "Zeit;Aktivit\xC3\xA4t\n" + germanRows, germanNames, ';'},
        {"times a little off the grid",
         FourMinutes("timestamp,activity",
                     [](int k) {
                         // Two cells lie 0.3 s and 0.4 s past their minute; both are moved onto
                         // the grid and counted, giving Snapped 2. The irregular-time refusal
                         // below shows that half an interval or more is refused instead.
                         const char* const times[] = {"00:00:00", "00:01:00.3", "00:02:00.4", "00:03:00"};
                         return std::string("2011-05-03 ") + times[k];
                     }),
         {},
         ',',
         TTextEncoding::Utf8,
         2},
    };
    // SCOPED_TRACE attaches the case name to every failure within the iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TOutcome outcome = Read(c.Text, c.Settings);
        ASSERT_TRUE(outcome.Read) << outcome.Error.Message;
        ASSERT_EQ(outcome.Recording.Datasets.size(), 1u);
        const TActivityData& data = *outcome.Recording.Datasets[0].Data;
        EXPECT_EQ(Times(data), (std::vector<std::int32_t>{May3, May3 + 60, May3 + 120, May3 + 180}));
        EXPECT_EQ(Values(data, 0), (std::vector<std::int16_t>{10, 20, 30, 40}));
        EXPECT_EQ(data.Interval, 60);
        EXPECT_EQ(data.Title(), "rec.csv");
        EXPECT_EQ(outcome.Recording.RowCount, 4u);
        // Only the off-grid case expects a non-zero count.
        EXPECT_EQ(outcome.Recording.SnappedCount, c.Snapped);
        EXPECT_EQ(outcome.Recording.Settings.Separator, c.Separator);
        // Encoding defaults to Utf8 in the cases, so files of plain ASCII are expected to report
        // UTF-8 as well.
        EXPECT_EQ(outcome.Recording.Settings.Encoding, c.Encoding);
    }
}

// A repository-style export with many columns. The reader must pick timestamp, activity-count and
// individual-local-identifier, split rows by individual in order of first appearance and infer a
// 300 s interval. The quoted study name holds a comma that must not split the field.
TEST_F(TextRecording, RepositoryExportWithTwoIndividuals) {
    const std::string text =
        "event-id,visible,timestamp,activity-count,sensor-type,individual-taxon-canonical-name,"
        "tag-local-identifier,individual-local-identifier,study-name\n"
        "1,true,2011-05-03 00:00:00.000,12,acceleration,Canis lupus,T1,Wolf A,\"Wolves, North\"\n"
        "2,true,2011-05-03 00:00:00.000,5,acceleration,Canis lupus,T2,W\xC3\xB6lfin B,\"Wolves, North\"\n"
        "3,true,2011-05-03 00:05:00.000,13,acceleration,Canis lupus,T1,Wolf A,\"Wolves, North\"\n"
        "4,true,2011-05-03 00:10:00.000,7,acceleration,Canis lupus,T2,W\xC3\xB6lfin B,\"Wolves, North\"\n"
        "5,true,2011-05-03 00:15:00.000,14,acceleration,Canis lupus,T1,Wolf A,\"Wolves, North\"\n"
        "6,true,2011-05-03 00:05:00.000,6,acceleration,Canis lupus,T2,W\xC3\xB6lfin B,\"Wolves, North\"\n";
    const TOutcome outcome = Read(text);
    ASSERT_TRUE(outcome.Read) << outcome.Error.Message;
    const TTextRecording& recording = outcome.Recording;
    ASSERT_EQ(recording.Datasets.size(), 2u);
    EXPECT_EQ(recording.Settings.Columns.Individual, "individual-local-identifier");
    EXPECT_EQ(recording.Settings.Columns.Time, "timestamp");
    EXPECT_EQ(recording.Settings.Columns.Values[0], "activity-count");
    EXPECT_EQ(recording.Settings.Interval, 300);

    const TActivityData& wolf = *recording.Datasets[0].Data;
    EXPECT_EQ(wolf.Title(), "Wolf A");
    EXPECT_EQ(recording.Datasets[0].Individual, "Wolf A");
    EXPECT_EQ(recording.Datasets[0].ChannelNames,
              (std::array<std::string, ChannelCount>{"activity-count", "", ""}));
    // Wolf A has rows at 0, 5 and 15 minutes; the absent 10 minutes is a gap, not a refusal.
    EXPECT_EQ(Times(wolf), (std::vector<std::int32_t>{May3, May3 + 300, May3 + 900}));
    EXPECT_EQ(Values(wolf, 0), (std::vector<std::int16_t>{12, 13, 14}));

    const TActivityData& she = *recording.Datasets[1].Data;
    EXPECT_EQ(she.Title(), "W\xC3\xB6lfin B");
    // Her rows arrive as 00:00, 00:10, then 00:05 and come out sorted, so value 6 at 00:05
    // precedes 7 at 00:10.
    EXPECT_EQ(Times(she), (std::vector<std::int32_t>{May3, May3 + 300, May3 + 600}));
    EXPECT_EQ(Values(she, 0), (std::vector<std::int16_t>{5, 6, 7}));
    // As in ADF data, each sample closes its interval: the first begins the day before.
    EXPECT_EQ(she.DateText(), "02.05.2011\xE2\x80\x93"
                              "03.05.2011");
    // Two datasets from one file must still get distinct IDs.
    EXPECT_NE(she.ID(), wolf.ID());
}

// Each channel's scale is the power of ten its most precise cell needs. Enmo's 0.012 has three
// decimals, so times 1000 gives 12, 500 and -250; temperature's 21.5 has one, so times 10 gives
// 215, 220 and -35. The unfilled channel reads 0 with scale 0, and each scale is appended to its
// channel's name.
TEST_F(TextRecording, DecimalValuesTakeTheScaleTheirColumnNeeds) {
    const std::string text = "timestamp,enmo,temperature\n"
                             "2011-05-03 00:00,0.012,21.5\n"
                             "2011-05-03 00:01,0.5,22\n"
                             "2011-05-03 00:02,-0.25,-3.5\n";
    const TOutcome detected = Read(text);
    ASSERT_TRUE(detected.Read) << detected.Error.Message;
    const TTextDataset& dataset = detected.Recording.Datasets[0];
    EXPECT_EQ(Values(*dataset.Data, 0), (std::vector<std::int16_t>{12, 500, -250}));
    EXPECT_EQ(Values(*dataset.Data, 1), (std::vector<std::int16_t>{0, 0, 0}));
    EXPECT_EQ(Values(*dataset.Data, 2), (std::vector<std::int16_t>{215, 220, -35}));
    EXPECT_EQ(dataset.ChannelNames, (std::array<std::string, ChannelCount>{"enmo \xC3\x97"
                                                                           "1000",
                                                                           "",
                                                                           "temperature \xC3\x97"
                                                                           "10"}));
    EXPECT_EQ(detected.Recording.Settings.Scales, (std::array<int, ChannelCount>{1000, 0, 10}));

    // Chosen scales override detection: times 100 on temperature turns 21.5 into 2150.
    TTextImportSettings chosen;
    chosen.Scales = {1000, 0, 100};
    const TOutcome scaled = Read(text, chosen);
    ASSERT_TRUE(scaled.Read) << scaled.Error.Message;
    EXPECT_EQ(Values(*scaled.Recording.Datasets[0].Data, 2), (std::vector<std::int16_t>{2150, 2200, -350}));

    // A scale too small for the decimals would round: refused where it happens.
    chosen.Scales = {100, 0, 10};
    const TOutcome rounded = Read(text, chosen);
    ASSERT_FALSE(rounded.Read);
    EXPECT_EQ(rounded.Error.Line, 2u);
    EXPECT_EQ(rounded.Error.Column, "enmo");
    EXPECT_NE(rounded.Error.Message.find("more decimals than a scale of \xC3\x97"
                                         "100"),
              std::string::npos)
        << rounded.Error.Message;
}

// Rows out of order, a repeated time and jumps forward are written both ways. The text reader must
// reproduce the ADF reader's samples, segments, interval, mode, time range and texts exactly.
TEST_F(TextRecording, GapsDuplicatesAndUnsortedRowsEndAsTheADFReaderLeavesThem) {
    // The same records, in the same order, as a text file and as an ADF image (mode 1: 300 s).
    const std::vector<TTestRecord> records = {
        {1192320, 5, 1}, {1192322, 7, 2}, {1192321, 6, 3}, {1192321, 9, 4},
        {1192330, 8, 5}, {1192323, 3, 6}, {1192350, 4, 7}, {1192323, 2, 8},
    };
    std::string text = "timestamp,activity-x,activity-y\n";
    for (std::size_t k = 0; k < records.size(); ++k) {
        const TTestRecord& r = records[k];
        // Each index counts 300 s steps from 2000, so the Unix cell is UnixOf2000 + 300 times
        // Index; Channel1 and Channel2 fill the two activity columns.
        text += std::to_string(UnixOf2000 + std::int64_t{r.Index} * 300) + "," + std::to_string(r.Channel1) +
                "," + std::to_string(r.Channel2) + "\n";
        // After the fifth record, an extra row with NA in the first activity column goes in. It is
        // counted in MissingCount, and since the image lacks it, the sample comparison expects no
        // sample from it.
        if (k == 4) {
            text += std::to_string(UnixOf2000 + std::int64_t{1192331} * 300) + ",NA,3\n";
        }
    }
    const TOutcome outcome = Read(text);
    ASSERT_TRUE(outcome.Read) << outcome.Error.Message;
    EXPECT_EQ(outcome.Recording.MissingCount, 1u);
    const TActivityData& fromText = *outcome.Recording.Datasets[0].Data;

    TActivityData fromADF;
    ASSERT_TRUE(LoadImage(fromADF, MakeADFImage(records, {.ModeCode = 1})));
    ASSERT_EQ(fromText.SampleCount(), fromADF.SampleCount());
    for (int i = 0; i < fromADF.SampleCount(); ++i) {
        EXPECT_EQ(fromText.Samples[i].Time, fromADF.Samples[i].Time) << i;
        EXPECT_EQ(fromText.Samples[i].Channel1, fromADF.Samples[i].Channel1) << i;
        EXPECT_EQ(fromText.Samples[i].Channel2, fromADF.Samples[i].Channel2) << i;
    }
    ASSERT_EQ(fromText.SegmentCount(), fromADF.SegmentCount());
    for (int k = 0; k < fromADF.SegmentCount(); ++k) {
        EXPECT_EQ(fromText.Segments[k].First, fromADF.Segments[k].First);
        EXPECT_EQ(fromText.Segments[k].Last, fromADF.Segments[k].Last);
    }
    EXPECT_EQ(fromText.Interval, fromADF.Interval);
    EXPECT_EQ(fromText.Mode, fromADF.Mode);
    EXPECT_DOUBLE_EQ(fromText.FirstTime, fromADF.FirstTime);
    EXPECT_DOUBLE_EQ(fromText.LastTime, fromADF.LastTime);
    EXPECT_EQ(fromText.DateText(), fromADF.DateText());
    EXPECT_EQ(fromText.ModeText(), fromADF.ModeText());
    // Only the text side's State is checked; it must end Loaded.
    EXPECT_EQ(fromText.State, TDatasetState::Loaded);
}

TEST_F(TextRecording, EveryRefusalNamesItsPlaceAndLoadsNothing) {
    struct Case {
        const char* Name;
        std::string Text;
        TTextImportSettings Settings;
        std::string Message;
        std::uint64_t Line;
        std::string Column;
        std::uint64_t RefusedRows = 0;
    };
    const std::string header = "timestamp,activity\n";
    // Names a value column that the header lacks.
    TTextImportSettings namedCounts;
    namedCounts.Columns.Time = "timestamp";
    namedCounts.Columns.Values[0] = "counts";
    // Names an individual column but neither the time nor channel 1.
    TTextImportSettings onlyIndividual;
    onlyIndividual.Columns.Individual = "individual";
    // 7 is not among the scales 1, 10, 100 and 1000.
    TTextImportSettings oddScale;
    oddScale.Scales = {7, 0, 0};
    const Case cases[] = {
        {"empty file", "", {}, "\"rec.csv\": is empty.", 0, ""},
        {"header only", header, {}, "\"rec.csv\": has no data rows.", 0, ""},
        {"no time column", "a,b\n1,2\n", {}, "no time column", 1, ""},
        {"no activity column", "timestamp,foo\n2011-05-03 00:00,1\n", {}, "no activity column", 1, ""},
        {"times that do not parse",
         header + "2011-05-03 00:00,1\n2011-05-03 00:0x,2\n2011-05-03 00:02,3\nyesterday,4\n",
         {},
         "\"rec.csv\": 2 rows refused, nothing imported.\nline 3, column \"timestamp\": \"2011-05-03 00:0x\" "
         "is "
         "not a time.\nline 5, column \"timestamp\": \"yesterday\" is not a time.",
         3,
         "timestamp",
         2},
        {"a value that does not parse",
         header + "2011-05-03 00:00,1\n2011-05-03 00:01,abc\n",
         {},
         "line 3, column \"activity\": \"abc\" is not a number.",
         3,
         "activity",
         1},
        {"a value out of range",
         header + "2011-05-03 00:00,32767\n2011-05-03 00:01,32768\n",
         {},
         "line 3, column \"activity\": \"32768\" lies outside -32768 to 32767.",
         3,
         "activity",
         1},
        {"a decimal value out of range once scaled",
         header + "2011-05-03 00:00,40.125\n2011-05-03 00:01,1\n",
         {},
         "line 2, column \"activity\": \"40.125\" \xC3\x97"
         "1000 lies outside",
         2,
         "activity",
         1},
        {"more decimals than any scale keeps",
         header + "2011-05-03 00:00,0.0001\n2011-05-03 00:01,1\n",
         {},
         "more decimals than a scale of \xC3\x97"
         "1000 keeps",
         2,
         "activity",
         1},
        {"an irregular time",
         header + "2011-05-03 00:00,1\n2011-05-03 00:01,1\n2011-05-03 00:02:30,1\n2011-05-03 00:03,1\n"
                  "2011-05-03 00:04,1\n",
         {},
         "\"rec.csv\", line 4, column \"timestamp\": the time lies half an interval (60 s) or more off the "
         "grid",
         4,
         "timestamp",
         1},
        {"a zero byte",
         header + "2011-05-03 00:00,1\n2011-05-03\0 00:01,1\n"s,
         {},
         "\"rec.csv\", line 3: a zero byte: not a text file.",
         3,
         ""},
        {"a picture",
         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         {},
         "a zero byte: not a text file.",
         3,
         ""},
        {"UTF-16", std::string("\xFF\xFEt\0i\0m\0e\0", 10), {}, "a zero byte: not a text file.", 1, ""},
        {"a named column missing", header + "2011-05-03 00:00,1\n", namedCounts,
         "\"rec.csv\", line 1: no header row names the column \"counts\".", 1, ""},
        {"too few fields",
         "timestamp,x,activity\n2011-05-03 00:00,1\n",
         {},
         "line 2: has 2 fields, too few for the columns read.",
         2,
         "",
         1},
        {"a quote not closed",
         header + "\"2011-05-03 00:00,1\n",
         {},
         "line 2: a quote is not closed.",
         2,
         "",
         1},
        {"a time before 2000",
         header + "1999-12-31 23:00,1\n1999-12-31 23:01,1\n",
         {},
         "\"1999-12-31 23:00\" lies outside 2000-01-01 to 2068-01-19 (UTC).",
         2,
         "timestamp",
         2},
        {"one time only", header + "2011-05-03 00:00,1\n", {}, "no interval can be told", 0, ""},
        {"steps over a day",
         header + "2011-05-03 00:00,1\n2011-05-05 00:00,1\n",
         {},
         "longer than a day",
         0,
         ""},
        {"no value at all",
         header + "2011-05-03 00:00,NA\n2011-05-03 00:01,\n",
         {},
         "no row has a value.",
         0,
         ""},
        {"an individual not named",
         "timestamp,activity,individual\n2011-05-03 00:00,1,A\n2011-05-03 00:01,1,\n",
         {},
         "line 3, column \"individual\": no individual is named.",
         3,
         "individual",
         1},
        {"named columns without a time", header + "2011-05-03 00:00,1\n", onlyIndividual,
         "named columns must include the time and channel 1.", 0, ""},
        {"a scale that is none", header + "2011-05-03 00:00,1\n", oddScale,
         "the scale must be 1, 10, 100 or 1000.", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOutcome outcome;
        // This is a sentinel row count that a refusal must leave untouched, showing nothing is
        // written into the recording on failure.
        outcome.Recording.RowCount = 777;
        std::istringstream input(c.Text);
        ASSERT_FALSE(ReadTextRecording(input, "rec.csv", c.Settings, outcome.Recording, outcome.Error));
        // Messages are matched by substring, so a case may quote only its distinctive part.
        EXPECT_NE(outcome.Error.Message.find(c.Message), std::string::npos) << outcome.Error.Message;
        EXPECT_EQ(outcome.Error.Line, c.Line);
        EXPECT_EQ(outcome.Error.Column, c.Column);
        EXPECT_EQ(outcome.Error.RefusedRows, c.RefusedRows);
        EXPECT_EQ(outcome.Recording.RowCount, 777u);
        EXPECT_TRUE(outcome.Recording.Datasets.empty());
    }
}

TEST_F(TextRecording, RefusalsListTheFirstFewAndCountAll) {
    std::string text = "timestamp,activity\n";
    for (int k = 0; k < 9; ++k) {
        text += "2011-05-03 00:0" + std::to_string(k) + ",x\n";
    }
    const TOutcome outcome = Read(text);
    ASSERT_FALSE(outcome.Read);
    EXPECT_EQ(outcome.Error.RefusedRows, 9u);
    EXPECT_NE(outcome.Error.Message.find("9 rows refused"), std::string::npos);
    EXPECT_NE(outcome.Error.Message.find("line 6,"), std::string::npos);
    EXPECT_EQ(outcome.Error.Message.find("line 7,"), std::string::npos) << outcome.Error.Message;
}

TEST_F(TextRecording, FileWithoutLineBreaksIsRefusedWithoutReadingItWhole) {
    TTempFolder folder;
    const std::string path = folder.File("huge.csv");
    {
        std::ofstream file(path, std::ios::binary);
        const std::string letters(MaxTextLineLength, 'x');
        for (int k = 0; k < 3; ++k) {
            file << letters;
        }
    }
    // Two gigabytes that the file system need not hold: the rest is a hole read as zero bytes.
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
    TTextRecording recording;
    TTextImportError error;
    ASSERT_FALSE(ReadTextRecordingFile(path, {}, recording, error));
    // The message shows the file's base name, not the full temporary path.
    EXPECT_EQ(error.Message,
              "\"huge.csv\", line 1: no line break within 1048576 bytes: not a text recording.");
    EXPECT_EQ(error.Line, 1u);

    // A file that does not exist fails at opening, with a message of its own.
    EXPECT_FALSE(ReadTextRecordingFile(folder.File("absent.csv"), {}, recording, error));
    EXPECT_EQ(error.Message, "\"absent.csv\" cannot be opened.");
}

TEST_F(TextRecording, LargeFileReadInTwoHalvesGivesWhatOneReadingGives) {
    // Past the size from which a file's halves are read at the same time: two animals in turns of a day,
    // so that both have rows in both halves, one of them with its rows of a day out of order.
    std::string text = "timestamp;activity;individual\n";
    // Starts at 1 to count the header; each row adds one, so the late fault's line number can be
    // worked out.
    std::int64_t lines = 1;
    // Whole days of both animals are added until the text passes 13 MiB, putting the file past the
    // size from which halves are read.
    for (int day = 0; text.size() < (13u << 20); ++day) {
        for (const char* animal : {"Fox", "Badger"}) {
            for (int minute = 0; minute < 1440; ++minute) {
                // On days 3, 10, 17 and so on, Badger's minutes are written backwards from 1439 to
                // 0, so its rows within that day are out of order.
                const int shown = animal[0] == 'B' && day % 7 == 3 ? 1439 - minute : minute;
                text += std::to_string(UnixOf2000 + May3 + day * 86400 + shown * 60) + ";" +
                        std::to_string((day * 31 + minute) % 300) + ";" + animal + "\n";
                ++lines;
            }
        }
    }
    TTempFolder folder;
    const std::string path = folder.File("rec.csv");
    WriteBinaryFile(path, std::vector<unsigned char>(text.begin(), text.end()));

    TTextRecording halves;
    TTextImportError error;
    ASSERT_TRUE(ReadTextRecordingFile(path, {}, halves, error)) << error.Message;
    // The same text read from a stream in one pass is the reference for the file read in halves.
    const TOutcome whole = Read(text);
    ASSERT_TRUE(whole.Read) << whole.Error.Message;
    EXPECT_EQ(halves.RowCount, whole.Recording.RowCount);
    ASSERT_EQ(halves.Datasets.size(), 2u);
    ASSERT_EQ(whole.Recording.Datasets.size(), 2u);
    for (std::size_t d = 0; d < 2; ++d) {
        const TActivityData& a = *halves.Datasets[d].Data;
        const TActivityData& b = *whole.Recording.Datasets[d].Data;
        EXPECT_EQ(a.Title(), b.Title());
        EXPECT_EQ(Times(a), Times(b));
        EXPECT_EQ(Values(a, 0), Values(b, 0));
    }
    // Fox's rows come first in the file, so Fox is the first dataset.
    EXPECT_EQ(halves.Datasets[0].Data->Title(), "Fox");

    // Faults in both halves are listed in the order of their lines, numbered through the whole file.
    const std::size_t early = text.find('\n', 1000) + 1;
    text.replace(early, text.find(';', early) - early, "early");
    // late is the start of the line holding the byte 1000 before the end, well inside the second
    // half; its time cell becomes the word late.
    const std::size_t late = text.rfind('\n', text.size() - 1000) + 1;
    text.replace(late, text.find(';', late) - late, "late");
    WriteBinaryFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    ASSERT_FALSE(ReadTextRecordingFile(path, {}, halves, error));
    EXPECT_EQ(error.RefusedRows, 2u);
    // Its number is the total line count minus the line breaks from that line to the end, plus
    // one. Every row ends in a break, so those breaks count the late line and every line after it.
    const std::string lateLine =
        "line " + std::to_string(lines - std::count(text.begin() + late, text.end(), '\n') + 1);
    // The late fault's entry must directly follow the early one's, in line order across both
    // halves.
    EXPECT_NE(
        error.Message.find("\"early\" is not a time.\n" + lateLine + ", column \"timestamp\": \"late\""),
        std::string::npos)
        << error.Message;
}
