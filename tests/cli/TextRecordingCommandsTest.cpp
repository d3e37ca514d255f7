// extract and render on text recordings, run as a program: the same records as ADF and as text give the
// same samples, pictures and logs.

#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

const std::string Fox = std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf";
// A comma-separated file holding more than one individual; the --dataset and series Dataset tests
// read it.
const std::string Foxes = std::string(LUMEROC_SOURCE_DIR) + "/samples/foxes-2011.csv";
// The columns of extract's output, read back as a text recording.
const std::string ExtractColumns = " --columns time=Local,ch1=Channel1,ch2=Channel2,temp=Temperature";

TCliResult Cli(const std::string& arguments) {
    return RunCli(LUMEROC_CLI, arguments);
}

// Sorted so that two folders can be compared as lists, because directory_iterator gives no fixed
// order.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// June 2011 (and a day) of the fox sample written as tab-separated text by extract, then read as a recording.
class TextRecordingCommands : public ::testing::Test {
protected:
    // The text file holds extract's standard output byte for byte, so later tests read exactly
    // what extract printed. A failed extract ends the test before the file is written.
    void SetUp() override {
        const TCliResult extracted = Cli("extract '" + Fox + "' --from 2011-06-01 --to 2011-07-02");
        ASSERT_EQ(extracted.ExitCode, 0) << extracted.Err;
        June = extracted.Out;
        WriteBinaryFile(Text, std::vector<unsigned char>(June.begin(), June.end()));
    }

    TTempFolder Folder;
    // Needs Folder, which is declared before it and so initialized first.
    const std::string Text = Folder.File("fox-june.tsv");
    std::string June;
};

TEST_F(TextRecordingCommands, ExtractGivesTheSamplesTheADFFileGave) {
    // ExtractColumns maps the text's columns back to the recording's. Equal output means no sample
    // changed on the round trip.
    const TCliResult again = Cli("extract '" + Text + "' --from 2011-06-01 --to 2011-07-02" + ExtractColumns);
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(again.Out, June);
}

// extract's --utc is the offset charts add; the offset of the file's times is --file-utc. Times read at
// UTC+2 and shown at UTC+2 are the file's own.
TEST_F(TextRecordingCommands, FileUtcAndChartUtcAreApart) {
    const std::string period = " --from 2011-06-01 --to 2011-06-02";
    const TCliResult plain = Cli("extract '" + Foxes + "'" + period);
    ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
    // Setting --file-utc and --utc to the same value cancels out. Setting --file-utc alone shifts
    // the times read, and so changes the output.
    const TCliResult shifted = Cli("extract '" + Foxes + "'" + period + " --file-utc 2 --utc 2");
    ASSERT_EQ(shifted.ExitCode, 0) << shifted.Err;
    EXPECT_EQ(shifted.Out, plain.Out);
    const TCliResult readAtUtc2 = Cli("extract '" + Foxes + "'" + period + " --file-utc 2");
    ASSERT_EQ(readAtUtc2.ExitCode, 0) << readAtUtc2.Err;
    EXPECT_NE(readAtUtc2.Out, plain.Out);

    // --dataset picks one individual of the csv by title; an unknown title exits with 1.
    const TCliResult second = Cli("extract '" + Foxes + "'" + period + " --dataset 'Fox M2'");
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_NE(second.Out, plain.Out) << "the second individual";
    const TCliResult unknown = Cli("extract '" + Foxes + "'" + period + " --dataset Badger");
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_NE(unknown.Err.find("no dataset \"Badger\""), std::string::npos) << unknown.Err;
}

TEST_F(TextRecordingCommands, SameRecordsAsADFAndAsTextGiveTheSameChartsAndLogs) {
    struct TCase {
        const char* Kind;
        std::string Settings;
    };
    const std::vector<TCase> cases = {
        {"actogram",
         R"({"Data.StartDate":4170,"Data.EndDate":4197,"Data.DaysPerLine":2,"Data.LowerThreshold":0,)"
         R"("Data.UpperThreshold":255,"Overlay.SunLinesVisible":true,"Data.Latitude":51.3,"Data.Longitude":9.5})"},
        {"statistical",
         R"({"Data.Grouping":{"Type":"Time","Start":0,"Step":"60"},"Data.Dates":{"StartDate":4170,"EndDate":4197},)"
         R"("Data.Series":[{"Channel":0,"Analysis":"mean,alpha,0.05","Description":"fox"},)"
         R"({"Channel":2,"Analysis":"median","Axis":1,"Description":"temperature"}]})"},
        {"statistical",
         R"({"Data.Grouping":{"Type":"Date","Start":4170,"Step":"10d","Overlap":true},)"
         R"("Data.Dates":{"StartDate":4170,"EndDate":4197},)"
         R"("Data.Series":[{"Channel":0,"Analysis":"dfc","Description":"fox"},{"Analysis":"is","Description":"is"}]})"},
        {"timebudget",
         R"({"Data.Dates":{"StartDate":4170,"EndDate":4197},)"
         R"("Data.Series":[{"Analysis":"actt,1,h","Latitude":51.3,"Longitude":9.5,"Description":"active"}]})"},
        {"cosinor",
         R"({"Data.Dates":{"StartDate":4170,"EndDate":4197},"Data.Grouping":{"Step":"24h","Start":36526},)"
         R"("Data.Series":[{"Channel":0,"Description":"fox"}]})"},
    };
    // n numbers the cases so that names such as statistical2 and statistical3 stay distinct in the
    // shared temp folder.
    int n = 0;
    for (const TCase& c : cases) {
        const std::string name = c.Kind + std::to_string(++n);
        std::vector<std::vector<unsigned char>> pictures;
        std::vector<std::string> logs;
        // The first pass reads the ADF file and the second reads the text file with
        // ExtractColumns. pictures.size() is still 0 or 1 when the folder is named, which gives
        // name-0 and name-1.
        for (const std::string& input : {"'" + Fox + "'", "'" + Text + "'" + ExtractColumns}) {
            const std::string folder = Folder.File(name + "-" + std::to_string(pictures.size()));
            const std::string out = folder + ".png";
            const TCliResult result =
                Cli(std::string("render --kind ") + c.Kind + " --adf " + input + " --settings '" +
                    c.Settings + "' --out '" + out + "' --log '" + folder + "'");
            ASSERT_EQ(result.ExitCode, 0) << name << ": " << input << "\n" << result.Err;
            pictures.push_back(ReadBinaryFile(out));
            logs.push_back(folder);
        }
        // The pictures must match byte for byte, and the text run must write the same log files
        // with the same contents.
        EXPECT_EQ(pictures[0], pictures[1]) << name;
        const std::vector<std::string> sections = FileNames(logs[0]);
        // Only the actogram may write no log sections. The other kinds must write at least one, so
        // the comparison below is never empty.
        EXPECT_TRUE(std::string(c.Kind) == "actogram" || !sections.empty()) << name;
        EXPECT_EQ(FileNames(logs[1]), sections) << name;
        for (const std::string& section : sections) {
            EXPECT_EQ(ReadTextFile(logs[1] + "/" + section), ReadTextFile(logs[0] + "/" + section))
                << name << ": " << section;
        }
    }
}

// A series names an individual of a text file by its title; the actogram of a text file spans the
// channel's values.
TEST_F(TextRecordingCommands, RenderTakesIndividualsAndTheirRange) {
    const std::string out = Folder.File("foxes.png");
    const std::string logs = Folder.File("foxes");
    // The first series names Fox M2 through Dataset and the second names no dataset. Log files
    // take the series descriptions, so the sorted listing must be exactly f1.txt and m2.txt.
    const TCliResult result =
        Cli("render --kind statistical --adf '" + Foxes + "' --out '" + out + "' --log '" + logs +
            R"(' --settings '{"Data.Grouping":{"Type":"Time","Start":0,"Step":"60"},)"
            R"("Data.Dates":{"StartDate":4169,"EndDate":4171},"Data.Series":[{"Dataset":"Fox M2",)"
            R"("Analysis":"count","Description":"m2"},{"Analysis":"count","Description":"f1"}]}')");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(FileNames(logs), (std::vector<std::string>{"f1.txt", "m2.txt"}));

    // A plain render adds an actogram to a new workspace, so the workspace command can print its
    // stored settings.
    const TCliResult actogram = Cli("render --adf '" + Foxes + "' --out '" + out + "' --add-to-workspace '" +
                                    Folder.File("foxes.lmr") + "'");
    ASSERT_EQ(actogram.ExitCode, 0) << actogram.Err;
    const TCliResult workspace = Cli("workspace '" + Folder.File("foxes.lmr") + "'");
    ASSERT_EQ(workspace.ExitCode, 0) << workspace.Err;
    EXPECT_NE(workspace.Out.find(R"("UpperThreshold":)"), std::string::npos);
    // The upper threshold key is present, but its value must not be 255.
    EXPECT_EQ(workspace.Out.find(R"("UpperThreshold":255)"), std::string::npos)
        << "the thresholds span the values of the file: " << workspace.Out;
    // The dataset's link is stored as a JSON string, and the object inside it begins with a Text
    // key.
    EXPECT_NE(workspace.Out.find(R"("Link":"{\"Text\")"), std::string::npos) << workspace.Out;
}

} // namespace
