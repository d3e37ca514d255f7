/*
 * Tests of the text-import preview and summary. ReadTextPreview reads up to the given number of
 * lines from a file and splits them the way the importer does, applying the separator and the
 * encoding. HeaderRow reports which row holds the column names. TextImportSummary describes the
 * result of an import in one line of text.
 */
#include "app/editing/TextImportPreview.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using TRows = std::vector<std::vector<std::string>>;

TEST(TextImportPreviewTest, LinesAreSplitAsTheReaderSplitsThem) {
    struct TCase {
        const char* Name;
        std::string Text;
        TTextImportSettings Settings;
        TRows Rows;
        std::size_t HeaderRow;
    };
    TTextImportSettings tab;
    tab.Separator = '\t';
    TTextImportSettings windows1252;
    windows1252.Encoding = TTextEncoding::Windows1252;
    // A note line before the header moves the header to row 1. Quoted fields keep their commas,
    // and a doubled quote becomes a single one. A given tab separator leaves commas inside the
    // fields. A Windows-1252 byte is converted to two UTF-8 bytes. The zero byte is part of the
    // 8-byte string and ends the reading at that point.
    const std::vector<TCase> cases = {
        {"notes before a semicolon header",
         "# logger 17\nZeit;Wert\n2011-05-03 02:05;1,5\n",
         {},
         {{"# logger 17"}, {"Zeit", "Wert"}, {"2011-05-03 02:05", "1,5"}},
         1},
        {"quotes",
         "time,\"a, b\"\r\n1,\"say \"\"hi\"\"\"\r\n",
         {},
         {{"time", "a, b"}, {"1", "say \"hi\""}},
         0},
        {"a separator given", "a,b\tc\n", tab, {{"a,b", "c"}}, 0},
        {"Windows-1252", "Tier\n\xe4\n", windows1252, {{"Tier"}, {"\xc3\xa4"}}, 0},
        {"stops at a zero byte", std::string("a,b\n\0,1\n", 8), {}, {{"a", "b"}}, 0},
    };
    TTempFolder folder;
    for (const TCase& c : cases) {
        // Every case overwrites the same file, which is why the checks after the loop read the
        // text of the last case.
        const std::string path = folder.File("preview.csv");
        WriteBinaryFile(path, std::vector<unsigned char>(c.Text.begin(), c.Text.end()));
        const TTextPreview preview = ReadTextPreview(path, c.Settings, 20);
        EXPECT_EQ(preview.Rows, c.Rows) << c.Name;
        EXPECT_EQ(preview.HeaderRow(), c.HeaderRow) << c.Name;
    }
    // A missing file gives no rows and no error, and a limit of 1 stops after the first line.
    EXPECT_TRUE(ReadTextPreview(folder.File("missing.csv"), {}, 20).Rows.empty());
    EXPECT_EQ(ReadTextPreview(folder.File("preview.csv"), {}, 1).Rows.size(), 1u);
}

TEST(TextImportPreviewTest, TheSummaryNamesDatasetsCountsAndChannels) {
    TTextRecording recording;
    recording.RowCount = 1728;
    recording.MissingCount = 19;
    recording.Settings.Interval = 300;
    recording.Datasets.resize(2);
    recording.Datasets[0].Individual = "Fox F1";
    recording.Datasets[0].ChannelNames = {"activity-x", "", "enmo \u00d71000"};
    recording.Datasets[1].Individual = "Fox M2";
    // The channel name that is empty is left out of the channel list.
    EXPECT_EQ(TextImportSummary(recording), "2 datasets (Fox F1, Fox M2): 1728 rows, 19 without a sample, "
                                            "interval 300 s; channels: activity-x, enmo \u00d71000");
    recording.Datasets.resize(1);
    recording.Datasets[0].Individual.clear();
    recording.SnappedCount = 3;
    recording.Settings.Interval = 0;
    // With a single dataset and no individual, the text is singular and has no parentheses. An
    // interval of 0 leaves out the interval part, and the three samples moved onto the grid are
    // now mentioned.
    EXPECT_EQ(TextImportSummary(recording),
              "1 dataset: 1728 rows, 19 without a sample, 3 moved onto the interval "
              "grid; channels: activity-x, enmo \u00d71000");
}

} // namespace
