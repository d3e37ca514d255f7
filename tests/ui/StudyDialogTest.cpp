/*
 * Drives the study dialog through the order its checks need: Run stays disabled until recordings
 * and an output folder are given, and typing into the design field switches the design choice to a
 * file. The options it returns are then compared with what was entered.
 */
#include "ui/dialogs/StudyDialog.h"

#include "FindControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

// Run waits for recordings, an output folder and, when a file is the design, its name; the choices become
// the study's options.
TEST(StudyDialog, RunsWhenTheStudyIsComplete) {
    TStudyDialog dialog(QStringLiteral("/data/design.lmr"));
    auto* run = Control<QPushButton>(&dialog, "RunButton");
    EXPECT_TRUE(Control<QRadioButton>(&dialog, "CurrentDesignButton")->isChecked());
    EXPECT_FALSE(run->isEnabled());
    dialog.AddRecordings({QStringLiteral("/data/fox.adf"), QStringLiteral("/data/collars")});
    // Adding a recording that is already listed leaves the list unchanged.
    dialog.AddRecordings({QStringLiteral("/data/fox.adf")});
    EXPECT_EQ(Control<QListWidget>(&dialog, "RecordingList")->count(), 2) << "a recording is listed once";
    EXPECT_FALSE(run->isEnabled());
    QTest::keyClicks(Control<QLineEdit>(&dialog, "OutputFolderEdit"), QStringLiteral("/data/study"));
    EXPECT_TRUE(run->isEnabled());
    EXPECT_TRUE(dialog.UsesCurrentWorkspace());

    // A single space counts as typing, so the file design is chosen, but it names no file and Run
    // turns off.
    QTest::keyClicks(Control<QLineEdit>(&dialog, "DesignEdit"), QStringLiteral(" "));
    EXPECT_TRUE(Control<QRadioButton>(&dialog, "FileDesignButton")->isChecked())
        << "typing a design chooses it";
    EXPECT_FALSE(run->isEnabled()) << "no design file named";
    QTest::keyClicks(Control<QLineEdit>(&dialog, "DesignEdit"), QStringLiteral("/data/other.lmr"));
    EXPECT_TRUE(run->isEnabled());
    // The third entry of the format box must come out as the format "pdf".
    Control<QComboBox>(&dialog, "FormatBox")->setCurrentIndex(2);

    const TStudyOptions options = dialog.Options();
    EXPECT_FALSE(dialog.UsesCurrentWorkspace());
    EXPECT_EQ(options.Design, "/data/other.lmr");
    EXPECT_EQ(options.Data, (std::vector<std::string>{"/data/fox.adf", "/data/collars"}));
    EXPECT_EQ(options.OutDir, "/data/study");
    EXPECT_EQ(options.Format, "pdf");
}
