// "Manage connections" with passwords beyond ASCII: stored as Windows-1252 holds them, or refused.

#include "ui/dialogs/ConnectionsDialog.h"

#include "app/AppTestSupport.h"
#include "db/Connections.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// As typing does; the test's key clicks reach only ASCII.
void Type(QLineEdit* edit, const QString& text) {
    // setText does not emit textEdited, so the signal is sent by hand to reach the dialog as typed
    // text would.
    edit->setText(text);
    emit edit->textEdited(text);
}

TEST(ConnectionPassword, ACharacterWindows1252CannotHoldIsRefusedAndAccentsAreKept) {
    TAppEnvironment environment;
    // The dialog starts with an empty list, written as "[]".
    TConnectionsDialog dialog("[]");
    auto* box = dialog.findChild<QListWidget*>(QStringLiteral("ConnectionBox"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("PasswordEdit"));
    auto* add = dialog.findChild<QPushButton*>(QStringLiteral("AddBtn"));
    ASSERT_TRUE(box && password && add);
    // Host, port and name are filled so that only the password decides whether Add stores the
    // connection.
    dialog.findChild<QLineEdit*>(QStringLiteral("HostEdit"))->setText(QStringLiteral("127.0.0.1"));
    dialog.findChild<QLineEdit*>(QStringLiteral("PortEdit"))->setText(QStringLiteral("1"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("ConnectionEdit")), QStringLiteral("Snow"));

    Type(password, QStringLiteral("snow \u2603"));
    QTest::mouseClick(add, Qt::LeftButton);
    const std::string refusal = environment.Dialogs.LastMessage();
    EXPECT_NE(refusal.find("\"\u2603\" is not a character"), std::string::npos) << refusal;
    // A refused password adds no entry, and the connections text stays "[]".
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(dialog.ConnectionsText(), "[]");

    // No server listens on port 1: the user stores the connection anyway.
    Type(password, QStringLiteral("w\u00F6rd \u20AC"));
    // Nothing listens on port 1, so the dialog asks whether to store anyway; the queued Yes
    // answers that question.
    environment.Dialogs.Answers.push_back(TAnswer::Yes);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(box->count(), 1);
    TSettings settings;
    TConnectionList stored(settings);
    // Reading the stored text back through a fresh TConnectionList shows that the accented letter
    // and the euro sign come back unchanged.
    stored.Assign(dialog.ConnectionsText());
    EXPECT_EQ(stored.At(0).Parameters.Password, "w\u00F6rd \u20AC");
}

} // namespace
