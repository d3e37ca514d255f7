#include "ui/dialogs/OutputOptionsDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(OutputOptionsDialog, DocumentFormatsOfferTheirUnits) {
    TOutputOptionsDialog dialog(600, 400);
    auto* format = dialog.findChild<QComboBox*>(QStringLiteral("FormatBox"));
    auto* units = dialog.findChild<QComboBox*>(QStringLiteral("UnitBox"));
    ASSERT_EQ(format->count(), 4);
    struct TCase {
        int Index;
        TOutputFormat Format;
        QString Unit;
        int Units;
        bool Pixels;
    };
    const TCase cases[] = {
        {2, TOutputFormat::PDF, QStringLiteral("points"), 4, false},
        {3, TOutputFormat::SVG, QStringLiteral("pixels"), 5, true},
        {0, TOutputFormat::PNG, QStringLiteral("pixels"), 5, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        format->setCurrentIndex(c.Index);
        EXPECT_EQ(dialog.Format(), c.Format);
        EXPECT_EQ(units->currentText(), c.Unit);
        EXPECT_EQ(units->count(), c.Units);
        EXPECT_EQ(units->isEnabled(), c.Format != TOutputFormat::PNG);
        EXPECT_EQ(dialog.SizeInPixels(), c.Pixels);
    }
    format->setCurrentIndex(3);
    units->setCurrentText(QStringLiteral("millimeters"));
    EXPECT_FALSE(dialog.SizeInPixels());
}

TEST(OutputOptionsDialog, AnotherUnitConvertsTheFieldsWhichThenTakeDecimals) {
    TOutputOptionsDialog dialog(600, 500);
    dialog.show();
    auto* units = dialog.findChild<QComboBox*>(QStringLiteral("UnitBox"));
    auto* width = dialog.findChild<QLineEdit*>(QStringLiteral("WidthEdit"));
    auto* height = dialog.findChild<QLineEdit*>(QStringLiteral("HeightEdit"));
    dialog.findChild<QComboBox*>(QStringLiteral("FormatBox"))->setCurrentIndex(1);
    units->setCurrentText(QStringLiteral("millimeters"));
    EXPECT_EQ(width->text(), "211.7");
    EXPECT_EQ(height->text(), "176.4");
    dialog.activateWindow();
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "100.5");
    EXPECT_EQ(width->text(), "100.5");
    units->setCurrentText(QStringLiteral("points"));
    EXPECT_EQ(width->text(), "285");
    EXPECT_EQ(height->text(), "500");
    // Points are whole: the separator is not taken.
    width->selectAll();
    QTest::keyClicks(width, "3.5");
    EXPECT_EQ(width->text(), "35");
}
