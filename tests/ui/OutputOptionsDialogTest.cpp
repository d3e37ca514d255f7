#include "ui/dialogs/OutputOptionsDialog.h"

#include <QComboBox>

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
