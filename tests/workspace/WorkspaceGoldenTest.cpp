// Workspace files written byte by byte from the record layouts, not by the writer: the reader must take
// them as the program has always written them, and the writer must give the same bytes back.

#include "data/ADFTestImages.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "workspace/StreamHash.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceArchive.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <numeric>

namespace {

using TBytes = std::vector<std::uint8_t>;

void U8(TBytes& out, std::uint8_t value) {
    out.push_back(value);
}

void U16(TBytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void U32(TBytes& out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

void Raw(TBytes& out, const TBytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void Raw(TBytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A record text: 16-bit length, then the Windows-1252 bytes.
void Text(TBytes& out, const std::string& stored) {
    U16(out, static_cast<std::uint16_t>(stored.size()));
    Raw(out, stored);
}

// A dataset record: its length, the link (version 2 only), the four texts, the ADF image.
TBytes DatasetRecord(int version, const std::string& link, const std::string& strings, const TBytes& image) {
    TBytes body;
    if (version == 2) {
        Text(body, link);
    }
    Text(body, strings);
    Raw(body, image);
    TBytes record;
    U32(record, static_cast<std::uint32_t>(body.size()));
    Raw(record, body);
    return record;
}

// A chart record: its length, the kind, title, description and settings.
TBytes ChartRecord(std::uint8_t kind, const std::string& title, const std::string& description,
                   const std::string& settings) {
    TBytes body;
    U8(body, kind);
    Text(body, title);
    Text(body, description);
    Text(body, settings);
    TBytes record;
    U32(record, static_cast<std::uint32_t>(body.size()));
    Raw(record, body);
    return record;
}

// "index.dat": magic, marker, version, the given checksum, the entry count, the (kind, offset) entries,
// then the records in entry order.
TBytes IndexFile(std::uint8_t version, std::uint32_t checksum,
                 const std::vector<std::pair<int, TBytes>>& records) {
    TBytes index;
    Raw(index, std::string("LMRF\x1A", 5));
    U8(index, version);
    U32(index, checksum);
    U32(index, static_cast<std::uint32_t>(records.size()));
    std::size_t offset = 14 + 5 * records.size();
    for (const auto& [kind, record] : records) {
        U8(index, static_cast<std::uint8_t>(kind));
        U32(index, static_cast<std::uint32_t>(offset));
        offset += record.size();
    }
    for (const auto& entry : records) {
        Raw(index, entry.second);
    }
    return index;
}

// A zip archive holding `index` stored (not deflated) as "index.dat", from the zip file format's layouts.
TBytes StoredZip(const TBytes& index) {
    const std::string name = "index.dat";
    const auto crc = static_cast<std::uint32_t>(crc32(0, index.data(), static_cast<uInt>(index.size())));
    const auto size = static_cast<std::uint32_t>(index.size());
    TBytes zip;
    U32(zip, 0x04034B50); // local file header
    U16(zip, 10);         // version needed
    U16(zip, 0);          // flags
    U16(zip, 0);          // stored
    U16(zip, 0);          // time
    U16(zip, 0x21);       // date: 1980-01-01
    U32(zip, crc);
    U32(zip, size);
    U32(zip, size);
    U16(zip, static_cast<std::uint16_t>(name.size()));
    U16(zip, 0);
    Raw(zip, name);
    Raw(zip, index);
    const auto directoryAt = static_cast<std::uint32_t>(zip.size());
    U32(zip, 0x02014B50); // central directory header
    U16(zip, 20);         // made by
    U16(zip, 10);         // version needed
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, 0x21);
    U32(zip, crc);
    U32(zip, size);
    U32(zip, size);
    U16(zip, static_cast<std::uint16_t>(name.size()));
    U16(zip, 0); // extra
    U16(zip, 0); // comment
    U16(zip, 0); // disk
    U16(zip, 0); // internal attributes
    U32(zip, 0); // external attributes
    U32(zip, 0); // local header offset
    Raw(zip, name);
    const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directoryAt;
    U32(zip, 0x06054B50); // end of central directory
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, 1);
    U16(zip, 1);
    U32(zip, directorySize);
    U32(zip, directoryAt);
    U16(zip, 0);
    return zip;
}

void WriteFile(const std::string& path, const TBytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Ten samples 300 s apart from 2011-05-03 00:05 UTC; channel 1 counts 0 to 9.
TBytes FoxImage() {
    std::vector<TTestRecord> records;
    for (std::uint32_t k = 0; k < 10; ++k) {
        records.push_back({357696000 / 300 + 1 + k, static_cast<std::uint8_t>(k), 200, 123});
    }
    return MakeADFImage(records);
}

const std::string FoxLink = R"({"ADF":{"ID":"Inst0001","Filename":"/data/fox.adf"}})";
// "Fuchs – Mai" with the en dash as Windows-1252 stores it.
const std::string FoxStrings = "Fox00001\r\nFuchs \x96 Mai\r\n03.05.2011\r\nActivity measurement, 300s\r\n";
const std::string ActogramSettings = R"({"Data":{"Dataset":"Fox00001","Channel":0,"DaysPerLine":2}})";

// The checksums of the two golden files, worked out once by a separate implementation of the stream hash
// and written down here: a reader whose hash drifts rejects these files.
constexpr std::uint32_t Version2Checksum = 0x7310F98F;
constexpr std::uint32_t Version1Checksum = 0x2D4BDEA2;

TBytes Version2Index() {
    return IndexFile(2, Version2Checksum,
                     {{0, DatasetRecord(2, FoxLink, FoxStrings, FoxImage())},
                      {1, ChartRecord(1, "(auto)", "G\xe4mse", ActogramSettings)}});
}

// A good dataset and one whose image the reader rejects (its magic is wrong); version 1 has no links.
TBytes Version1Index() {
    TBytes broken = FoxImage();
    broken[ADFMagicOffset] ^= 0xFF;
    return IndexFile(1, Version1Checksum,
                     {{0, DatasetRecord(1, "", FoxStrings, FoxImage())},
                      {0, DatasetRecord(1, "", "Badger01\r\nDachs\r\n\r\n\r\n", broken)},
                      {1, ChartRecord(1, "Mein Fuchs", "", ActogramSettings)}});
}

std::uint32_t FinalMix(std::uint32_t h) {
    constexpr std::uint32_t m = 0x5BD1E995;
    h ^= h >> 13;
    h *= m;
    return h ^ (h >> 15);
}

TEST(StreamHash, LastCompleteGroupIsNeverMixedAndTailBytesEnterUnshifted) {
    const std::vector<std::uint8_t> four{1, 2, 3, 4};
    EXPECT_EQ(StreamHash(four, 0), FinalMix(4));

    std::vector<std::uint8_t> bytes(20);
    std::iota(bytes.begin(), bytes.end(), 1);
    const std::uint32_t reference = StreamHash(bytes, 0);
    std::vector<std::uint8_t> lastGroupChanged = bytes;
    lastGroupChanged[17] ^= 0xFF;
    EXPECT_EQ(StreamHash(lastGroupChanged, 0), reference);
    std::vector<std::uint8_t> firstGroupChanged = bytes;
    firstGroupChanged[1] ^= 0xFF;
    EXPECT_NE(StreamHash(firstGroupChanged, 0), reference);
    EXPECT_NE(StreamHash(bytes, 1), reference);

    // Tail bytes 0x01 and 0x01 cancel out: they are XORed into the same low byte.
    const std::vector<std::uint8_t> tailA{0, 0, 0, 0, 1, 1}, tailB{0, 0, 0, 0, 0, 0};
    EXPECT_EQ(StreamHash(tailA, 0), StreamHash(tailB, 0));
}

class WorkspaceGolden : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const TBytes& index) {
        const std::string path = Files.File(name);
        WriteFile(path, StoredZip(index));
        return path;
    }

    TTempFolder Files;
    TScopedScriptedDialogs Dialogs;
    TWorkspace Workspace;
};

TEST(StreamHash, KnownValues) {
    struct TCase {
        TBytes Bytes;
        std::uint32_t Seed;
        std::uint32_t Expected;
    };
    TBytes counting(20);
    std::iota(counting.begin(), counting.end(), 1);
    const TCase cases[] = {
        {{1, 2, 3, 4}, 0, 0x6F4778DB},
        {{1, 2, 3, 4, 5, 6, 7}, 0, 0x3F716198},
        {counting, 0, 0x24817F8F},
        {counting, 1, 0xADB8943F},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(StreamHash(c.Bytes, c.Seed), c.Expected) << c.Bytes.size() << " bytes, seed " << c.Seed;
    }
}

TEST_F(WorkspaceGolden, Version2OpensWithItsDatasetAndChart) {
    ASSERT_TRUE(Workspace.Open(Write("fox.lmr", Version2Index()), nullptr)) << Dialogs.LastMessage();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.LastMessage();

    ASSERT_EQ(Workspace.Datasets().Count(), 1);
    const TActivityData& fox = Workspace.Datasets()[0];
    EXPECT_EQ(fox.ID(), "Fox00001");
    EXPECT_EQ(fox.Title(), "Fuchs \u2013 Mai");
    EXPECT_EQ(fox.DateText(), "03.05.2011");
    EXPECT_EQ(fox.ModeText(), "Activity measurement, 300s");
    EXPECT_EQ(fox.Link, FoxLink);
    ASSERT_EQ(fox.SampleCount(), 10);
    EXPECT_EQ(fox.GetSample(0).Time, 357696300);
    EXPECT_EQ(fox.GetSample(9).Channel1, 9);
    EXPECT_EQ(fox.GetSample(9).Channel2, 200);
    EXPECT_EQ(fox.GetSample(9).Temperature, 20);

    ASSERT_EQ(Workspace.Charts().Count(), 1);
    const TActivityChart& chart = Workspace.Charts()[0];
    EXPECT_EQ(chart.ChartKind, ChartActogram);
    EXPECT_TRUE(chart.AutoTitle);
    EXPECT_EQ(chart.Description, "G\u00e4mse");
    EXPECT_EQ(chart.Dataset, &fox);
    EXPECT_EQ(chart.Integer("Data.DaysPerLine"), 2);
}

TEST_F(WorkspaceGolden, Version1DropsTheRecordWhoseImageIsRejected) {
    ASSERT_TRUE(Workspace.Open(Write("old.lmr", Version1Index()), nullptr)) << Dialogs.LastMessage();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Not a Orbicol data file.");
    EXPECT_EQ(Dialogs.Messages[0].Caption, "Load Activity Data File");

    ASSERT_EQ(Workspace.Datasets().Count(), 1);
    const TActivityData& fox = Workspace.Datasets()[0];
    EXPECT_EQ(fox.ID(), "Fox00001");
    EXPECT_EQ(fox.Link, "") << "version 1 stored no link";
    EXPECT_EQ(fox.SampleCount(), 10);
    ASSERT_EQ(Workspace.Charts().Count(), 1);
    EXPECT_EQ(Workspace.Charts()[0].Title, "Mein Fuchs");
    EXPECT_EQ(Workspace.Charts()[0].Dataset, &fox);
}

// Every byte after the checksum counts, except the last complete group of four, which the hash never mixes.
TEST_F(WorkspaceGolden, AChangedByteFailsTheChecksum) {
    TBytes index = Version2Index();
    index[20] ^= 0x01;
    EXPECT_FALSE(Workspace.Open(Write("changed.lmr", index), nullptr));
    EXPECT_EQ(Dialogs.LastMessage(), "Error: File is corrupted. (Checksum mismatch)");
    EXPECT_EQ(Workspace.Datasets().Count(), 0);
}

// A version-2 record whose image the reader rejects stays with its dataset and is saved back byte for
// byte; the loaded dataset is written again from its samples as it was stored.
TEST_F(WorkspaceGolden, SavingWritesTheStoredRecordsAgain) {
    TBytes broken = FoxImage();
    broken[ADFMagicOffset] ^= 0xFF;
    const TBytes fox = DatasetRecord(2, FoxLink, FoxStrings, FoxImage());
    const TBytes badger = DatasetRecord(2, "{}", "Badger01\r\nDachs\r\n\r\n\r\n", broken);
    TBytes index =
        IndexFile(2, 0, {{0, fox}, {0, badger}, {1, ChartRecord(1, "(auto)", "", ActogramSettings)}});
    // This file is about the writer, not the checksum: it is sealed with the hash the golden files check.
    const std::uint32_t checksum = StreamHash(std::span<const std::uint8_t>(index).subspan(10), 0);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&checksum), 4, index.begin() + 6);
    ASSERT_TRUE(Workspace.Open(Write("two.lmr", index), nullptr));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "Not a Orbicol data file.");
    ASSERT_EQ(Workspace.Datasets().Count(), 2);

    const std::string copy = Files.File("copy.lmr");
    ASSERT_TRUE(Workspace.Save(copy)) << Dialogs.LastMessage();
    TBytes saved;
    ASSERT_EQ(ReadWorkspaceArchive(copy, saved), TArchiveRead::Done);
    TWorkspaceIndex parsed;
    ASSERT_EQ(ParseWorkspaceIndex(saved, parsed), "");
    // In the list's order: by title.
    ASSERT_EQ(parsed.Datasets.size(), 2u);
    const auto bytesOf = [](std::span<const std::uint8_t> record) {
        return TBytes(record.begin(), record.end());
    };
    EXPECT_EQ(bytesOf(parsed.Datasets[0].Record), badger);
    EXPECT_EQ(bytesOf(parsed.Datasets[1].Record), fox);
    ASSERT_EQ(parsed.Charts.size(), 1u);
    EXPECT_EQ(parsed.Charts[0].Kind, 1);
    EXPECT_EQ(parsed.Charts[0].Title, "(auto)");
}

// The program reads version 3 too (datasets from text files); a file without them is written as version 2
// as before, so that other installations keep opening it.
TEST_F(WorkspaceGolden, Version2IsSavedAsVersion2ByteForByte) {
    ASSERT_TRUE(Workspace.Open(Write("fox.lmr", Version2Index()), nullptr)) << Dialogs.LastMessage();
    const std::string copy = Files.File("copy.lmr");
    ASSERT_TRUE(Workspace.Save(copy)) << Dialogs.LastMessage();
    TBytes saved;
    ASSERT_EQ(ReadWorkspaceArchive(copy, saved), TArchiveRead::Done);
    // Up to the chart record, whose settings the chart writes in full: magic, version, entries and the
    // dataset record (the checksum covers the chart too).
    const TBytes golden = Version2Index();
    ASSERT_GE(saved.size(), 24u);
    const std::size_t chartAt = saved[20] | saved[21] << 8 | saved[22] << 16 | std::size_t{saved[23]} << 24;
    ASSERT_LE(chartAt, std::min(saved.size(), golden.size()));
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 6, golden.begin()));
    EXPECT_TRUE(std::equal(saved.begin() + 10, saved.begin() + static_cast<std::ptrdiff_t>(chartAt),
                           golden.begin() + 10));
}

} // namespace
