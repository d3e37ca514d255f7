#include "ui/AboutDialog.h"

#include <QTextEdit>

#include <gtest/gtest.h>

// Checks that the first line of the "AboutText" text is the program name and version, either alone
// or followed by a commit note in parentheses.
TEST(AboutDialog, ShowsTheProjectVersion) {
    TAboutDialog dialog;
    const auto* text = dialog.findChild<QTextEdit*>(QStringLiteral("AboutText"));
    ASSERT_NE(text, nullptr);
    const QString firstLine = text->toPlainText().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(firstLine == QStringLiteral("Lumeroc " LUMEROC_VERSION) ||
                firstLine.startsWith(QStringLiteral("Lumeroc " LUMEROC_VERSION " (commit ")))
        << firstLine.toStdString();
}
