// The two database dialogs driven through their widgets, against the test server where they connect.

#include "ui/MainWindow.h"
#include "ui/dialogs/ConnectionsDialog.h"
#include "ui/dialogs/LoadDatasetForm.h"

#include "app/AppTestSupport.h"
#include "db/PostgresServer.h"
#include "ui/FindControl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Focus, select-all and key clicks replace the old text the way a user's typing does, along with
// the signals that typing sends.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class DatabaseDialogsTest : public testing::Test {
protected:
    // Two connections: "Reader" to the test server and "Down" to port 1, where nothing listens.
    // They are returned as the text form the dialogs take.
    std::string StoredConnections() {
        TSettings settings;
        TConnectionList list(settings);
        list.Add({"Reader", ReaderParameters(), true});
        list.Add({"Down", {"127.0.0.1", 1, "collars", "collar_reader", "pw"}, true});
        return list.ToText();
    }

    TAppEnvironment Environment;
    TScopedScriptedDialogs Dialogs;
    TPgEnvironment Pg{MisleadingEnvironment};
};

TEST_F(DatabaseDialogsTest, ConnectionsDialogEnforcesNamesPortsAndValidation) {
    TConnectionsDialog dialog(StoredConnections());
    auto* box = Control<QListWidget>(&dialog, "ConnectionBox");
    auto* name = Control<QLineEdit>(&dialog, "ConnectionEdit");
    auto* port = Control<QLineEdit>(&dialog, "PortEdit");
    auto* password = Control<QLineEdit>(&dialog, "PasswordEdit");
    auto* add = Control<QPushButton>(&dialog, "AddBtn");
    auto* apply = Control<QPushButton>(&dialog, "ApplyBtn");
    // With no entry selected, none of the four buttons is enabled.
    for (const char* button : {"AddBtn", "ApplyBtn", "RevertBtn", "DeleteBtn"}) {
        EXPECT_FALSE(Control<QPushButton>(&dialog, button)->isEnabled()) << button;
    }
    ASSERT_EQ(box->count(), 2);

    box->setCurrentRow(0);
    EXPECT_EQ(password->text().toStdString(), ReaderPassword);
    // "Down" is already taken, so Add and Apply stay disabled. "down" enables both, so the name
    // check tells case apart.
    Type(name, QStringLiteral("Down"));
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    Type(name, QStringLiteral("down"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(apply->isEnabled());

    // Each typed port is committed through editingFinished. 0, 65536, 12.5 and an empty field are
    // refused, and the field returns to 5432. "+7" and 65535 are kept.
    for (const auto& [typed, kept] : std::vector<std::pair<QString, QString>>{{"0", "5432"},
                                                                              {"65536", "5432"},
                                                                              {"12.5", "5432"},
                                                                              {"", "5432"},
                                                                              {"+7", "+7"},
                                                                              {"65535", "65535"}}) {
        port->setText(typed);
        emit port->editingFinished();
        EXPECT_EQ(port->text(), kept) << typed.toStdString();
    }
    // One beep for each of the four refused ports.
    EXPECT_EQ(Dialogs.BeepCount, 4);

    // A server that is down: the user is asked, and No stores nothing.
    box->setCurrentRow(1);
    Type(name, QStringLiteral("Down again"));
    // With no answer queued, the question about the unreachable server ends without storing
    // anything.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(Dialogs.LastMessage(),
              "No connection could be established with these parameters.\r\nDo you wish to use them anyway?");
    EXPECT_EQ(box->count(), 2);
    Dialogs.Answers.push_back(TAnswer::Yes);
    Type(name, QStringLiteral("Down again"));
    QTest::mouseClick(add, Qt::LeftButton);
    // With Yes queued the new connection is added as row 2 and becomes the current row.
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentRow(), 2);

    // A stored password that does not decrypt is reported and leaves no other server's password behind.
    TSettings broken;
    TConnectionList brokenList(broken);
    brokenList.Assign(dialog.ConnectionsText());
    // Overwrites the stored password of entry 2 with a value that does not decrypt.
    TSettingsHandle(broken).Set("Connections.2.Password", "\"AAAA\"");
    TConnectionsDialog reopened(brokenList.ToText());
    auto* reopenedBox = Control<QListWidget>(&reopened, "ConnectionBox");
    reopenedBox->setCurrentRow(0);
    reopenedBox->setCurrentRow(2);
    EXPECT_EQ(Dialogs.LastMessage(), "Invalid data");
    EXPECT_EQ(Control<QLineEdit>(&reopened, "PasswordEdit")->text(), "");
    EXPECT_EQ(Control<QLineEdit>(&reopened, "HostEdit")->text(), "127.0.0.1");

    // Deleting the selected entry leaves two rows and resets the fields: an empty name and port
    // 5432.
    QTest::mouseClick(Control<QPushButton>(&reopened, "DeleteBtn"), Qt::LeftButton);
    EXPECT_EQ(reopenedBox->count(), 2);
    EXPECT_EQ(Control<QLineEdit>(&reopened, "ConnectionEdit")->text(), "");
    EXPECT_EQ(Control<QLineEdit>(&reopened, "PortEdit")->text(), "5432");
}

TEST_F(DatabaseDialogsTest, ARequestIsBuiltFromTheServersAnimalsAndDownloadedInTheBackground) {
    TMainWindow window;
    window.StartUp({});
    // The dialog works on the form's data cache, so a later commit and the second dialog see the
    // same records.
    TLoadDatasetForm dialog(window.Form().DataCache(), StoredConnections());
    QTest::mouseClick(Control<QPushButton>(&dialog, "AddBtn"), Qt::LeftButton);
    Choose(Control<QComboBox>(&dialog, "ConnectionBox"), 1);
    QTest::mouseClick(Control<QPushButton>(&dialog, "GetDataBtn"), Qt::LeftButton);
    auto* animals = Control<QComboBox>(&dialog, "AnimalPicker");
    ASSERT_EQ(animals->count(), 3) << Dialogs.LastMessage();
    EXPECT_EQ(animals->itemText(2), "Fox \"Reineke\" (F01)");
    Choose(animals, 2);
    auto* modes = Control<QComboBox>(&dialog, "ActivityModePicker");
    ASSERT_EQ(modes->count(), 2);
    const int measurement = modes->findText(QStringLiteral("Activity measurement, 300s"));
    ASSERT_GE(measurement, 0);
    Choose(modes, measurement);
    EXPECT_EQ(Control<QDateEdit>(&dialog, "StartDatePicker")->date(), QDate(2011, 5, 3));
    EXPECT_EQ(Control<QDateEdit>(&dialog, "EndDatePicker")->date(), QDate(2011, 5, 25));
    // Setting the end date equal to the start date requests a single day.
    Control<QDateEdit>(&dialog, "EndDatePicker")->setDate(QDate(2011, 5, 3));
    QTest::mouseClick(Control<QPushButton>(&dialog, "LoadBtn"), Qt::LeftButton);
    ASSERT_EQ(dialog.NewRequests().size(), 1u);
    EXPECT_TRUE(Control<QPushButton>(&dialog, "OkBtn")->isEnabled());

    // Another host closes the session: the next query does not reach the previous server.
    QTest::mouseClick(Control<QPushButton>(&dialog, "AddBtn"), Qt::LeftButton);
    Choose(Control<QComboBox>(&dialog, "ConnectionBox"), 1);
    QTest::mouseClick(Control<QPushButton>(&dialog, "GetDataBtn"), Qt::LeftButton);
    Type(Control<QLineEdit>(&dialog, "PortEdit"), QStringLiteral("1"));
    // The port is changed to 1 and GetData pressed again. The query fails, and the animal list
    // that came from the first server is emptied.
    QTest::mouseClick(Control<QPushButton>(&dialog, "GetDataBtn"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.LastMessage(), "Connection failed.");
    EXPECT_EQ(animals->count(), 0);

    window.Form().CommitLoadDataset(dialog.DeletedRecords(), dialog.NewRequests(), dialog.SelectedEntries());
    ASSERT_EQ(window.Form().Datasets().Count(), 1);
    EXPECT_EQ(window.Form().Datasets()[0].State, TDatasetState::Loading);
    // The download runs in the background; the test waits up to 30 s for the dataset to leave the
    // Loading state.
    EXPECT_TRUE(QTest::qWaitFor(
        [&window] { return window.Form().Datasets()[0].State != TDatasetState::Loading; }, 30000));
    EXPECT_EQ(window.Form().Datasets()[0].State, TDatasetState::Loaded);
    // One day at 300 s per sample: 86400 / 300 = 288 samples.
    EXPECT_EQ(window.Form().Datasets()[0].SampleCount(), 288);
    EXPECT_EQ(window.DatasetListBox()->model()->rowCount(), 1);

    // The list shows the loaded record; a failed one can be retried.
    TLoadDatasetForm second(window.Form().DataCache(), StoredConnections());
    auto* list = Control<QListWidget>(&second, "DatasetsList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith("Fox \"Reineke\" (F01), 03.05.2011\u201303.05.2011, "
                                                 "Activity measurement, 300s\n127.0.0.1:"))
        << list->item(0)->text().toStdString();
    // Marks the cached record as failed in the settings. RefreshList reads it again, so the Retry
    // button becomes available.
    TSettingsHandle(window.Form().Settings()).Set("DataCache.0.State", "\"Failed\"");
    second.RefreshList();
    list->setCurrentRow(0);
    ASSERT_TRUE(Control<QPushButton>(&second, "RetryBtn")->isEnabled());
    QTest::mouseClick(Control<QPushButton>(&second, "RetryBtn"), Qt::LeftButton);
    // Retry sets the cache state of record 0 to "Retry".
    EXPECT_EQ(window.Form().DataCache().State(0), "Retry");
    window.close();
}

} // namespace
