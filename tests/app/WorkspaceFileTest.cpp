/*
 * Tests the Windows-1252 text conversion and the workspace file: saving, reopening, legacy records
 * and damaged input. The fixture writes two data files, fox with 600 samples and badger with 300.
 * Save queues a file name for the dialog and runs Save As. Snapshot turns datasets, samples,
 * charts and the current workspace file name into one string, so any partial load shows up as a
 * difference. Damage tests read the index out of a saved file, change bytes, optionally mend the
 * checksum with Reseal, write the file back, and expect either a full load or a reported failure
 * with the snapshot unchanged.
 */
#include "app/GraphicExport.h"
#include "charts/ChartRegistry.h"
#include "data/Windows1252.h"
#include "workspace/WorkspaceIndex.h"

#include "WorkspaceTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

TEST(Windows1252, ConvertsAtTheFileBoundary) {
    struct TCase {
        std::string Utf8;
        std::string Stored;
    };
    const TCase cases[] = {
        {"Fuchs", "Fuchs"},
        {"G\u00e4mse \u2013 \u20ac5", "G\xe4mse \x96 \x80"
                                      "5"},
        {"\u0178\u0153", "\x9f\x9c"},
    };
    for (const TCase& c : cases) {
        // Each case must convert both ways, so the stored bytes map back to the same UTF-8.
        EXPECT_EQ(Utf8ToWindows1252(c.Utf8), c.Stored) << c.Utf8;
        EXPECT_EQ(Windows1252ToUtf8(c.Stored), c.Utf8) << c.Utf8;
    }
    // A character with no Windows-1252 byte becomes '?', while the byte that is not valid UTF-8 is
    // passed through unchanged.
    EXPECT_EQ(Utf8ToWindows1252("\u2192 \xff"), "? \xff");
}

class WorkspaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A minimal layout with just an empty Actogram kind, which is enough for creating and
        // opening charts.
        Form.StartUp("{\"Actogram\":{}}", {});
        Fox = Environment.WriteADF("fox.adf", 600);
        Badger = Environment.WriteADF("badger.adf", 300);
    }

    // Two datasets; an actogram with a title and a description on fox, and one with an automatic title.
    void MakeWorkspace() {
        // Badger is opened but gets no chart, which makes saving ask whether to exclude it.
        Form.OpenFiles({Fox, Badger});
        const int fox = Form.Datasets().IndexOfFile(Fox);
        // The period as a settings dialog sets it: a new chart's end (the day after the last sample) is
        // clamped to the last sample when its settings are applied again.
        const std::string period = "\"Data.StartDate\":4139,\"Data.EndDate\":4142";
        Form.AddChart(ActogramOf(Form, fox, period + ",\"Data.DaysPerLine\":2"));
        // The title and description hold characters that become single bytes in Windows-1252, plus
        // "|" and quotes.
        Form.SetChartTitle(0, "Fuchs \u2013 Mai | \"Juni\"");
        Form.SetChartDescription(0, "G\u00e4mse, \u20ac");
        // The second chart has no title set, so it keeps its automatic title.
        Form.AddChart(ActogramOf(Form, fox, period));
    }

    std::string Save(const std::string& name) {
        const std::string path = Environment.Files.File(name);
        Environment.Dialogs.SaveFileNames.push_back(path);
        // Runs inside the helper, so a failed save is reported as a failure of the calling test.
        EXPECT_TRUE(Form.SaveWorkspaceAsCommand());
        return path;
    }

    // What a workspace consists of, for comparing before and after.
    std::string Snapshot() {
        std::string text;
        for (int i = 0; i < Form.Datasets().Count(); ++i) {
            const TActivityData& dataset = Form.Datasets()[i];
            // The dataset state is stored as its integer value, and the link is included so that
            // link changes are caught as well.
            text += dataset.ID() + "|" + dataset.Title() + "|" + dataset.DateText() + "|" +
                    dataset.ModeText() + "|" + dataset.Link + "|" + std::to_string(dataset.SampleCount()) +
                    "|" + std::to_string(static_cast<int>(dataset.State)) + "\n";
            for (const TActivitySample& sample : dataset.Samples) {
                text += std::to_string(sample.Time) + "," + std::to_string(sample.Channel1) + "," +
                        std::to_string(sample.Channel2) + "," + std::to_string(sample.Temperature) + ";";
            }
            text += "\n";
        }
        for (int i = 0; i < Form.ChartList().Count(); ++i) {
            const TActivityChart& chart = Form.ChartList()[i];
            text += std::to_string(chart.ChartKind) + "|" + chart.Title + "|" +
                    (chart.AutoTitle ? "auto" : "") + "|" + chart.Description + "|" +
                    chart.SaveSettingsText() + "\n";
        }
        // Appending the current workspace file name means a failed open must not change it either.
        return text + Form.WorkspaceFile();
    }

    TAppEnvironment Environment;
    TMainForm Form;
    std::string Fox;
    std::string Badger;
};

TEST_F(WorkspaceFileTest, SaveAndOpenRestoreEverything) {
    MakeWorkspace();
    const std::string path = Save("study.lmr");
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().Filter, "Lumeroc files (*.lmr)|*.lmr");
    // Badger has no charts, so the save asks whether to leave it out.
    EXPECT_EQ(
        Environment.Dialogs.LastMessage(),
        "Dataset \"badger.adf\" has no charts associated with it. Do you wish to exclude it from saving? ");
    const std::string before = Snapshot();

    ASSERT_TRUE(Form.NewWorkspace());
    EXPECT_EQ(Form.Datasets().Count(), 0);
    EXPECT_EQ(Form.ChartList().Count(), 0);
    ASSERT_TRUE(Form.OpenWorkspace(path));
    // The reopened workspace must match the saved one field for field, samples included, and must
    // not be marked as modified.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Form.IsModified());
    EXPECT_TRUE(Form.ChartList()[1].AutoTitle);
    // Both charts are on fox, so the two datasets together hold two links.
    EXPECT_EQ(Form.Datasets()[0].LinkedChartCount() + Form.Datasets()[1].LinkedChartCount(), 2);

    // Titles and descriptions are Windows-1252 on disk, "(auto)" marks the automatic title.
    const std::vector<std::uint8_t> index = ReadIndexOf(path);
    const std::string bytes(index.begin(), index.end());
    // The index starts with a four-letter magic, a marker byte and the version byte; the damage
    // cases below change each of them.
    EXPECT_EQ(bytes.substr(0, 6), std::string("LMRF\x1a\x02", 6));
    // The en dash, umlaut and euro sign appear as single Windows-1252 bytes, not as UTF-8.
    EXPECT_NE(bytes.find("Fuchs \x96 Mai"), std::string::npos);
    EXPECT_NE(bytes.find("G\xe4mse, \x80"), std::string::npos);
    EXPECT_NE(bytes.find("(auto)"), std::string::npos);
}

// Workspaces written before links were escaped hold the path as it is: opened and saved again they keep
// that link, and loading the file again still finds it loaded.
TEST_F(WorkspaceFileTest, OlderUnescapedLinksStayAndStillNameTheirFile) {
    MakeWorkspace();
    const std::string older =
        "{\"ADF\":{\"ID\":\"" + Form.InstallationID() + "\",\"Filename\":\"" + Fox + "\"}}";
    // Replaces fox's link with the raw form, where the file path is placed into the JSON without
    // escaping.
    Form.Datasets()[Form.Datasets().IndexOfFile(Fox)].Link = older;
    const std::string path = Save("older.lmr");
    ASSERT_TRUE(Form.OpenWorkspace(path));
    const int fox = Form.Datasets().IndexOfFile(Fox);
    ASSERT_GE(fox, 0);
    EXPECT_EQ(Form.Datasets()[fox].Link, older);
    const int count = Form.Datasets().Count();
    Form.OpenFiles({Fox});
    // Opening fox again is recognised through the kept link: no dataset is added, and the message
    // names the loaded copy.
    EXPECT_EQ(Form.Datasets().Count(), count);
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Dataset \"" + Fox + "\" already loaded as \"fox.adf\"");
}

TEST_F(WorkspaceFileTest, ExcludedDatasetLeavesAnEmptyWorkspaceFile) {
    Form.OpenFiles({Fox});
    // Answers Yes to the exclusion prompt, so the only dataset is left out.
    Environment.Dialogs.Answers = {TAnswer::Yes};
    const std::string path = Save("empty.lmr");
    const std::vector<std::uint8_t> index = ReadIndexOf(path);
    ASSERT_EQ(index.size(), WorkspaceIndexHeaderSize);
    // Byte 10 is the low byte of the index entry count, so this file has no entries.
    EXPECT_EQ(index[10], 0);
    ASSERT_TRUE(Form.OpenWorkspace(path));
    EXPECT_EQ(Form.Datasets().Count(), 0);
}

TEST_F(WorkspaceFileTest, NothingToSaveAndCancelledDialogs) {
    // With nothing loaded, the call returns true after a message and never opens a dialog.
    EXPECT_TRUE(Form.SaveWorkspace(""));
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Nothing to save!");
    EXPECT_TRUE(Environment.Dialogs.FileRequests.empty());
    Form.OpenFiles({Fox});
    // No file name is queued, so the Save As dialog is cancelled and the save returns false.
    EXPECT_FALSE(Form.SaveWorkspaceAsCommand());
    EXPECT_FALSE(Form.OpenWorkspace(Environment.Files.File("missing.lmr")));
    // Neither the cancelled save nor the failed open clears the modified flag.
    EXPECT_TRUE(Form.IsModified());
}

// Charts whose datasets are missing are saved, not dropped with "Nothing to save!"; a chart whose settings
// hold a number outside its key's range opens refused, naming the key, and is saved back as it was.
TEST_F(WorkspaceFileTest, ChartsWithoutDatasetsAndRefusedChartsAreKept) {
    // A chart with no dataset still counts as something to save.
    Form.AddChart(CreateChart(ChartActogram));
    const std::string chartsOnly = Save("charts-only.lmr");
    ASSERT_TRUE(Form.OpenWorkspace(chartsOnly));
    EXPECT_EQ(Form.Datasets().Count(), 0);
    EXPECT_EQ(Form.ChartList().Count(), 1);
    EXPECT_EQ(Form.Workspace().RefusedChartCount(), 0);

    MakeWorkspace();
    // Chart 1 is the first MakeWorkspace chart, since the workspace opened above holds one chart
    // already; 1e17 lies outside this key's range.
    Form.ChartList()[1].SettingsHandle.Set("AxisLeft.TextAngle", "1e17");
    const std::string hostile = Form.ChartList()[1].SaveSettingsText();
    const std::string path = Save("hostile.lmr");
    Environment.Dialogs.Messages.clear();
    ASSERT_TRUE(Form.OpenWorkspace(path));
    // Exactly one chart is refused on opening, and the others load.
    EXPECT_EQ(Form.Workspace().RefusedChartCount(), 1);
    const auto& messages = Environment.Dialogs.Messages;
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const TShownMessage& message) {
        // Messages number charts from 1, so list index 1 is reported as "Chart 2".
        return message.Text.find("Chart 2 ") != std::string::npos &&
               message.Text.find("\"AxisLeft.TextAngle\"") != std::string::npos;
    })) << Environment.Dialogs.LastMessage();
    EXPECT_EQ(Form.ChartList()[1].SaveSettingsText(), hostile);
    // The refused chart keeps its settings text verbatim, so saving again writes it back
    // unchanged.
    EXPECT_EQ(Form.ChartList()[1].UnresolvedSettings, hostile);
    // Refusal keeps the chart: the one from the first file plus the two from MakeWorkspace.
    EXPECT_EQ(Form.ChartList().Count(), 3);
}

TEST_F(WorkspaceFileTest, SavingAWorkspaceWhoseFileWasDeletedAsksForANewName) {
    MakeWorkspace();
    const std::string path = Save("first.lmr");
    std::filesystem::remove(path);
    const std::size_t requests = Environment.Dialogs.FileRequests.size();
    Environment.Dialogs.SaveFileNames.push_back(Environment.Files.File("second.lmr"));
    // The remembered path no longer exists, so the save opens exactly one dialog and takes the
    // queued name.
    EXPECT_TRUE(Form.SaveWorkspaceCommand());
    EXPECT_EQ(Environment.Dialogs.FileRequests.size(), requests + 1);
    EXPECT_EQ(Form.WorkspaceFile(), Environment.Files.File("second.lmr"));
    EXPECT_FALSE(Form.IsModified());
}

TEST_F(WorkspaceFileTest, FailedSaveLeavesThePreviousFileAndTheState) {
    MakeWorkspace();
    const std::string path = Save("study.lmr");
    const std::vector<unsigned char> previous = ReadBinaryFile(path);
    Form.SetChartTitle(0, "changed");
    ASSERT_TRUE(Form.IsModified());

    {
        // The disk is full.
        TFileSizeLimit full(16);
        EXPECT_FALSE(Form.SaveWorkspaceCommand());
    }
    // The failure is reported with the path and the reason, the previous file is left intact, and
    // the workspace stays modified and bound to the same path.
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Could not save " + path + ": File too large.");
    EXPECT_EQ(ReadBinaryFile(path), previous);
    EXPECT_TRUE(Form.IsModified());
    EXPECT_EQ(Form.WorkspaceFile(), path);

    // A title too long for its 16-bit length is refused before anything is written.
    Form.SetChartTitle(0, std::string(70000, 'x'));
    // The title length is stored in 16 bits, so 70000 characters cannot be stored; the save is
    // refused before anything is written, and the previous bytes remain.
    EXPECT_FALSE(Form.SaveWorkspaceCommand());
    EXPECT_THAT(Environment.Dialogs.LastMessage(), ::testing::HasSubstr("longer than 65535 characters"));
    EXPECT_EQ(ReadBinaryFile(path), previous);
    EXPECT_TRUE(Form.IsModified());
}

// Damaged files: each is reported with its message and the workspace stays as it was.
TEST_F(WorkspaceFileTest, DamagedFilesAreReportedAndChangeNothing) {
    MakeWorkspace();
    const std::string path = Save("good.lmr");
    const std::vector<std::uint8_t> good = ReadIndexOf(path);
    // The first index entry's offset sits at bytes 15 to 18; only the low three bytes are read.
    // For example, 0x20 0x01 0x00 gives 288.
    const std::size_t firstRecord = good[15] | good[16] << 8 | good[17] << 16;

    using TDamage = std::function<void(std::vector<std::uint8_t>&)>;
    struct TCase {
        const char* Name;
        TDamage Damage;
        std::string Message;
    };
    const std::string corrupted = "Error: File is corrupted.";
    const TCase cases[] = {
        {"first index entry", [](auto& b) { b[14] ^= 1; }, "Error: File is corrupted. (Checksum mismatch)"},
        {"version 4", [](auto& b) { b[5] = 4; }, "Error: Incompatible file format version."},
        {"marker", [](auto& b) { b[4] = 0; }, "Error: Incompatible file format version."},
        {"magic", [](auto& b) { b[0] = 'X'; }, corrupted},
        {"shorter than the header", [](auto& b) { b.resize(12); }, corrupted},
        {"entry kind 7",
         [](auto& b) {
             // Each resealed case has a valid checksum, so the check on the field behind it is the
             // one that must fail.
             b[14] = 7;
             Reseal(b);
         },
         corrupted},
        {"offset beyond the end",
         [](auto& b) {
             PutLittleEndian32(b, 15, 0xFFFFFFF0);
             Reseal(b);
         },
         corrupted},
        {"record length beyond the end",
         [firstRecord](auto& b) {
             // Puts a length that runs far past the end of the file into the first record's 4-byte
             // length field.
             PutLittleEndian32(b, firstRecord, 0x7FFFFFFF);
             Reseal(b);
         },
         corrupted},
        {"index count beyond the end",
         [](auto& b) {
             PutLittleEndian32(b, 10, 1000000);
             Reseal(b);
         },
         corrupted},
    };
    for (const TCase& c : cases) {
        // Each case starts from a workspace that is not marked as modified.
        Form.SetModified(false);
        const std::string before = Snapshot();
        std::vector<std::uint8_t> damaged = good;
        c.Damage(damaged);
        const std::string file = Environment.Files.File("damaged.lmr");
        WriteWorkspaceFile(file, damaged);
        EXPECT_FALSE(Form.OpenWorkspace(file)) << c.Name;
        // Each message is prefixed with the damaged file's path.
        EXPECT_EQ(Environment.Dialogs.LastMessage(), file + ": " + c.Message) << c.Name;
        EXPECT_EQ(Snapshot(), before) << c.Name;
    }

    const std::string notZip = Environment.Files.File("plain.lmr");
    // Starts like a ZIP local header but ends after six bytes, so the archive cannot be read.
    WriteBinaryFile(notZip, {'P', 'K', 3, 4, 0, 0});
    EXPECT_FALSE(Form.OpenWorkspace(notZip));
    EXPECT_EQ(Environment.Dialogs.LastMessage(), notZip + ": Unexpected file structure");
    // The failed open leaves the workspace bound to the last saved file.
    EXPECT_EQ(Form.WorkspaceFile(), path);
}

TEST_F(WorkspaceFileTest, UnknownKindsAndObsoleteSettingsAreRefusedBeforeAnythingChanges) {
    Form.OpenFiles({Fox});
    Form.SetModified(false);
    const std::string before = Snapshot();
    struct TCase {
        int Kind;
        std::string Settings;
        std::string Message;
    };
    const TCase cases[] = {
        {9, "{}", "Unknown chart type."},
        {ChartActogram, "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17",
         "This file cannot be opened with this version because its format is obsolete."},
        {ChartActogram, "", "This file cannot be opened with this version because its format is obsolete."},
    };
    for (const TCase& c : cases) {
        TWorkspaceIndexWriter writer;
        writer.AddChart(c.Kind, "t", "", c.Settings);
        const std::string file = Environment.Files.File("refused.lmr");
        WriteWorkspaceFile(file, writer.Finish());
        EXPECT_FALSE(Form.OpenWorkspace(file));
        EXPECT_EQ(Environment.Dialogs.LastMessage(), file + ": " + c.Message);
        EXPECT_EQ(Snapshot(), before);
    }

    // "|" in current settings (a title with sixteen of them) is not a sign of the old format.
    TWorkspaceIndexWriter writer;
    // A title and a JSON label full of "|" must not be taken for the old format, so this file
    // opens with its one chart.
    writer.AddChart(ChartActogram, "|||||||||||||||||", "",
                    R"({"Axes":{"Left":{"Label":"||||||||||||||||"}}})");
    const std::string file = Environment.Files.File("bars.lmr");
    WriteWorkspaceFile(file, writer.Finish());
    Environment.Dialogs.Answers = {TAnswer::No};
    EXPECT_TRUE(Form.OpenWorkspace(file));
    EXPECT_EQ(Form.ChartList().Count(), 1);
}

TEST_F(WorkspaceFileTest, VersionOneRecordKeepsItsIDAndGetsNoLink) {
    const std::vector<unsigned char> image = ReadBinaryFile(Fox);
    const std::string strings = "AbCd1234\r\nOld fox\r\n03.05.2011\r\nMode 1\r\n";
    // Header plus one 5-byte index entry: a kind byte at offset 14 and a 4-byte record offset at
    // 15.
    std::vector<std::uint8_t> index(WorkspaceIndexHeaderSize + 5);
    // The version byte is 1, the old record layout.
    std::memcpy(index.data(), "LMRF\x1a\x01", 6);
    PutLittleEndian32(index, 10, 1);
    index[14] = 0;
    // The record starts straight after the single index entry.
    PutLittleEndian32(index, 15, static_cast<std::uint32_t>(index.size()));
    const std::size_t record = index.size();
    index.resize(record + 4 + 2 + strings.size());
    // The record length counts the 2-byte string length, the strings and the image. Here the
    // strings are 10+9+12+8 = 39 bytes, so the length is 41 plus the image size.
    PutLittleEndian32(index, record, static_cast<std::uint32_t>(2 + strings.size() + image.size()));
    // Only the low byte is written; the high byte stays zero from resize because 39 fits in one
    // byte.
    index[record + 4] = static_cast<std::uint8_t>(strings.size());
    std::memcpy(index.data() + record + 6, strings.data(), strings.size());
    index.insert(index.end(), image.begin(), image.end());
    Reseal(index);
    const std::string file = Environment.Files.File("v1.lmr");
    WriteWorkspaceFile(file, index);

    ASSERT_TRUE(Form.OpenWorkspace(file));
    ASSERT_EQ(Form.Datasets().Count(), 1);
    EXPECT_EQ(Form.Datasets()[0].ID(), "AbCd1234");
    EXPECT_EQ(Form.Datasets()[0].Title(), "Old fox");
    // Version-1 records carry no link, so the dataset is opened with an empty one and keeps the ID
    // stored in the record.
    EXPECT_EQ(Form.Datasets()[0].Link, "");
    EXPECT_EQ(Form.Datasets()[0].SampleCount(), 600);
}

TEST_F(WorkspaceFileTest, ChartOfARejectedDatasetKeepsRecordAndSettingsAndDrawsNothing) {
    MakeWorkspace();
    const std::string path = Save("study.lmr");
    // Spoil the ADF magic of the stored image of fox, the dataset of both charts.
    std::vector<std::uint8_t> index = ReadIndexOf(path);
    const std::string bytes(index.begin(), index.end());
    // Searches only after fox's name line, so the hit is inside fox's stored image.
    const std::size_t magic = bytes.find(std::string(4, '\x5A'), bytes.find("fox.adf\r\n"));
    ASSERT_NE(magic, std::string::npos);
    index[magic] = 0;
    Reseal(index);
    WriteWorkspaceFile(path, index);

    ASSERT_TRUE(Form.NewWorkspace());
    ASSERT_TRUE(Form.OpenWorkspace(path));
    EXPECT_THAT(Environment.Dialogs.Messages,
                ::testing::Contains(::testing::Field(&TShownMessage::Text, "Not a Orbicol data file.")));
    ASSERT_EQ(Form.ChartList().Count(), 2);
    TActivityChart& orphan = Form.ChartList()[0];
    // The chart loses its dataset or its ability to draw, while its record and settings are kept.
    EXPECT_FALSE(orphan.CanDraw() && orphan.Dataset);
    const int width = orphan.PictureWidth();
    Form.ResizeChart(0, width + 100, 400, true);
    // Resizing a chart that cannot draw leaves its picture width as it was.
    EXPECT_EQ(orphan.PictureWidth(), width);
    EXPECT_FALSE(ExportChart(orphan, TOutputFormat::PNG, 100, 100));
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "The chart has no data to draw; no file was written.");

    Form.SetModified(true);
    ASSERT_TRUE(Form.SaveWorkspaceCommand());
    // Saving again writes back the same index bytes, damaged image included, so nothing of the
    // record is lost.
    EXPECT_EQ(ReadIndexOf(path), index);
}

// Truncated and bit-flipped files, with the checksum mended so that the checks behind it are reached.
TEST_F(WorkspaceFileTest, FuzzedFilesNeverCrashAndFailuresChangeNothing) {
    MakeWorkspace();
    const std::string path = Save("good.lmr");
    const std::vector<std::uint8_t> good = ReadIndexOf(path);
    const std::vector<unsigned char> archive = ReadBinaryFile(path);
    // Fixed seed, so the 45 rounds are the same on every run.
    std::mt19937 random(7);
    const std::string file = Environment.Files.File("fuzz.lmr");
    for (int round = 0; round < 45; ++round) {
        Form.SetModified(false);
        // Every third round truncates the whole archive. The other rounds flip 1 to 4 bits of the
        // index, within the first 400 bytes on odd rounds and anywhere on even rounds.
        if (round % 3 == 0) {
            std::vector<unsigned char> zip = archive;
            zip.resize(random() % zip.size());
            WriteBinaryFile(file, zip);
        } else {
            std::vector<std::uint8_t> index = good;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < flips; ++k) {
                const std::size_t at =
                    round % 2 ? random() % std::min<std::size_t>(index.size(), 400) : random() % index.size();
                index[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            }
            // Rounds divisible by 5 keep the bad checksum, for example round 5; the others are
            // resealed so that the checks behind the checksum are reached.
            if (round % 5 != 0) {
                Reseal(index);
            }
            WriteWorkspaceFile(file, index);
        }
        const std::string before = Snapshot();
        const std::size_t messages = Environment.Dialogs.Messages.size();
        Environment.Dialogs.Answers = {TAnswer::No};
        // A damaged file may still open. Only failures must show a message and leave the snapshot
        // unchanged.
        if (!Form.OpenWorkspace(file)) {
            EXPECT_GT(Environment.Dialogs.Messages.size(), messages) << "round " << round;
            EXPECT_EQ(Snapshot(), before) << "round " << round;
        }
    }
}

} // namespace
