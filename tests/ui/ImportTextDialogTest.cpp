/*
 * Builds TImportTextDialog on text files written to a temporary folder, then checks the summary
 * label, the state of the Import button, the column pickers, the preview table and the parsed
 * Recording. The column, scale and UTC offset controls are changed through their widgets, and each
 * change is expected to show at once in the summary and in the recording's samples. The Logger
 * text uses semicolons, decimal commas and header names the dialog does not pick up on its own.
 */
#include "ui/dialogs/DlgImportText.h"

#include "FindControl.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Two animals whose logger names the activity column otherwise; its times are local at UTC+2.
const std::string Logger = "# logger 17\n"
                           "Zeit;Wert;Tier\n"
                           "2011-05-03 02:05;1,5;Fox A\n"
                           "2011-05-03 02:05;2;Fox B\n"
                           "2011-05-03 02:10;3;Fox A\n"
                           "2011-05-03 02:10;4;Fox B\n";

class ImportTextDialog : public ::testing::Test {
protected:
    // The bytes are written exactly as given, so separators, decimal commas and embedded NULs
    // reach the dialog unchanged.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = Folder.File(name);
        WriteBinaryFile(path, std::vector<unsigned char>(text.begin(), text.end()));
        return path;
    }

    static QString Summary(const TImportTextDialog& dialog) {
        return Control<QLabel>(&dialog, "SummaryLabel")->text();
    }
    static bool CanImport(const TImportTextDialog& dialog) {
        return Control<QPushButton>(&dialog, "ImportButton")->isEnabled();
    }

    TTempFolder Folder;
};

TEST_F(ImportTextDialog, FoundColumnsAreShownAndTheFileReadAsItWouldBeImported) {
    const std::string text = "timestamp,activity-x,temperature,individual-local-identifier\n"
                             "2011-05-03 00:05,10,NA,Fox F1\n"
                             "2011-05-03 00:10,11,13,Fox F1\n"
                             "2011-05-03 00:15,12,14,Fox F1\n";
    TImportTextDialog dialog(Write("foxes.csv", text));
    // Three data rows; the row whose temperature is NA is the one counted as without a sample. The
    // 300 s interval is the gap from 00:05 to 00:10.
    EXPECT_EQ(Summary(dialog),
              "1 dataset (Fox F1): 3 rows, 1 without a sample, interval 300 s; channels: activity-x, "
              "temperature");
    EXPECT_TRUE(CanImport(dialog));
    EXPECT_EQ(Control<QComboBox>(&dialog, "TimeBox")->currentText(), "timestamp");
    EXPECT_EQ(Control<QComboBox>(&dialog, "Channel1Box")->currentText(), "activity-x");
    EXPECT_EQ(Control<QComboBox>(&dialog, "Channel2Box")->currentText(), "(none)");
    EXPECT_EQ(Control<QComboBox>(&dialog, "TemperatureBox")->currentText(), "temperature");
    EXPECT_EQ(Control<QComboBox>(&dialog, "IndividualBox")->currentText(), "individual-local-identifier");
    const auto* preview = Control<QTableWidget>(&dialog, "PreviewTable");
    // Four rows: the header and three data rows. Item (1, 3) is the individual column of the first
    // data row.
    EXPECT_EQ(preview->rowCount(), 4);
    EXPECT_EQ(preview->columnCount(), 4);
    EXPECT_EQ(preview->item(1, 3)->text(), "Fox F1");

    ASSERT_TRUE(dialog.HasRecording());
    ASSERT_EQ(dialog.Recording().Datasets.size(), 1u);
    EXPECT_EQ(dialog.Recording().Datasets[0].Data->Title(), "Fox F1");
}

// Columns named otherwise are refused with the reader's message until the user names them; the
// separator, the scale and the UTC offset shown are those read with.
TEST_F(ImportTextDialog, NamedColumnsScaleAndOffsetAreReadWith) {
    // The dialog does not recognise the Logger columns, so Import stays disabled and the summary
    // names the file.
    TImportTextDialog dialog(Write("logger.csv", Logger));
    EXPECT_FALSE(CanImport(dialog));
    EXPECT_NE(Summary(dialog).indexOf("logger.csv"), -1) << Summary(dialog).toStdString();
    // The file's first line comes before its header, so the header sits at preview row 1.
    EXPECT_EQ(Control<QTableWidget>(&dialog, "PreviewTable")->item(1, 1)->text(), "Wert");

    auto* time = Control<QComboBox>(&dialog, "TimeBox");
    auto* channel = Control<QComboBox>(&dialog, "Channel1Box");
    auto* individual = Control<QComboBox>(&dialog, "IndividualBox");
    ASSERT_NE(time->findText("Zeit"), -1) << "the columns of the header row are offered";
    time->setCurrentIndex(time->findText("Zeit"));
    channel->setCurrentIndex(channel->findText("Wert"));
    // Time and channel are set quietly, and the last pick goes through Choose, so the activated
    // signal comes once all three columns are set.
    Choose(individual, individual->findText("Tier"));
    EXPECT_TRUE(CanImport(dialog)) << Summary(dialog).toStdString();
    EXPECT_EQ(Summary(dialog), "2 datasets (Fox A, Fox B): 4 rows, 0 without a sample, interval 300 s; "
                               "channels: Wert \u00d710");
    ASSERT_EQ(dialog.Recording().Datasets.size(), 2u);
    // The value "1,5" read at the scale shown (×10) gives 15.
    EXPECT_EQ(dialog.Recording().Datasets[0].Data->GetSample(0).Channel1, 15) << "1,5 scaled by 10";
    EXPECT_EQ(dialog.Recording().Datasets[0].ChannelNames[0], "Wert \u00d710");

    auto* utc = Control<QDoubleSpinBox>(&dialog, "UTCOffsetEdit");
    const std::int32_t localTime = dialog.Recording().Datasets[0].Data->GetSample(0).Time;
    utc->setValue(2);
    emit utc->editingFinished();
    // An offset of UTC+2 moves each sample time back by 2 * 3600 = 7200 s.
    EXPECT_EQ(dialog.Recording().Datasets[0].Data->GetSample(0).Time, localTime - 7200);

    auto* scale = Control<QComboBox>(&dialog, "Channel1ScaleBox");
    Choose(scale, scale->findData(100));
    // Scale 100 turns 1,5 into 150.
    EXPECT_EQ(dialog.Recording().Datasets[0].Data->GetSample(0).Channel1, 150);
    Choose(scale, scale->findData(1));
    EXPECT_FALSE(CanImport(dialog)) << "1,5 is not whole";
    EXPECT_NE(Summary(dialog).indexOf("line 3"), -1) << Summary(dialog).toStdString();
    EXPECT_NE(Summary(dialog).indexOf("Wert"), -1) << Summary(dialog).toStdString();
}

TEST_F(ImportTextDialog, ABinaryFileIsRefused) {
    // The explicit length of 11 keeps the bytes after the first NUL in the string, giving a file
    // that is not plain text.
    TImportTextDialog dialog(Write("data.csv", std::string("time,x\n\0\0\0\1", 11)));
    EXPECT_FALSE(CanImport(dialog));
    EXPECT_FALSE(dialog.HasRecording());
    EXPECT_FALSE(Summary(dialog).isEmpty());
}

} // namespace
