/*
 * Tests the main form's start-up, shut-down and file handling against the private data folder,
 * fixed formats and scripted dialogs that TAppEnvironment sets up. A TRecordingView stands in for
 * the window and records the callbacks the form makes. The tests cover the settings file on first
 * and second start, after corruption and with keys of the wrong kind. They also cover the caption,
 * the close query, loading ADF and text files by dialog, command line, OpenFiles and drop,
 * unloading, the value list, and the lines drawn for a dataset list entry. Dataset lists are
 * compared by title, and every case expects alphabetical order.
 */
#include "app/MainForm.h"
#include "app/DatasetListEntry.h"
#include "data/Tools.h"
#include "settings/SettingsFiles.h"

#include "AppTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using ::testing::ElementsAre;

// The layout text has CR, LF and tab characters between tokens. The first-start test expects its
// Canvas.StyleOnly value to appear under Sections.Actogram in the settings.
const std::string Layout =
    "{\"Actogram\":{\"Canvas\":{\"Values\":[\"Canvas.Width\"],\r\n\t\"StyleOnly\":true}}}";

// Keeps the last caption, the paths passed to text import in call order, and how many times each
// list was reported changed.
class TRecordingView : public IMainFormView {
public:
    void CaptionChanged(const std::string& caption) override { Caption = caption; }
    void DatasetListChanged() override { ++DatasetListChanges; }
    void ValueListChanged() override { ++ValueListChanges; }
    void ImportTextFile(const std::string& path) override { Imports.push_back(path); }

    std::string Caption;
    std::vector<std::string> Imports;
    int DatasetListChanges = 0;
    int ValueListChanges = 0;
};

std::vector<std::string> Titles(const TActivityDataList& datasets) {
    std::vector<std::string> titles;
    for (int i = 0; i < datasets.Count(); ++i) {
        titles.push_back(datasets[i].Title());
    }
    return titles;
}

class MainFormTest : public ::testing::Test {
protected:
    TAppEnvironment Environment;
    TRecordingView View;
};

TEST_F(MainFormTest, FirstStartCreatesTheGuaranteedKeysAndWritesThemAtExit) {
    TMainForm form(&View);
    form.StartUp(Layout, {});

    TSettingsHandle settings(form.Settings());
    EXPECT_TRUE(settings.IsObject("Application"));
    EXPECT_TRUE(settings.IsObject("Dialogs"));
    EXPECT_TRUE(settings.IsList("Connections"));
    EXPECT_TRUE(settings.IsList("DataCache"));
    // The installation ID is eight letters or digits. It is stored as the top-level ID key and
    // used as the dataset list's ListID.
    EXPECT_THAT(form.InstallationID(), ::testing::MatchesRegex("[0-9A-Za-z]{8}"));
    EXPECT_EQ(settings.Get("ID").AsString(), form.InstallationID());
    EXPECT_EQ(form.Datasets().ListID, form.InstallationID());
    EXPECT_EQ(settings.Get("Sections.Actogram.Canvas.StyleOnly").AsBoolean(), true);
    EXPECT_FALSE(settings.Exists("Charts"));
    EXPECT_EQ(View.Caption, "New workspace \u2013 Lumeroc");
    EXPECT_TRUE(Environment.Dialogs.Messages.empty());

    // ShutDown writes default.cfg in the private data folder. Loading that file back must give
    // exactly the in-memory settings text.
    form.ShutDown();
    TSettings written;
    ASSERT_TRUE(written.LoadFromText(ReadSettingsFile(Environment.SettingsFile(), "default")));
    EXPECT_EQ(written.ToText(), form.Settings().ToText());
}

TEST_F(MainFormTest, SecondStartKeepsTheInstallationIDAndTheRememberedSettings) {
    std::string firstID;
    {
        TMainForm form;
        form.StartUp(Layout, {});
        // Set takes JSON text, so the string is given with quotes. AsString returns it without
        // quotes on the second start.
        TSettingsHandle(form.Settings()).Set("Application.LoadADFPath", "\"/data/collars\"");
        firstID = form.InstallationID();
        form.ShutDown();
    }
    TMainForm form;
    form.StartUp(Layout, {});
    EXPECT_EQ(form.InstallationID(), firstID);
    EXPECT_EQ(form.Datasets().ListID, firstID);
    EXPECT_EQ(TSettingsHandle(form.Settings()).Get("Application.LoadADFPath").AsString(), "/data/collars");
}

TEST_F(MainFormTest, CorruptedSettingsFileIsDeletedSilently) {
    {
        TMainForm form;
        form.StartUp(Layout, {});
        form.ShutDown();
    }
    std::vector<unsigned char> bytes = ReadBinaryFile(Environment.SettingsFile());
    ASSERT_GT(bytes.size(), 10u);
    // Flipping one bit of byte 8 corrupts the file without changing its size. The next start must
    // delete the file without any message and build fresh settings.
    bytes[8] ^= 0x01;
    WriteBinaryFile(Environment.SettingsFile(), bytes);

    TMainForm form;
    form.StartUp(Layout, {});
    EXPECT_FALSE(std::filesystem::exists(Environment.SettingsFile()));
    EXPECT_TRUE(Environment.Dialogs.Messages.empty());
    EXPECT_TRUE(TSettingsHandle(form.Settings()).IsObject("Application"));
}

TEST_F(MainFormTest, KeysOfTheWrongKindAreCreatedAgain) {
    TSettings stored;
    // Application is a number, Connections an object and ID a number, all of the wrong kind, so
    // start-up must replace them. Charts.Actogram is already an object and is expected to stay.
    ASSERT_TRUE(
        stored.LoadFromText(R"({"Application":3,"Connections":{},"ID":12,"Charts":{"Actogram":{}}})"));
    ASSERT_TRUE(WriteSettingsFile(Environment.SettingsFile(), stored));

    TMainForm form;
    form.StartUp(Layout, {});
    TSettingsHandle settings(form.Settings());
    EXPECT_TRUE(settings.IsObject("Application"));
    EXPECT_TRUE(settings.IsList("Connections"));
    EXPECT_THAT(form.InstallationID(), ::testing::MatchesRegex("[0-9A-Za-z]{8}"));
    EXPECT_TRUE(settings.IsObject("Charts.Actogram"));
}

TEST_F(MainFormTest, EmptySectionLayoutStopsStartUp) {
    TMainForm form;
    // The inner catch checks the exact message and then rethrows, so EXPECT_THROW still sees a
    // std::runtime_error. Whitespace alone counts as having no section data.
    EXPECT_THROW(
        {
            try {
                form.StartUp("\t\r\n", {});
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "No section data found. (1)");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(MainFormTest, CaptionShowsWorkspaceFileAndModifiedMark) {
    struct TCase {
        std::string File;
        bool Modified;
        std::string Caption;
    };
    // The modified mark is a star right after the file name, or after "New workspace" when no file
    // is set. Windows and POSIX paths both appear unchanged.
    const TCase cases[] = {
        {"", false, "New workspace \u2013 Lumeroc"},
        {"", true, "New workspace* \u2013 Lumeroc"},
        {"C:\\data\\a.lmr", true, "C:\\data\\a.lmr* \u2013 Lumeroc"},
        {"/home/fox/a.lmr", false, "/home/fox/a.lmr \u2013 Lumeroc"},
    };
    // The caption is tested without StartUp. Each change must reach both the view and Caption().
    TMainForm form(&View);
    for (const TCase& c : cases) {
        form.SetWorkspaceFile(c.File);
        form.SetModified(c.Modified);
        EXPECT_EQ(View.Caption, c.Caption);
        EXPECT_EQ(form.Caption(), c.Caption);
    }
}

TEST_F(MainFormTest, CloseAsksOnlyForAModifiedWorkspace) {
    TMainForm form;
    form.StartUp(Layout, {});
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_TRUE(Environment.Dialogs.Messages.empty());

    form.SetModified(true);
    // Answers are used in order: Cancel keeps the form open, then No lets it close. Both calls ask
    // the question, which gives two messages.
    Environment.Dialogs.Answers = {TAnswer::Cancel, TAnswer::No};
    EXPECT_FALSE(form.CloseQuery());
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Do you want to save current workspace?");
    EXPECT_TRUE(form.CloseQuery());
    EXPECT_EQ(Environment.Dialogs.Messages.size(), 2u);
}

TEST_F(MainFormTest, LoadADFRemembersTheFolderAndReportsDuplicates) {
    const std::string badger = Environment.WriteADF("badger.adf", 10);
    const std::string fox = Environment.WriteADF("fox.adf", 20);
    TMainForm form(&View);
    form.StartUp(Layout, {});
    // The first dialog returns fox twice plus badger. The empty second selection stands for a
    // cancelled dialog.
    Environment.Dialogs.OpenFileNames = {{fox, badger, fox}, {}};

    form.LoadADF();
    ASSERT_EQ(Environment.Dialogs.FileRequests.size(), 1u);
    const TFileDialogRequest& request = Environment.Dialogs.FileRequests[0];
    EXPECT_EQ(request.Filter, "Activity Data File (*.adf)|*.adf");
    EXPECT_TRUE(request.MultiSelect);
    EXPECT_EQ(request.InitialFolder, "");
    // The repeated fox is reported, not loaded twice. The titles come out sorted, whatever the
    // selection order.
    EXPECT_THAT(Titles(form.Datasets()), ElementsAre("badger.adf", "fox.adf"));
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Dataset \"" + fox + "\" already loaded as \"fox.adf\"");
    // The link is JSON naming the installation ID and the file name, with each slash written as
    // backslash-slash.
    EXPECT_EQ(form.Datasets()[1].Link, "{\"ADF\":{\"ID\":\"" + form.InstallationID() + "\",\"Filename\":\"" +
                                           ReplaceText(fox, "/", "\\/", true) + "\"}}");
    EXPECT_TRUE(form.IsModified());
    EXPECT_EQ(View.Caption, "New workspace* \u2013 Lumeroc");
    EXPECT_GT(View.DatasetListChanges, 0);

    form.LoadADF();
    // The second dialog opens in the folder of the files the first one loaded.
    EXPECT_EQ(Environment.Dialogs.FileRequests[1].InitialFolder, Environment.Files.Path().string());
}

TEST_F(MainFormTest, CancelledLoadChangesNothing) {
    TMainForm form;
    form.StartUp(Layout, {});
    // No selection is queued, so nothing loads, the workspace stays unmodified and no folder is
    // remembered.
    form.LoadADF();
    EXPECT_FALSE(form.IsModified());
    EXPECT_FALSE(TSettingsHandle(form.Settings()).Exists("Application.LoadADFPath"));
    EXPECT_EQ(form.Datasets().Count(), 0);
}

TEST_F(MainFormTest, RejectedFileIsReportedAndTheOthersStillLoad) {
    const std::string good = Environment.WriteADF("good.adf", 5);
    const std::string bad = Environment.Files.File("bad.adf");
    // A file of 84 zero bytes is refused with a message naming it. The valid file in the same
    // selection still loads.
    WriteBinaryFile(bad, std::vector<unsigned char>(84, 0));
    TMainForm form;
    form.StartUp(Layout, {});
    Environment.Dialogs.OpenFileNames = {{bad, good}};
    form.LoadADF();
    EXPECT_THAT(Titles(form.Datasets()), ElementsAre("good.adf"));
    EXPECT_EQ(Environment.Dialogs.LastMessage(), bad + ": Not a Orbicol data file.");
}

TEST_F(MainFormTest, OpenFilesLoadsADFFilesByExtension) {
    struct TCase {
        std::vector<std::string> Names;
        std::vector<std::string> Titles;
    };
    // Only .adf names load, in any letter case, sorted by title; .lmr and .txt names in the list
    // are skipped. Every case expects the workspace to be marked modified, even the one where
    // nothing loads.
    const TCase cases[] = {
        {{"b.adf", "a.adf"}, {"a.adf", "b.adf"}},
        {{"w.lmr", "a.adf"}, {"a.adf"}},
        {{"C.ADF", "notes.txt"}, {"C.ADF"}},
        {{"notes.txt"}, {}},
    };
    // Recordings of different lengths: a second file of the same recording would be asked about.
    int count = 3;
    for (const char* name : {"a.adf", "b.adf", "C.ADF", "notes.txt", "w.lmr"}) {
        Environment.WriteADF(name, count++);
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Names.front());
        TMainForm form;
        form.StartUp(Layout, {});
        std::vector<std::string> paths;
        for (const std::string& name : c.Names) {
            paths.push_back(Environment.Files.File(name));
        }
        form.OpenFiles(paths);
        EXPECT_EQ(Titles(form.Datasets()), c.Titles);
        EXPECT_TRUE(form.IsModified());
    }
}

TEST_F(MainFormTest, OneWorkspaceFileIsNotLoadedAsData) {
    const std::string workspace = Environment.WriteADF("W.LMR", 3);
    TMainForm form;
    // A single .lmr path at start-up is not loaded as data, even though it holds ADF content, and
    // the workspace stays unmodified.
    form.StartUp(Layout, {workspace});
    EXPECT_EQ(form.Datasets().Count(), 0);
    EXPECT_FALSE(form.IsModified());
}

TEST_F(MainFormTest, CommandLineArgumentsAreLoadedAtStart) {
    const std::string a = Environment.WriteADF("a.adf", 3);
    const std::string b = Environment.WriteADF("b.adf", 4);
    TMainForm form(&View);
    // Arguments given as b then a load sorted and mark the new workspace modified.
    form.StartUp(Layout, {b, a});
    EXPECT_THAT(Titles(form.Datasets()), ElementsAre("a.adf", "b.adf"));
    EXPECT_EQ(View.Caption, "New workspace* \u2013 Lumeroc");
}

TEST_F(MainFormTest, TwoSpellingsOfOnePathLoadTwice) {
    const std::string path = Environment.WriteADF("a.adf", 3);
    // Adding a "." component gives a second string for the same file. The form therefore does not
    // treat it as a path that is already loaded.
    const std::string otherSpelling = (Environment.Files.Path() / "." / "a.adf").string();
    TMainForm form;
    // The second spelling holds the same recording: it loads once the user agrees.
    Environment.Dialogs.Answers = {TAnswer::Yes};
    form.StartUp(Layout, {path, otherSpelling});
    EXPECT_EQ(form.Datasets().Count(), 2);
    ASSERT_EQ(Environment.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Environment.Dialogs.Messages[0].Kind, TMessageKind::Question);
}

TEST_F(MainFormTest, DroppingFoldersAndMissingPathsHasNoEffect) {
    TMainForm form;
    form.StartUp(Layout, {});
    // A folder and a path that does not exist are ignored. Dropped together with a real file, only
    // the real file loads.
    form.DropFiles({Environment.Files.Path().string(), Environment.Files.File("missing.adf")});
    EXPECT_EQ(form.Datasets().Count(), 0);
    EXPECT_FALSE(form.IsModified());

    const std::string file = Environment.WriteADF("a.adf", 3);
    form.DropFiles({Environment.Files.File("missing.adf"), file});
    EXPECT_THAT(Titles(form.Datasets()), ElementsAre("a.adf"));
    EXPECT_TRUE(form.IsModified());
}

TEST_F(MainFormTest, TextFilesDroppedOrChosenGoToTheImport) {
    TMainForm form(&View);
    form.StartUp(Layout, {});
    std::vector<std::string> files;
    // Each file gets ADF content, so the extension alone decides where it goes.
    for (const char* name : {"a.csv", "b.TSV", "c.txt", "d.adf"}) {
        files.push_back(Environment.WriteADF(name, 3));
    }
    form.DropFiles(files);
    // .csv, .TSV and .txt files go to the view's text import in drop order, while .adf loads as
    // data.
    EXPECT_THAT(View.Imports, ElementsAre(files[0], files[1], files[2]));
    EXPECT_THAT(Titles(form.Datasets()), ElementsAre("d.adf"));

    View.Imports.clear();
    Environment.Dialogs.OpenFileNames = {{files[0], files[2]}};
    form.ImportText();
    EXPECT_THAT(View.Imports, ElementsAre(files[0], files[2]));
    // ImportText remembers the folder of the chosen files under Application.ImportTextPath.
    EXPECT_EQ(TSettingsHandle(form.Settings()).Get("Application.ImportTextPath").AsString(),
              Environment.Files.Path().string());
}

TEST_F(MainFormTest, ATextRecordingIsAddedOnce) {
    const std::string csv = Environment.Files.File("foxes.csv");
    const std::string text =
        "timestamp,activity,individual\n2011-05-03 00:05,1,Fox B\n2011-05-03 00:05,2,Fox A\n"
        "2011-05-03 00:10,3,Fox B\n2011-05-03 00:10,4,Fox A\n";
    WriteBinaryFile(csv, std::vector<unsigned char>(text.begin(), text.end()));
    TMainForm form(&View);
    form.StartUp(Layout, {});
    for (int attempt = 0; attempt < 2; ++attempt) {
        TTextRecording recording;
        TTextImportError error;
        // The file is parsed again on each attempt. The second AddTextRecording returns false
        // because the recording is already present.
        ASSERT_TRUE(ReadTextRecordingFile(csv, {}, recording, error)) << error.Message;
        EXPECT_EQ(form.AddTextRecording(csv, recording), attempt == 0);
    }
    // Each value of the individual column becomes one dataset, titled by that value, sorted, and
    // linked through the file's TextLink. The duplicate message names the first of them.
    EXPECT_THAT(Titles(form.Datasets()), ElementsAre("Fox A", "Fox B"));
    EXPECT_EQ(form.Datasets()[0].Link, form.Datasets().TextLink(csv));
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Dataset \"" + csv + "\" already loaded as \"Fox A\"");
    EXPECT_TRUE(form.IsModified());
}

TEST_F(MainFormTest, UnloadIsRefusedWhileChartsUseTheDataset) {
    TMainForm form(&View);
    form.StartUp(Layout, {Environment.WriteADF("fox.adf", 3)});
    form.SelectDataset(0);
    // Only the pointer is kept, never followed.
    auto* chart = reinterpret_cast<TActivityChart*>(&View);
    form.Datasets()[0].LinkChart(chart);

    // Dataset 0 has a linked chart, so unloading is refused with a message and the value list
    // keeps showing the dataset.
    form.UnloadDataset(0);
    EXPECT_EQ(form.Datasets().Count(), 1);
    EXPECT_EQ(Environment.Dialogs.LastMessage(),
              "There are charts using \"fox.adf\" as their data basis. Please delete them first.");
    EXPECT_EQ(form.ValueList().Dataset(), &form.Datasets()[0]);

    form.Datasets()[0].UnlinkChart(chart);
    form.SetModified(false);
    // Index -1 changes nothing. The test expects unloading not to mark the workspace modified, and
    // the value list to clear once its dataset is gone.
    form.UnloadDataset(-1);
    EXPECT_EQ(form.Datasets().Count(), 1);
    form.UnloadDataset(0);
    EXPECT_EQ(form.Datasets().Count(), 0);
    EXPECT_EQ(form.ValueList().Dataset(), nullptr);
    EXPECT_FALSE(form.IsModified());
}

TEST_F(MainFormTest, ValueListShowsTheSelectedLoadedDataset) {
    TMainForm form(&View);
    form.StartUp(Layout, {Environment.WriteADF("fox.adf", 300)});
    auto loading = std::make_unique<TActivityData>();
    loading->SetTitle("download");
    loading->State = TDatasetState::Loading;
    // The loading dataset titled "download" sorts before fox.adf, which moves fox.adf to index 1.
    form.Datasets().Add(std::move(loading), "{}");
    ASSERT_EQ(form.Datasets()[0].Title(), "download");

    const TValueList& values = form.ValueList();
    form.SelectDataset(1);
    EXPECT_EQ(values.RowCount(), 300);
    std::vector<std::string> headings, row;
    for (int column = 0; column < TValueList::ColumnCount; ++column) {
        headings.push_back(values.Heading(column));
        row.push_back(values.CellText(289, column));
    }
    EXPECT_THAT(headings, ElementsAre("#", "UTC Date", "UTC Time", "X", "Y", "Temp."));
    // Row 289 is the 290th sample, at 289 * 300 s after 2011-05-03 00:00, which is 04.05.2011
    // 00:05:00 in the format TAppEnvironment sets. Channel 1 is 289 % 256 = 33 and channel 2 is
    // 255 - 33 = 222.
    EXPECT_THAT(row, ElementsAre("290", "04.05.2011", "00:05:00", "33", "222", "20"));

    form.ValueList().SetScrollPosition(120);
    // A dataset still loading shows no rows, and its fourth heading reads Channel 1 instead of X.
    // The scroll position of 120 belongs to fox.adf: it reads 0 here and comes back when fox.adf
    // is selected again.
    form.SelectDataset(0);
    EXPECT_EQ(values.RowCount(), 0);
    EXPECT_EQ(values.Heading(3), "Channel 1");
    EXPECT_EQ(values.ScrollPosition(), 0);
    form.SelectDataset(1);
    EXPECT_EQ(values.ScrollPosition(), 120);
    form.SelectDataset(-1);
    EXPECT_EQ(values.Dataset(), nullptr);
}

TEST(DatasetListEntryTest, LinesDependOnTheState) {
    struct TCase {
        TDatasetState State;
        std::vector<std::pair<int, std::string>> Lines;
    };
    const TCase cases[] = {
        {TDatasetState::Loaded, {{3, "fox"}, {18, "dates"}, {33, "mode"}}},
        {TDatasetState::Loading, {{3, "fox"}, {25, "Loading\u2026"}}},
        {TDatasetState::Failed, {{3, "fox"}, {25, "Failed"}}},
        {TDatasetState::New, {{3, "fox"}, {25, "?"}}},
    };
    for (const TCase& c : cases) {
        TActivityData dataset;
        dataset.SetTitle("fox");
        dataset.SetDateText("dates");
        dataset.SetModeText("mode");
        dataset.State = c.State;
        std::vector<std::pair<int, std::string>> lines;
        // Every state draws the title in bold at top 3. A loaded dataset adds its date and mode
        // texts at 18 and 33, and each other state adds one status line at 25.
        for (const TDatasetListLine& line : DatasetListLines(dataset)) {
            lines.emplace_back(line.Top, line.Text);
            EXPECT_EQ(line.Bold, line.Top == 3);
        }
        EXPECT_EQ(lines, c.Lines);
    }
}

} // namespace
