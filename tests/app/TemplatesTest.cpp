/*
 * Tests exporting, importing and setting chart templates, using a main form started with the
 * built-in section layout and one actogram on a 600-sample dataset. The section chooser is a
 * callback that answers the "select settings" dialog: it returns the indices to keep, an empty
 * list when nothing is checked, or nullopt when the dialog is cancelled. Saved files are read back
 * through the settings-file helpers to check which sections and keys reached disk. Import tests
 * check that rejected files, whether of another chart kind or damaged, leave the chart's settings
 * text unchanged.
 */
#include "app/Templates.h"
#include "settings/SettingsFiles.h"

#include "WorkspaceTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::string BuiltInLayout() {
    // If the resource file cannot be opened, the stream is in a failed state and the returned
    // layout is the empty string.
    std::ifstream file(std::string(LUMEROC_SOURCE_DIR) + "/resources/SectionLayout.json");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "Select settings to save" answered by checking the named sections only.
TSectionChooser Choose(std::vector<std::string> wanted, std::vector<std::string>* shown = nullptr) {
    // Captures by value, so the callback outlives the call to Choose; the optional shown pointer
    // records the section names offered by the dialog.
    return [wanted, shown](const std::vector<std::string>& names) -> std::optional<std::vector<int>> {
        if (shown) {
            *shown = names;
        }
        std::vector<int> chosen;
        // Indices follow the order of the offered names, not of wanted, so a name listed twice in
        // wanted still yields one index. An empty wanted gives an empty vector, which means
        // "nothing checked" and differs from the nullopt of a cancel.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (std::find(wanted.begin(), wanted.end(), names[i]) != wanted.end()) {
                chosen.push_back(static_cast<int>(i));
            }
        }
        return chosen;
    };
}

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout must be loaded before files are opened and charts are added, because the
        // chart's sections come from it.
        Form.StartUp(BuiltInLayout(), {});
        Form.OpenFiles({Environment.WriteADF("fox.adf", 600)});
        // Dataset 0 is fox; the chart gets a known width of 640 and a left axis label so that
        // exported values can be checked.
        Chart = &Form.AddChart(ActogramOf(Form, 0, R"("Canvas.Width":640,"Axes":{"Left":{"Label":"Days"}})"));
    }

    TAppEnvironment Environment;
    TMainForm Form;
    TActivityChart* Chart = nullptr;
};

TEST_F(TemplatesTest, ExportWritesOnlyTheChosenStyleSections) {
    std::vector<std::string> shown;
    const std::string path = Environment.Files.File("style.cfg");
    // Queued answer for the save dialog that ExportTemplate opens.
    Environment.Dialogs.SaveFileNames.push_back(path);
    ExportTemplate(*Chart, Form.Settings(), Choose({"Canvas", "Palette"}, &shown));
    // The dialog lists Canvas first and does not offer the data parameters at all, so those can
    // never be exported.
    EXPECT_EQ(shown.front(), "Canvas");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Data parameters"), 0);
    // The dialog proposes settings.cfg as its default name, even though the queued answer points
    // to style.cfg.
    EXPECT_EQ(Environment.Dialogs.FileRequests.back().FileName, "settings.cfg");

    TSettingsHandle file(ReadSettingsFile(path, "Actogram"));
    ASSERT_TRUE(file.Enter("Actogram"));
    // Only the two checked sections are written; Canvas.Height exists although the test never set
    // it, so each checked section is written whole.
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Get("Canvas.Width").AsInteger(), 640);
    EXPECT_TRUE(file.Exists("Canvas.Height"));
    EXPECT_TRUE(file.IsString("Palette"));

    // The actogram's "Labels" section carries the axis titles it draws.
    Environment.Dialogs.SaveFileNames.push_back(path);
    ExportTemplate(*Chart, Form.Settings(), Choose({"Labels"}));
    // This handle has not entered "Actogram", so the key path starts with the kind name.
    EXPECT_EQ(TSettingsHandle(ReadSettingsFile(path, "Actogram")).Get("Actogram.Axes.Left.Label").AsString(),
              "Days");

    // Nothing checked: no file is asked for.
    const std::size_t requests = Environment.Dialogs.FileRequests.size();
    // An empty choice returns before the save dialog, so the request count stays the same.
    ExportTemplate(*Chart, Form.Settings(), Choose({}));
    EXPECT_EQ(Environment.Dialogs.FileRequests.size(), requests);
}

TEST_F(TemplatesTest, NullValuesAreExportedAsNull) {
    // Latitude was never set; the export writes a JSON null for it instead of leaving the key out.
    EXPECT_EQ(Chart->ExportSettings("Data.Latitude"), R"({"Actogram":{"Data":{"Latitude":null}}})");
}

TEST_F(TemplatesTest, SetAsDefaultReplacesTheKindsDefaultsAndCancelChangesNothing) {
    // Returning nullopt is a cancel, so no Charts entry may appear in the application settings.
    SetTemplateAsDefault(*Chart, Form.Settings(), [](const auto&) { return std::nullopt; });
    EXPECT_FALSE(TSettingsHandle(Form.Settings()).Exists("Charts"));
    SetTemplateAsDefault(*Chart, Form.Settings(), Choose({"Canvas"}));
    TSettingsHandle settings(Form.Settings());
    EXPECT_EQ(settings.Get("Charts.Actogram.Canvas.Width").AsInteger(), 640);
    // Only the chosen Canvas section becomes the actogram's default; Palette is absent.
    EXPECT_FALSE(settings.Exists("Charts.Actogram.Palette"));
}

TEST_F(TemplatesTest, ImportDropsRuntimeKeysAndValuesOutOfRange) {
    TSettings file;
    // Width 0 and StartDate are expected to be dropped, and Channel is expected to end at 0. The
    // dataset name is not expected to rebind the chart, StopAt is expected to become "None", and
    // Height, DaysPerLine and BackgroundColor are expected to be applied.
    ASSERT_TRUE(file.LoadFromText(
        R"({"Actogram":{"Canvas":{"Width":0,"Height":333},"Data":{"Channel":7,"Dataset":"XXXX","DaysPerLine":2,)"
        R"("StartDate":1},"StopAt":"Axes","Axes":{"BackgroundColor":255}}})"));
    const std::string path = Environment.Files.File("import.cfg");
    ASSERT_TRUE(WriteSettingsFile(path, file));
    // The values before the import, for checking that dropped keys leave them as they were.
    const int width = Chart->Integer("Canvas.Width");
    const int start = Chart->Integer("Data.StartDate");
    ASSERT_TRUE(ImportTemplate(*Chart, path));
    EXPECT_EQ(Chart->Integer("Canvas.Width"), width);
    EXPECT_EQ(Chart->Integer("Canvas.Height"), 333);
    EXPECT_EQ(Chart->Integer("Data.Channel"), 0);
    EXPECT_EQ(Chart->Integer("Data.DaysPerLine"), 2);
    EXPECT_EQ(Chart->Integer("Data.StartDate"), start);
    EXPECT_EQ(Chart->Integer("Axes.BackgroundColor"), 255);
    EXPECT_EQ(Chart->Text("StopAt"), "None");
    // The chart stays bound to the dataset it already had, whatever the file names.
    EXPECT_EQ(Chart->Dataset, &Form.Datasets()[0]);
}

TEST_F(TemplatesTest, ImportReportsOtherKindsAndDamagedFiles) {
    TSettings other;
    ASSERT_TRUE(other.LoadFromText(R"({"Cosinor":{"Canvas":{"Width":300}}})"));
    const std::string path = Environment.Files.File("cosinor.cfg");
    ASSERT_TRUE(WriteSettingsFile(path, other));
    // Settings text before any import, compared after each failed attempt.
    const std::string before = Chart->SaveSettingsText();
    EXPECT_FALSE(ImportTemplate(*Chart, path));
    EXPECT_EQ(Environment.Dialogs.LastMessage(),
              "Error: No settings for the current chart type found in the selected file.");
    // Exactly one message is shown for the wrong kind.
    EXPECT_EQ(Environment.Dialogs.Messages.size(), 1u);

    // Truncated and bit-flipped configuration files: reported, never applied half-way.
    std::vector<unsigned char> good = ReadBinaryFile(path);
    // Fixed seed, so the 60 damaged variants are the same on every run.
    std::mt19937 random(3);
    for (int round = 0; round < 60; ++round) {
        std::vector<unsigned char> bytes = good;
        // Odd rounds cut the file to a random shorter length, possibly zero; even rounds flip one
        // bit of one byte.
        if (round % 2) {
            bytes.resize(random() % bytes.size());
        } else {
            bytes[random() % bytes.size()] ^= static_cast<unsigned char>(1u << (random() % 8));
        }
        WriteBinaryFile(path, bytes);
        const std::size_t messages = Environment.Dialogs.Messages.size();
        EXPECT_FALSE(ImportTemplate(*Chart, path));
        // Every failure shows exactly one message, and the chart's settings must not change
        // partly.
        EXPECT_EQ(Environment.Dialogs.Messages.size(), messages + 1);
        EXPECT_EQ(Chart->SaveSettingsText(), before);
    }
    EXPECT_EQ(Environment.Dialogs.LastMessage(), "Configuration file is corrupted");
}

TEST_F(TemplatesTest, ClearDefaultsRewritesTheSettingsFileAtOnce) {
    SetTemplateAsDefault(*Chart, Form.Settings(), Choose({"Canvas"}));
    // ShutDown writes the settings file, which gives a reference image on disk.
    Form.ShutDown();
    const std::vector<unsigned char> written = ReadBinaryFile(Environment.SettingsFile());

    Environment.Dialogs.Answers = {TAnswer::No};
    Form.ClearDefaults();
    // Answering No leaves the file byte for byte as written and keeps the in-memory defaults.
    EXPECT_EQ(ReadBinaryFile(Environment.SettingsFile()), written);
    EXPECT_TRUE(TSettingsHandle(Form.Settings()).Exists("Charts.Actogram"));

    Environment.Dialogs.Answers = {TAnswer::Yes};
    Form.ClearDefaults();
    TSettingsHandle file(ReadSettingsFile(Environment.SettingsFile(), "default"));
    // Answering Yes writes the file at once, with Charts emptied and the installation ID kept.
    EXPECT_EQ(file.Get("Charts").AsString(), "{}");
    EXPECT_EQ(file.Get("ID").AsString(), Form.InstallationID());
}

TEST_F(TemplatesTest, KindWithoutSectionsRaises) {
    Chart->KindName = "Unknown";
    // Even an empty choice throws when the chart's kind has no sections in the layout.
    EXPECT_THROW(BuildTemplate(*Chart, Form.Settings(), Choose({})), std::runtime_error);
}

} // namespace
