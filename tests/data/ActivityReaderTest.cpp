/*
 * Tests for the activity data reader: it must reject damaged images in a fixed check order with
 * one error message, resolve mode codes to a mode and interval, decode records into sorted samples
 * with times, channels and temperatures, and drop invalid or out-of-range records. Each test
 * builds an image with MakeADFImage and loads it through LoadImage, LoadFromStream or
 * LoadFromFile. The fixture sets the date format and uses dialogs that note the busy depth
 * whenever a message is shown. The last test checks that a file large enough to be decoded in two
 * halves gives the same dataset as a plain sequential pass.
 */
#include "ADFTestImages.h"

#include "data/DateTimeFormats.h"
#include "platform/FormatSettings.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both rejections and files that cannot be opened must show this caption.
const char* const Caption = "Load Activity Data File";

// Remembers whether the busy cursor was on when a message was shown.
class TBusyWatchingDialogs : public TScopedScriptedDialogs {
public:
    // The busy depth is noted before the base call, so the entry matches the message the base
    // class adds.
    void ShowMessage(const std::string& text, const std::string& caption, TMessageKind kind) override {
        BusyWhenShown.push_back(BusyDepth);
        TScopedScriptedDialogs::ShowMessage(text, caption, kind);
    }
    // Holds one entry per shown message, in the same order as Messages, so both must be cleared
    // together.
    std::vector<int> BusyWhenShown;
};

// Keeps sample order, so a comparison checks both which records survived and how they were sorted.
std::vector<std::int32_t> Times(const TActivityData& dataset) {
    std::vector<std::int32_t> times;
    for (const TActivitySample& s : dataset.Samples) {
        times.push_back(s.Time);
    }
    return times;
}

class ActivityReader : public ::testing::Test {
protected:
    // The expected DateText strings, such as 03.05.2011, assume this day.month.year pattern.
    void SetUp() override { SetFormatSettings(TFormatSettings{"dd.MM.yyyy", "HH:mm:ss", '.'}); }
    TBusyWatchingDialogs Dialogs;
};

} // namespace

TEST_F(ActivityReader, RejectsEachFaultWithItsMessageInCheckOrder) {
    struct Case {
        const char* Name;
        std::function<void(std::vector<std::uint8_t>&)> Damage;
        const char* Message;
    };
    const std::string tooSmall = "File size is too small for a valid Orbicol data file.";
    const std::string sizeMismatch = "File size does not match an Activity Data File.";
    const std::string badMode = "Activity mode of file can not be processed.";
    // Most cases break two checks at once, and the expected message shows which check runs first.
    // For example, 77 bytes with byte 4 changed must report the size, so the size check comes
    // before the magic check.
    const Case cases[] = {
        {"empty", [](auto& image) { image.clear(); }, tooSmall.c_str()},
        {"77 bytes with a wrong magic",
         [](auto& image) {
             image.resize(77);
             image[4] = 0;
         },
         tooSmall.c_str()},
        {"magic", [](auto& image) { image[7] = 0x5B; }, "Not a Orbicol data file."},
        {"magic before data type",
         [](auto& image) {
             image[5] = 0;
             image[24] = 1;
         },
         "Not a Orbicol data file."},
        {"data type", [](auto& image) { image[24] = 6; }, "File does not contain activity data."},
        {"data type before collar type",
         [](auto& image) {
             image[24] = 8;
             image[25] = 0;
         },
         "File does not contain activity data."},
        {"collar type", [](auto& image) { image[25] = 2; }, "Collar type of data is not valid."},
        {"collar type before size",
         [](auto& image) {
             image[25] = 4;
             // The extra byte also moves the size off the record grid, but the collar message must
             // still win.
             image.push_back(0);
         },
         "Collar type of data is not valid."},
        {"partial record", [](auto& image) { image.resize(image.size() - 1); }, sizeMismatch.c_str()},
        {"size before mode",
         [](auto& image) {
             // Mode 9 together with a wrong size must report the size, so the size check comes
             // before the mode check.
             image[27] = 9;
             image.push_back(0);
         },
         sizeMismatch.c_str()},
        {"mode 8", [](auto& image) { image[27] = 8; }, badMode.c_str()},
        {"mode code 11 and above", [](auto& image) { image[27] = 200; }, badMode.c_str()},
        {"modes 4 to 7 without an interval",
         [](auto& image) {
             // In the ResolveMode cases the interval for codes 5 and 7 is eight times the
             // parameter, so parameter 0 leads to a zero interval.
             image[27] = 6;
             image[28] = 0;
         },
         badMode.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh image per case keeps one case's damage from reaching the next.
        std::vector<std::uint8_t> image = MakeADFImage({{10, 1, 2, 110}, {11, 3, 4, 111}});
        c.Damage(image);
        TActivityData dataset;
        // The ID is taken before loading, so a rejected load is shown to leave it as it was.
        const std::string id = dataset.ID();
        // The fixture's dialogs live across all cases, so each case starts from empty lists.
        Dialogs.Messages.clear();
        Dialogs.BusyWhenShown.clear();

        EXPECT_FALSE(LoadImage(dataset, image));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Text, c.Message);
        EXPECT_EQ(Dialogs.Messages[0].Caption, Caption);
        EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::Error);
        // The message must appear while the busy cursor is on at depth 1, and the next line checks
        // that it is off again afterwards.
        EXPECT_EQ(Dialogs.BusyWhenShown[0], 1);
        EXPECT_EQ(Dialogs.BusyDepth, 0);
        // Nothing of the rejected image reached the dataset.
        EXPECT_EQ(dataset.State, TDatasetState::New);
        EXPECT_EQ(dataset.SampleCount(), 0);
        EXPECT_EQ(dataset.Mode, 0);
        EXPECT_EQ(dataset.Interval, 0);
        EXPECT_EQ(dataset.ID(), id);
        EXPECT_EQ(dataset.DateText(), "No dates yet");
        EXPECT_EQ(dataset.ModeText(), "No mode selected yet");
    }
}

// ResolveMode itself rejects nothing. Code 12 comes back as mode 12 at 300 s, and the refusal of
// modes 8 and above belongs to the reader.
TEST(ResolveModeTest, ModeAndInterval) {
    struct Case {
        int Code, Parameter, Mode, Interval;
    };
    // Parameter 1 turns codes 0 and 3 into mode 1 at 300 s. Code 0 with parameter 3 gives mode 3
    // at 64 s. For codes 5, 7 and 10 the interval is 8 × parameter: 10 gives 80, 255 gives 2040
    // and 4 gives 32.
    const Case cases[] = {
        {2, 3, 2, 152}, {0, 3, 3, 64},  {3, 0, 3, 64},  {5, 10, 5, 80},    {1, 2, 1, 300},  {0, 0, 0, 300},
        {3, 9, 3, 64},  {0, 1, 1, 300}, {3, 1, 1, 300}, {7, 255, 7, 2040}, {10, 4, 10, 32}, {12, 4, 12, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "A=" << c.Code << " B=" << c.Parameter);
        const TModeAndInterval result =
            ResolveMode(static_cast<std::uint8_t>(c.Code), static_cast<std::uint8_t>(c.Parameter));
        EXPECT_EQ(result.Mode, c.Mode);
        EXPECT_EQ(result.Interval, c.Interval);
    }
}

TEST_F(ActivityReader, DecodesRecordsTimesAndTexts) {
    // 2011-05-03 06:00 and 2011-06-17 12:00 UTC at 300 s.
    const auto indexOf = [](double dateTime) {
        // Mode code 1 resolves to 300 s, so the record index counts 300 s steps since 2000.
        return static_cast<std::uint32_t>(SecondsSince2000(dateTime) / 300);
    };
    // Adding 0.25 of a day gives 06:00. The 0.5 on the next line gives 12:00.
    const std::uint32_t first = indexOf(EncodeDate(2011, 5, 3) + 0.25);
    const std::uint32_t last = indexOf(EncodeDate(2011, 6, 17) + 0.5);
    TActivityData dataset;
    ASSERT_TRUE(
        LoadImage(dataset, MakeADFImage({{first, 200, 7, 0}, {first + 1, 0, 255, 255}, {last, 5, 6, 103}},
                                        {.Collar = 4711, .ModeCode = 1})));
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Dialogs.BusyDepth, 0);
    EXPECT_EQ(dataset.State, TDatasetState::Loaded);
    EXPECT_EQ(dataset.Mode, 1);
    EXPECT_EQ(dataset.Interval, 300);
    ASSERT_EQ(dataset.SampleCount(), 3);
    const TActivitySample s0 = dataset.GetSample(0);
    const TActivitySample s1 = dataset.GetSample(1);
    // A sample's time is index × 300 seconds since 2000.
    EXPECT_EQ(s0.Time, static_cast<std::int32_t>(first * 300));
    EXPECT_EQ(s0.Channel1, 200);
    EXPECT_EQ(s0.Channel2, 7);
    // Temperature byte 0 gives −103 and byte 255 gives 152, which are the bounds the fuzz test
    // accepts.
    EXPECT_EQ(s0.Temperature, -103);
    EXPECT_EQ(s1.Channel2, 255);
    EXPECT_EQ(s1.Temperature, 152);
    // The collar number 4711 is stored low byte first in the first two header bytes.
    EXPECT_EQ(dataset.Header[0], 4711 % 256);
    EXPECT_EQ(dataset.Header[1], 4711 / 256);
    // A sample's time marks the end of its interval, so FirstTime starts 299 s before the first
    // sample.
    EXPECT_DOUBLE_EQ(dataset.FirstTime, SampleDateTime(first * 300 - 299));
    EXPECT_DOUBLE_EQ(dataset.LastTime, SampleDateTime(last * 300));
    EXPECT_EQ(dataset.DateText(), "03.05.2011\xE2\x80\x93"
                                  "17.06.2011");
    EXPECT_EQ(dataset.ModeText(), "Activity measurement, 300s");
    // The gap of about 45 days between the second and third records splits the samples into two
    // segments.
    EXPECT_EQ(dataset.SegmentCount(), 2);
}

TEST_F(ActivityReader, ModeTextNamesResolvedModeAndInterval) {
    struct Case {
        int Code, Parameter;
        const char* Text;
    };
    const Case cases[] = {
        {2, 3, "Activity measurement, 152s"},
        {0, 0, "No activity available, 300s"},
        {5, 10, "Head angle / acceleration threshold, 80s"},
        {7, 1, "Avg. front-back / up-down raw data, 8s"},
    };
    for (const Case& c : cases) {
        TActivityData dataset;
        ASSERT_TRUE(
            LoadImage(dataset, MakeADFImage({{1, 1, 1, 110}},
                                            {.ModeCode = static_cast<std::uint8_t>(c.Code),
                                             .ModeParameter = static_cast<std::uint8_t>(c.Parameter)})));
        // Code 7 with parameter 1 shows 8s, one step of 8 s.
        EXPECT_EQ(dataset.ModeText(), c.Text);
    }
}

TEST_F(ActivityReader, IndexIsBigEndianAndBoundedToThirtyOneBits) {
    TActivityData dataset;
    // 300 s: the bound is 2147483647 div 300 = 7158278.
    ASSERT_TRUE(LoadImage(
        dataset,
        MakeADFImage(
            {{0x000100, 1, 1, 110}, {7158277, 2, 2, 110}, {7158278, 3, 3, 110}, {0xFFFFFF, 4, 4, 110}})));
    // Index bytes 00 01 00 read big-endian give 256, and 256 × 300 = 76800. Index 7158278 and
    // 0xFFFFFF are dropped because 7158278 × 300 would pass 2147483647, while 7158277 × 300 =
    // 2147483100 still fits.
    EXPECT_EQ(Times(dataset), (std::vector<std::int32_t>{76800, 7158277 * 300}));
    // 76800 s is 2000-01-01 21:20 UTC.
    EXPECT_DOUBLE_EQ(SampleDateTime(76800), EncodeDate(2000, 1, 1) + EncodeTime(21, 20, 0));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(ActivityReader, InvalidRecordsTemperatureFlagAndModeZero) {
    const std::vector<TTestRecord> records = {
        {1, 10, 20, 3}, {2, 30, 40, 150}, {3, 50, 60, 3}, {4, 70, 80, 0}};
    struct Case {
        const char* Name;
        TADFHeaderFields Header;
        std::vector<std::int16_t> Channel1, Temperatures;
    };
    // Without the temperature flag all temperatures read 0. Mode 0 zeroes both channels but keeps
    // the temperatures.
    const Case cases[] = {
        {"with temperature", {.ModeCode = 1}, {30, 70}, {47, -103}},
        {"without temperature", {.ModeCode = 1, .HasTemperature = false}, {30, 70}, {0, 0}},
        {"mode 0", {.ModeCode = 0}, {0, 0}, {47, -103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TActivityData dataset;
        ASSERT_TRUE(LoadImage(dataset, MakeADFImage(records, c.Header)));
        ASSERT_EQ(dataset.SampleCount(), 2);
        EXPECT_EQ(Times(dataset), (std::vector<std::int32_t>{600, 1200}));
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(dataset.GetSample(k).Channel1, c.Channel1[k]);
            // The fixture's Channel2 is always Channel1 + 10, unless mode 0 zeroed both.
            EXPECT_EQ(dataset.GetSample(k).Channel2, c.Channel1[k] == 0 ? 0 : c.Channel1[k] + 10);
            EXPECT_EQ(dataset.GetSample(k).Temperature, c.Temperatures[k]);
        }
    }
}

TEST_F(ActivityReader, FirstTimeIsStartOfFirstIntervalNotBefore2000) {
    struct Case {
        std::uint32_t FirstIndex;
        double FirstTime;
    };
    // Index 1 gives 300 − 299 = 1 s. Index 0 would give −299 s and is clamped to DateOf2000. Index
    // 2 gives 301 s.
    const Case cases[] = {
        {1, DateOf2000 + 1 / SecondsPerDay},
        {0, DateOf2000},
        {2, DateOf2000 + 301 / SecondsPerDay},
    };
    for (const Case& c : cases) {
        TActivityData dataset;
        ASSERT_TRUE(
            LoadImage(dataset, MakeADFImage({{c.FirstIndex + 5, 1, 1, 110}, {c.FirstIndex, 1, 1, 110}})));
        EXPECT_DOUBLE_EQ(dataset.FirstTime, c.FirstTime);
        EXPECT_DOUBLE_EQ(dataset.LastTime, SampleDateTime((c.FirstIndex + 5) * 300));
    }
}

TEST_F(ActivityReader, HeaderOnlyImageIsAcceptedWithoutSamples) {
    TActivityData dataset;
    ASSERT_TRUE(LoadImage(dataset, MakeADFImage({})));
    // Also when every record is dropped.
    TActivityData allDropped;
    // One record carries the invalid marker and the other has an index past the 31-bit bound, so
    // nothing survives.
    ASSERT_TRUE(LoadImage(allDropped, MakeADFImage({{1, 1, 1, 3}, {0xFFFFFF, 1, 1, 110}})));
    for (const TActivityData* d : {&dataset, &allDropped}) {
        EXPECT_EQ(d->SampleCount(), 0);
        EXPECT_EQ(d->SegmentCount(), 0);
        // With no samples the bounds stay at their starting extremes, which makes the date range
        // read backwards.
        EXPECT_DOUBLE_EQ(d->FirstTime, EncodeDate(2200, 1, 1) - 299 / SecondsPerDay);
        EXPECT_DOUBLE_EQ(d->LastTime, DateOf2000);
        EXPECT_EQ(d->DateText(), "31.12.2199\xE2\x80\x93"
                                 "31.12.1999");
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(ActivityReader, ImageInsideBiggerStreamLeavesPositionUnchanged) {
    const std::vector<std::uint8_t> image = MakeADFImage({{3, 9, 9, 110}, {2, 8, 8, 110}});
    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "valid" : "rejected");
        // 13 padding bytes before the image and 20 after. The reader must read only the given
        // size, starting at the stream's position.
        std::vector<std::uint8_t> buffer(13, 0xEE);
        buffer.insert(buffer.end(), image.begin(), image.end());
        // Byte 24 of the image is set to 7 for the valid run and to 0 for the rejected one.
        buffer[13 + 24] = valid ? 7 : 0;
        buffer.insert(buffer.end(), 20, 0xEE);
        TByteStream stream{buffer, 13};
        TActivityData dataset;
        EXPECT_EQ(dataset.LoadFromStream(stream, image.size()), valid);
        // The position must be back at 13 whether or not the load succeeded.
        EXPECT_EQ(stream.Position, 13u);
        EXPECT_EQ(dataset.SampleCount(), valid ? 2 : 0);
        EXPECT_EQ(Dialogs.BusyDepth, 0);
    }
}

TEST_F(ActivityReader, StreamShorterThanTheGivenSizeIsRejected) {
    const std::vector<std::uint8_t> image = MakeADFImage({{3, 9, 9, 110}});
    // Starting at position 6 leaves fewer bytes than the size given, which must be reported as a
    // size mismatch.
    TByteStream stream{image, 6};
    TActivityData dataset;
    EXPECT_FALSE(dataset.LoadFromStream(stream, image.size()));
    EXPECT_EQ(Dialogs.LastMessage(), "File size does not match an Activity Data File.");
}

TEST_F(ActivityReader, DescendingRecordsLoadAscending) {
    TActivityData dataset;
    ASSERT_TRUE(
        LoadImage(dataset, MakeADFImage({{9, 1, 1, 110}, {5, 2, 2, 110}, {7, 3, 3, 110}, {1, 4, 4, 110}})));
    // Indices 9, 5, 7 and 1 come out as 300, 1500, 2100 and 2700 s. The channels move with their
    // records, so the last record, channel 4, ends up first.
    EXPECT_EQ(Times(dataset), (std::vector<std::int32_t>{300, 1500, 2100, 2700}));
    EXPECT_EQ(dataset.GetSample(0).Channel1, 4);
    EXPECT_DOUBLE_EQ(dataset.FirstTime, SampleDateTime(1));
    EXPECT_DOUBLE_EQ(dataset.LastTime, SampleDateTime(2700));
}

namespace {

// The Shell sort written out with an explicit gap list, to check the reader's gap sequence.
std::vector<int> SortWithGaps(std::vector<std::pair<int, int>> items, const std::vector<std::size_t>& gaps) {
    // Each gap pass is an insertion sort over elements that lie gap apart. Only strictly greater
    // keys are shifted, so the final order of equal keys depends on the gap list.
    for (const std::size_t gap : gaps) {
        for (std::size_t p = gap; p < items.size(); ++p) {
            const auto item = items[p];
            std::size_t q = p;
            for (; q >= gap && items[q - gap].first > item.first; q -= gap) {
                items[q] = items[q - gap];
            }
            items[q] = item;
        }
    }
    std::vector<int> order;
    for (const auto& item : items) {
        // Returns the record numbers, so the positions of records with equal times can be
        // compared.
        order.push_back(item.second);
    }
    return order;
}

} // namespace

TEST_F(ActivityReader, EqualTimesEndInTheOrderOfTheIntegerGapSequence) {
    // 146 records give the gaps 73, 33, 15, 6, 2, 1; a floating-point 33 / 2.2 would give 14 instead.
    std::vector<TTestRecord> records;
    std::vector<std::pair<int, int>> items;
    for (int r = 0; r < 146; ++r) {
        // Integer division gives about three records per index, and every fifth record is moved 7
        // later, so many times are equal.
        const int index = (146 - r) / 3 + (r % 5 == 0 ? 7 : 0);
        records.push_back({static_cast<std::uint32_t>(index), static_cast<std::uint8_t>(r), 0, 110});
        items.emplace_back(index, r);
    }
    const std::vector<int> expected = SortWithGaps(items, {73, 33, 15, 6, 2, 1});
    // If both gap lists gave the same order, the test could not tell the reader's gap sequence
    // from the other one.
    ASSERT_NE(expected, SortWithGaps(items, {73, 33, 14, 6, 2, 1})) << "the fixture must tell the gaps apart";

    TActivityData dataset;
    ASSERT_TRUE(LoadImage(dataset, MakeADFImage(records)));
    std::vector<int> order;
    for (const TActivitySample& s : dataset.Samples) {
        // Channel1 carries the record number, which stays below 146 and fits in a byte.
        order.push_back(s.Channel1);
    }
    EXPECT_EQ(order, expected);
}

TEST_F(ActivityReader, LoadFromFileTitlesAfterTheFileName) {
    TTempFolder folder;
    const std::string path = folder.File("fox-2011.adf");
    WriteBinaryFile(path, MakeADFImage({{1, 1, 1, 110}}));
    TActivityData dataset;
    ASSERT_TRUE(dataset.LoadFromFile(path));
    EXPECT_EQ(dataset.Title(), "fox-2011.adf");

    const std::string broken = folder.File("broken.adf");
    // Eighty zero bytes pass the size check but fail the magic check.
    WriteBinaryFile(broken, std::vector<unsigned char>(80, 0));
    TActivityData rejected;
    EXPECT_FALSE(rejected.LoadFromFile(broken));
    // A rejected file leaves the default title in place.
    EXPECT_EQ(rejected.Title(), "No title yet");
    EXPECT_EQ(Dialogs.LastMessage(), "Not a Orbicol data file.");

    // A missing file and a folder both fail to open, and the message quotes the path exactly as it
    // was given.
    for (const std::string& unreadable : {folder.File("missing.adf"), folder.Path().string()}) {
        EXPECT_FALSE(rejected.LoadFromFile(unreadable));
        EXPECT_EQ(Dialogs.LastMessage(), "Cannot open file \"" + unreadable + "\".");
        EXPECT_EQ(Dialogs.Messages.back().Caption, Caption);
    }
}

// A large file's two halves are decoded at the same time and meet at record 2^19 of these 2^20; whatever
// happens around there, the dataset is the one the records give read one after the other.
TEST_F(ActivityReader, LargeFileDecodedInHalvesGivesTheSameDataset) {
    constexpr std::uint32_t Count = 1u << 20;
    constexpr std::uint32_t Middle = Count / 2;
    // Guarantees the image is large enough for the reader to decode it in two halves.
    static_assert(Count >= ParallelDecodingRecords);
    // Records are dropped by marking them invalid, never by removing them, so the position of the
    // middle stays fixed.
    const auto drop = [](TTestRecord& record) { record.TemperatureByte = ADFInvalidRecordMarker; };
    struct Case {
        const char* Name;
        std::function<void(std::vector<TTestRecord>&)> Change;
    };
    const Case cases[] = {
        {"records dropped in both halves, a gap exactly at the middle",
         [&](auto& records) {
             // Every 997th record is dropped, and the second half is moved 100 steps later, which
             // puts a gap exactly at the meeting point.
             for (std::uint32_t k = 0; k < Count; k += 997) {
                 drop(records[k]);
             }
             for (std::uint32_t k = Middle; k < Count; ++k) {
                 records[k].Index += 100;
             }
             records[Middle + 3].Index = ADFMaxSampleIndex; // beyond the last sample time
         }},
        {"the second half starting over within the first hour",
         [](auto& records) {
             // The second half starts over at index 0, so its times repeat those of the first half
             // and must be merged by the sort.
             for (std::uint32_t k = Middle; k < Count; ++k) {
                 records[k].Index = k - Middle;
             }
         }},
        {"most of the first half dropped, the second half's first block too, then a step back",
         [&](auto& records) {
             // The first half keeps only every seventh record, and no record survives in the 2048
             // records starting at the middle.
             for (std::uint32_t k = 0; k < Middle + 2048; ++k) {
                 if (k % 7 != 0 || k >= Middle) {
                     drop(records[k]);
                 }
             }
             for (std::uint32_t k = Middle + 2048; k < Count; ++k) {
                 // After the dropped block the indices restart at 12, far behind the first half's
                 // last kept time.
                 records[k].Index = k - Middle - 2048 + 12;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The base records are all valid. Each has index k, the low byte and the next byte of k as
        // channels, and a temperature byte from 100 to 149.
        std::vector<TTestRecord> records(Count);
        for (std::uint32_t k = 0; k < Count; ++k) {
            records[k] = {k, static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                          static_cast<std::uint8_t>(100 + k % 50)};
        }
        c.Change(records);

        // The expected dataset applies the reader's rules one record at a time: drop marked
        // records and indices at or past 2147483647 / 300, then set time = index × 300 and
        // temperature = byte − bias.
        TActivityData expected;
        for (const TTestRecord& r : records) {
            if (r.TemperatureByte != ADFInvalidRecordMarker && r.Index < 2147483647u / 300) {
                expected.Samples.push_back(
                    {static_cast<std::int32_t>(r.Index * 300), r.Channel1, r.Channel2,
                     static_cast<std::int16_t>(r.TemperatureByte - ADFTemperatureBias)});
            }
        }
        // Samples are compared field by field, so the equal times of the second case must end up
        // in the same order that SortSamples gives.
        expected.SortSamples();
        expected.BuildSegments(60);

        TActivityData dataset;
        ASSERT_TRUE(LoadImage(dataset, MakeADFImage(records)));
        ASSERT_EQ(dataset.SampleCount(), expected.SampleCount());
        for (std::size_t k = 0; k < expected.Samples.size(); ++k) {
            const TActivitySample& a = dataset.Samples[k];
            const TActivitySample& b = expected.Samples[k];
            ASSERT_TRUE(a.Time == b.Time && a.Channel1 == b.Channel1 && a.Channel2 == b.Channel2 &&
                        a.Temperature == b.Temperature)
                << "sample " << k;
        }
        ASSERT_EQ(dataset.SegmentCount(), expected.SegmentCount());
        for (std::size_t k = 0; k < expected.Segments.size(); ++k) {
            EXPECT_EQ(dataset.Segments[k].First, expected.Segments[k].First) << "segment " << k;
            EXPECT_EQ(dataset.Segments[k].Last, expected.Segments[k].Last) << "segment " << k;
        }
        // As in the single-record tests, FirstTime is 299 s before the first sample and never
        // earlier than 2000.
        EXPECT_DOUBLE_EQ(dataset.FirstTime,
                         std::max(DateOf2000, SampleDateTime(expected.Samples.front().Time - 299)));
        EXPECT_DOUBLE_EQ(dataset.LastTime, SampleDateTime(expected.Samples.back().Time));
    }
}
