/*
 * Tests for the cache file and its neighbours: the 78-byte header and the six-byte sample records
 * TCacheImage writes, which mode and interval pairs CheckCacheMode accepts, times a file cannot
 * hold, and day-number dates. Also tested are port parsing, the stored connection list, and the
 * download loader's request checks and its stop behaviour. Records are read straight from the
 * image's byte vector, the first one starting right after the header.
 */
#include "db/CacheFile.h"
#include "data/ADFFormat.h"
#include "db/Connections.h"
#include "db/ThrDBLoader.h"

#include <gtest/gtest.h>

namespace {

TEST(CacheFileTest, HeaderCarriesCodeAndIntervalAsTheReaderResolvesThem) {
    const struct {
        int Code;
        int Interval;
        int Parameter;
    } cases[] = {{2, 152, 2}, {1, 300, 1}, {0, 300, 0}, {5, 64, 8}, {7, 2040, 255}};
    for (const auto& entry : cases) {
        EXPECT_FALSE(CheckCacheMode(entry.Code, entry.Interval)) << entry.Code << "/" << entry.Interval;
        const TCacheImage image({1, entry.Code, entry.Interval, 0x01020304, 0, 1});
        const std::vector<std::uint8_t>& bytes = image.Bytes();
        ASSERT_EQ(bytes.size(), 78u);
        EXPECT_EQ(bytes[0], 4);
        EXPECT_EQ(bytes[3], 1);
        EXPECT_EQ(bytes[27], entry.Code);
        EXPECT_EQ(bytes[28], entry.Parameter);
        EXPECT_EQ(bytes[29], 0); // no temperatures
    }
    // Test modes, intervals a code does not fix, and intervals the header byte cannot carry.
    for (const auto& [code, interval] : std::vector<std::pair<int, int>>{
             {8, 300}, {10, 64}, {1, 64}, {2, 300}, {5, 300}, {5, 4}, {4, 2048}, {11, 300}, {-1, 300}}) {
        // Every refusal uses this one message built from the code and the interval. value_or("")
        // turns an unexpected acceptance into an empty string, so the check fails and shows the
        // message.
        EXPECT_EQ(CheckCacheMode(code, interval).value_or(""),
                  "Activity mode " + std::to_string(code) + " with an interval of " +
                      std::to_string(interval) + " s can not be processed.");
    }
}

// Each time becomes a count of 300-second steps since 2000-01-01 00:00:00, with exact halves going
// to the even count. 00:07:30 is 1.5 steps and gives 2, 00:12:30 is 2.5 steps and also gives 2,
// and half a second later it gives 3. 2011-05-03 is 4140 days on, so 00:05 there is 4140 * 288 + 1
// = 1192321. The trailing "+00" offset is accepted.
TEST(CacheFileTest, RowsBecomeSampleIndicesRoundedToEven) {
    TCacheImage image({1, 1, 300, 1, 0, 1});
    const struct {
        const char* Time;
        std::uint32_t Index;
    } rows[] = {{"2000-01-01 00:00:00", 0},        {"2000-01-01 00:05:00", 1},
                {"2000-01-01 00:07:30", 2},        {"2000-01-01 00:12:30", 2},
                {"2000-01-01 00:12:30.5", 3},      {"2011-05-03 00:05:00", 1192321},
                {"2001-01-01 00:00:00+00", 105408}};
    for (const auto& row : rows) {
        image.AddRow(row.Time, 300, -1);
    }
    const std::vector<std::uint8_t>& bytes = image.Bytes();
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        // Record k starts at byte 78 + 6k. Its bytes 3 to 5 are the low byte of 300, then 0xFF for
        // the -1 argument, then 103, the same for every row.
        const std::uint8_t* record = bytes.data() + 78 + 6 * k;
        EXPECT_EQ(ReadADFSampleIndex(record), rows[k].Index) << rows[k].Time;
        EXPECT_EQ(record[3], 300 & 0xFF);
        EXPECT_EQ(record[4], 0xFF);
        EXPECT_EQ(record[5], 103);
    }
}

// With 8-second steps, 2004-04-01 is 1552 days after 2000-01-01, or 16761600 steps, below 2^24 =
// 16777216; five days later it is 16815600 and the row is refused. Times before 2000, text that is
// no time and impossible dates also throw, and a refused row adds no bytes.
TEST(CacheFileTest, RefusesTimesTheFileCannotHold) {
    TCacheImage eightSeconds({1, 4, 8, 1, 0, 1});
    EXPECT_NO_THROW(eightSeconds.AddRow("2004-04-01 00:00:00", 0, 0));
    for (const char* time :
         {"2004-04-06 00:00:00", "1999-12-31 23:59:00", "yesterday", "2011-02-30 00:00:00"}) {
        EXPECT_THROW(eightSeconds.AddRow(time, 0, 0), TCacheFileError) << time;
    }
    EXPECT_EQ(eightSeconds.Bytes().size(), 78u + 6);
}

// Day 0 is 30.12.1899, so 36526 is 01.01.2000 and 40666 is 03.05.2011. The text is day.month.year,
// with day and month in two digits.
TEST(CacheFileTest, DatesOfTheStatementAreDayMonthYear) {
    EXPECT_EQ(DayNumberText(40666), "03.05.2011");
    EXPECT_EQ(DayNumberText(36526), "01.01.2000");
    EXPECT_EQ(DayNumberText(0), "30.12.1899");
}

// Only whole numbers from 1 to 65535 pass; a leading plus and leading zeros are allowed. A minus,
// a leading space, a decimal point, or twenty digits, too many for a 64-bit integer, are all
// refused.
TEST(ConnectionsTest, PortsAreWholeNumbersFrom1To65535) {
    for (const auto& [text, port] : std::vector<std::pair<std::string, int>>{
             {"5432", 5432}, {"+5432", 5432}, {"05432", 5432}, {"1", 1}, {"65535", 65535}}) {
        EXPECT_EQ(ParsePort(text), port) << text;
    }
    for (const char* text :
         {"", "0", "65536", "12.5", "abc", "-5432", "+", " 5432", "99999999999999999999"}) {
        EXPECT_FALSE(ParsePort(text)) << text;
    }
}

// Quotes and backslashes in every field survive storage. IndexOf compares names case-sensitively.
// TextAt gives the stored JSON with members in the order Name, Host, Port, Database, Username,
// Password, and rfind at position 0 checks that it starts with that text.
TEST(ConnectionsTest, RecordsKeepQuotesAndBackslashesAndTheirOrder) {
    TSettings settings;
    TConnectionList connections(settings);
    const TConnectionRecord record{
        "Main \"db\"", {"host\\name", 5433, "data\"base", "us\\er", "pass \"word\""}, true};
    connections.Add(record);
    connections.Add({"Second", {"h", 1, "d", "u", ""}, true});
    ASSERT_EQ(connections.Count(), 2);
    EXPECT_EQ(connections.IndexOf("Second"), 1);
    EXPECT_EQ(connections.IndexOf("second"), -1);
    const TConnectionRecord read = connections.At(0);
    EXPECT_EQ(read.Name, record.Name);
    EXPECT_EQ(read.Parameters.Host, record.Parameters.Host);
    EXPECT_EQ(read.Parameters.Port, 5433);
    EXPECT_EQ(read.Parameters.Database, record.Parameters.Database);
    EXPECT_EQ(read.Parameters.Username, record.Parameters.Username);
    EXPECT_EQ(read.Parameters.Password, record.Parameters.Password);
    EXPECT_EQ(connections.TextAt(1).rfind(
                  R"({"Name":"Second","Host":"h","Port":1,"Database":"d","Username":"u","Password":""})", 0),
              0u);

    // Writing a foreign value straight into the settings under the first record's password key
    // leaves a password text the list cannot read. Reading then flags it as invalid and gives an
    // empty password, instead of throwing.
    TSettingsHandle handle(settings);
    handle.Set("Connections.0.Password", "\"garbage\"");
    const TConnectionRecord broken = connections.At(0);
    EXPECT_FALSE(broken.PasswordValid);
    EXPECT_EQ(broken.Parameters.Password, "");
    // Deleting index 0 shifts the later record down to index 0.
    connections.Delete(0);
    EXPECT_EQ(connections.NameAt(0), "Second");
}

// Each case pairs the same valid members with one broken Animal, Code or dt: text, a fraction, a
// code outside those accepted, or a negative number. The answer must fail with the generic refusal
// and still carry the job's ID, so the caller can match it.
TEST(LoaderTest, RefusesJobsWithNumbersOutOfRangeBeforeConnecting) {
    TPgConnection connection;
    const std::string valid = R"("Host":"127.0.0.1","Port":1,"Database":"d","Username":"u","Password":"",)"
                              R"("Collar":1,"StartDate":40666,"EndDate":40667,"ID":"job1")";
    for (const char* members : {R"("Animal":"1; DROP TABLE x","Code":1,"dt":300)",
                                R"("Animal":1.5,"Code":1,"dt":300)", R"("Animal":1,"Code":11,"dt":300)",
                                R"("Animal":1,"Code":1,"dt":-300)", R"("Animal":-1,"Code":1,"dt":300)"}) {
        const TDBLoaderMessage answer =
            RunDownloadJob("{" + std::string(members) + "," + valid + "}", "/nonexistent", connection,
                           [](std::shared_ptr<pg_cancel>) {});
        EXPECT_TRUE(answer.Failed);
        EXPECT_EQ(answer.Text, "Error: Invalid download request.") << members;
        EXPECT_EQ(answer.ID, "job1");
    }
}

// The first job has no connection members, so its answer shows that the thread runs. The second
// points at an address not expected to reply, so it is still running when Stop is called with a
// 200 ms limit, and no answer may arrive after the loader is gone.
TEST(LoaderTest, AStoppedLoaderAnswersNothingMore) {
    TAnswerQueue answers;
    {
        TDBLoader loader("/nonexistent",
                         [&answers](TDBLoaderMessage answer) { answers.Post(std::move(answer)); });
        loader.Queue(R"({"ID":"first"})");
        EXPECT_EQ(answers.Wait(std::chrono::seconds(10)).value_or(TDBLoaderMessage{}).ID, "first");
        // The thread may be anywhere in this job when it is told to stop: it must not answer it.
        loader.Queue(R"({"ID":"second","Host":"10.255.255.1","Port":5432,"Animal":1,"Code":1,"dt":300,)"
                     R"("Collar":1,"StartDate":40666,"EndDate":40667,"Username":"u","Password":""})");
        loader.Stop(std::chrono::milliseconds(200));
    }
    EXPECT_FALSE(answers.Wait(std::chrono::milliseconds(300)));
}

} // namespace
