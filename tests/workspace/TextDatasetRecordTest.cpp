// Workspaces holding datasets read from text files: their own records, a version of their own, and
// nothing changed for workspaces without them.

#include "charts/ChartRegistry.h"
#include "data/ADFReader.h"
#include "data/ADFTestImages.h"
#include "data/RecordingFile.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsFragment.h"
#include "support/TempFolder.h"
#include "workspace/StreamHash.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Two badgers, 5-minute data with negative values and decimals (scaled by 10), a gap and a missing
// temperature cell.
const std::string BadgersCsv = "timestamp;individual-local-identifier;activity (g);temp\n"
                               "2011-05-03 00:05;B\xc3\xa4r 1;-1.5;12\n"
                               "2011-05-03 00:10;B\xc3\xa4r 1;0.2;NA\n"
                               "2011-05-03 00:20;B\xc3\xa4r 1;3000.1;13\n"
                               "2011-05-03 00:25;B\xc3\xa4r 1;-3000.0;14\n"
                               "2011-05-03 00:05;Dachs;7;20\n"
                               "2011-05-03 00:10;Dachs;8;21\n";

class TextDatasetRecord : public ::testing::Test {
protected:
    // The datasets of the badger file in the workspace, an actogram on the first.
    void LoadBadgers() {
        const std::string csv = Files.File("badgers.csv");
        // Written in binary mode so the bytes of the text go to the file as they stand.
        std::ofstream(csv, std::ios::binary) << BadgersCsv;
        TTextImportSettings settings;
        // The offset is saved with the datasets and checked after reopening.
        settings.UTCOffsetHours = 2;
        TRecordingFile file = LoadRecordingFile(csv, settings);
        ASSERT_EQ(file.Message, "");
        ASSERT_TRUE(file.IsText);
        // The file holds two individuals, so two datasets are added.
        const std::vector<TActivityData*> added = AddRecordingDatasets(Workspace.Datasets(), file, csv);
        ASSERT_EQ(added.size(), 2u);
        auto chart = CreateChart(ChartActogram);
        Workspace.Adopt(*chart);
        // The actogram is tied to the first dataset by its identity in the list, and reopening
        // must restore that tie.
        chart->ApplySettings(TSettingsFragment()
                                 .Number("Data.Dataset", Workspace.Datasets().IdentityOf(added[0]))
                                 .Number("Data.Channel", 0)
                                 .Object());
        Workspace.Charts().Append(std::move(chart));
    }

    TBytes SavedIndex() {
        const std::string path = Files.File("saved.lmr");
        // On failure the scripted dialogs hold the reason, which is shown with the failure.
        EXPECT_TRUE(Workspace.Save(path)) << Dialogs.LastMessage();
        TBytes index;
        // Unpacks the saved archive so the test can inspect the raw index bytes.
        EXPECT_EQ(ReadWorkspaceArchive(path, index), TArchiveRead::Done);
        return index;
    }

    // A zip archive holding the index, written as the program writes it.
    std::string WriteIndex(const TBytes& index) {
        const std::string path = Files.File("written.lmr");
        // Dereferenced without a check, because this index is expected to encode.
        const std::optional<std::string> archive = EncodeWorkspaceArchive(index);
        std::ofstream(path, std::ios::binary) << *archive;
        return path;
    }

    TTempFolder Files;
    TScopedScriptedDialogs Dialogs;
    TWorkspace Workspace;
};

void Reseal(TBytes& index) {
    // The checksum covers every byte from offset 10 on and is stored low byte first in bytes 6 to
    // 9. Damaged copies are resealed so they fail the check under test rather than the checksum.
    const std::uint32_t checksum = StreamHash(std::span<const std::uint8_t>(index).subspan(10), 0);
    for (int k = 0; k < 4; ++k) {
        index[6 + k] = static_cast<std::uint8_t>(checksum >> (8 * k));
    }
}

TEST_F(TextDatasetRecord, RoundTripKeepsSamplesTextsNamesAndImportSettings) {
    LoadBadgers();
    const TBytes index = SavedIndex();
    ASSERT_GT(index.size(), 6u);
    // Byte 5 of the index holds the file version.
    EXPECT_EQ(index[5], 3) << "a text dataset makes the file version 3";

    std::vector<std::vector<TActivitySample>> samples;
    std::vector<std::array<std::string, 4>> strings;
    for (int i = 0; i < Workspace.Datasets().Count(); ++i) {
        const TActivityData& dataset = Workspace.Datasets()[i];
        // Samples and texts are copied before reopening, so the reopened workspace is compared
        // with what was saved.
        samples.emplace_back(dataset.Samples.begin(), dataset.Samples.end());
        strings.push_back(dataset.Strings);
    }
    const std::string link = Workspace.Datasets()[0].Link;

    TWorkspace opened;
    ASSERT_TRUE(opened.Open(Files.File("saved.lmr"), nullptr)) << Dialogs.LastMessage();
    ASSERT_EQ(opened.Datasets().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TActivityData& dataset = opened.Datasets()[i];
        ASSERT_EQ(dataset.Samples.size(), samples[i].size());
        for (std::size_t k = 0; k < samples[i].size(); ++k) {
            EXPECT_EQ(dataset.Samples[k].Time, samples[i][k].Time);
            for (int c = 0; c < ChannelCount; ++c) {
                EXPECT_EQ(dataset.Samples[k].Value(c), samples[i][k].Value(c)) << i << ", " << k << ", " << c;
            }
        }
        EXPECT_EQ(dataset.Strings, strings[i]);
        EXPECT_EQ(dataset.State, TDatasetState::Loaded);
        // The five-minute steps in the file give an interval of 300.
        EXPECT_EQ(dataset.Interval, 300);
    }
    const TActivityData& bear = opened.Datasets()[0];
    EXPECT_EQ(bear.Title(), "B\u00e4r 1");
    EXPECT_EQ(bear.Link, link);
    EXPECT_NE(bear.Link.find("badgers.csv"), std::string::npos);
    EXPECT_EQ(bear.SegmentCount(), 1) << "a gap of a few samples does not end a segment";
    // The decimals were scaled by 10, so the long name shows that factor.
    EXPECT_EQ(bear.ChannelLongName(0), "activity (g) \u00d710");
    EXPECT_EQ(bear.ChannelShortName(1), "Y") << "a channel the file lacks keeps the mode's name";
    EXPECT_EQ(bear.ChannelLongName(2), "temp");
    // Scaled by 10, the readings -3000.0 and 3000.1 become the range -30000 to 30001.
    EXPECT_EQ(bear.ChannelRange(0).Low, -30000);
    EXPECT_EQ(bear.ChannelRange(0).High, 30001);
    ASSERT_TRUE(bear.TextImport);
    EXPECT_EQ(bear.TextImport->UTCOffsetHours, 2);
    EXPECT_EQ(bear.TextImport->Separator, ';');
    EXPECT_EQ(bear.TextImport->Columns.Individual, "individual-local-identifier");
    EXPECT_EQ(bear.TextImport->Scales[0], 10);
    ASSERT_EQ(opened.Charts().Count(), 1);
    EXPECT_EQ(opened.Charts()[0].Dataset, &bear);

    // Saved again, the file is the same.
    EXPECT_TRUE(opened.Save(Files.File("again.lmr")));
    TBytes again;
    ASSERT_EQ(ReadWorkspaceArchive(Files.File("again.lmr"), again), TArchiveRead::Done);
    // Saving the reopened workspace gives a byte-identical index, so nothing is lost or reordered
    // in the round trip.
    EXPECT_EQ(again, index);
}

TEST_F(TextDatasetRecord, WithoutTextDatasetsTheFileStaysVersion2) {
    // Only ADF data is held, so the file is written as version 2.
    Workspace.Datasets().Add(std::make_unique<TActivityData>(), "{}");
    TActivityData& fox = Workspace.Datasets()[0];
    const TBytes image = MakeADFImage({{100, 1, 2, 120}, {101, 3, 4, 121}});
    ASSERT_EQ(DecodeADFImage(image, fox), "");
    auto chart = CreateChart(ChartActogram);
    Workspace.Adopt(*chart);
    chart->ApplySettings(TSettingsFragment().Number("Data.Dataset", 1).Number("Data.Channel", 0).Object());
    Workspace.Charts().Append(std::move(chart));
    const TBytes index = SavedIndex();
    ASSERT_GT(index.size(), 14u);
    EXPECT_EQ(index[5], 2);
    TWorkspaceIndex parsed;
    ASSERT_EQ(ParseWorkspaceIndex(index, parsed), "");
    ASSERT_EQ(parsed.Datasets.size(), 1u);
    EXPECT_FALSE(parsed.Datasets[0].Text);
    // The record holds an image as large as the ADF image it was decoded from.
    EXPECT_EQ(parsed.Datasets[0].Image.size(), image.size());
}

// In a version-3 file the ADF records keep their links as in version 2.
TEST_F(TextDatasetRecord, AnADFDatasetBesideATextDatasetKeepsItsLinkAndSamples) {
    // The ADF dataset is added first and the text datasets after it, so the file mixes both kinds.
    const std::string link = Workspace.Datasets().ADFLink("/data/fox.adf");
    Workspace.Datasets().Add(std::make_unique<TActivityData>(), link);
    ASSERT_EQ(DecodeADFImage(MakeADFImage({{100, 1, 2, 120}, {101, 3, 4, 121}}), Workspace.Datasets()[0]),
              "");
    LoadBadgers();
    ASSERT_EQ(SavedIndex()[5], 3);

    TWorkspace opened;
    ASSERT_TRUE(opened.Open(Files.File("saved.lmr"), nullptr)) << Dialogs.LastMessage();
    ASSERT_EQ(opened.Datasets().Count(), 3);
    int adf = 0;
    for (int i = 0; i < opened.Datasets().Count(); ++i) {
        const TActivityData& dataset = opened.Datasets()[i];
        EXPECT_EQ(dataset.State, TDatasetState::Loaded) << i;
        // Datasets without text import settings come from ADF, and exactly one such dataset must
        // come back with its link and both samples.
        if (!dataset.TextImport) {
            ++adf;
            EXPECT_EQ(dataset.Link, link);
            EXPECT_EQ(dataset.SampleCount(), 2);
        }
    }
    EXPECT_EQ(adf, 1);
}

// The newest version this program reads is 3; a later one is refused as the previous program refuses 3.
TEST_F(TextDatasetRecord, DamagedOrForeignTextRecordsAreRefused) {
    LoadBadgers();
    const TBytes index = SavedIndex();
    TWorkspaceIndex parsed;
    ASSERT_EQ(ParseWorkspaceIndex(index, parsed), "");
    ASSERT_EQ(parsed.Datasets.size(), 2u);
    ASSERT_TRUE(parsed.Datasets[0].Text);
    // Where the first record's fields lie in the file: after its length, three texts (link, texts,
    // channel names) and the separator comes the encoding; the sample count and the interval end the
    // fields before the samples.
    const auto recordAt = static_cast<std::size_t>(parsed.Datasets[0].Record.data() - parsed.Bytes.data());
    std::size_t encodingAt = recordAt + 4;
    for (int text = 0; text < 3; ++text) {
        // Each text is a two-byte length, low byte first, followed by that many bytes.
        encodingAt += 2 + (index[encodingAt] | index[encodingAt + 1] << 8);
    }
    // Skips the one-byte separator.
    ++encodingAt;
    const std::size_t countAt =
        recordAt + parsed.Datasets[0].Record.size() - parsed.Datasets[0].Text->Samples.size() - 4;
    const std::size_t intervalAt = countAt - 4;

    struct TCase {
        const char* Name;
        std::function<void(TBytes&)> Damage;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"version 4", [](TBytes& bytes) { bytes[5] = 4; }, "Error: Incompatible file format version."},
        {"text record in a version-2 file", [](TBytes& bytes) { bytes[5] = 2; }, "Error: File is corrupted."},
        {"one sample more than stored", [&](TBytes& bytes) { ++bytes[countAt]; },
         "Error: File is corrupted."},
        {"interval 0", [&](TBytes& bytes) { std::fill_n(bytes.begin() + intervalAt, 4, 0); },
         "Error: File is corrupted."},
        {"interval of two days",
         [&](TBytes& bytes) {
             // Written low byte first, these bytes give 172800. At 300 for five minutes, that is
             // two days.
             bytes[intervalAt] = 0x00;
             bytes[intervalAt + 1] = 0xA3;
             bytes[intervalAt + 2] = 0x02;
         },
         "Error: File is corrupted."},
        {"unknown encoding", [&](TBytes& bytes) { bytes[encodingAt] = 7; }, "Error: File is corrupted."},
    };
    // Each case damages a fresh copy, so only one fault is tested at a time. A refused file must
    // leave the workspace with no datasets.
    for (const TCase& c : cases) {
        TBytes damaged = index;
        c.Damage(damaged);
        Reseal(damaged);
        TWorkspace opened;
        EXPECT_FALSE(opened.Open(WriteIndex(damaged), nullptr)) << c.Name;
        EXPECT_EQ(Dialogs.LastMessage(), c.Message) << c.Name;
        EXPECT_EQ(opened.Datasets().Count(), 0) << c.Name;
    }
}

} // namespace
