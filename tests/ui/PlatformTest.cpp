/*
 * Checks the helpers that connect the program to Qt. They turn pipe-separated filter strings into
 * Qt name filters, build format settings from a QLocale, and format date pickers; the message and
 * file dialogs of TQtUserDialogs are tested too. The dialog tests queue their steps with WhenShown
 * before the call that opens a modal dialog. The steps run in that dialog's event loop, read what
 * it shows and close it, and then the call returns its answer.
 */
#include "ui/LocaleFormats.h"
#include "ui/QtUserDialogs.h"

#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(QtFileFilterTest, PipePairsBecomeQtFilters) {
    struct TCase {
        std::string Filter;
        QString Qt;
    };
    // Each pair is a description and a pattern. The description is kept, with spaces instead of
    // semicolons inside its parentheses, and the pattern is added in parentheses when the
    // description has none. Several filters are joined with two semicolons, and an empty filter
    // stays empty.
    const TCase cases[] = {
        {"Activity Data File (*.adf)|*.adf", "Activity Data File (*.adf)"},
        {"Configuration file (*.cfg)|*.cfg|All files (*.*)|*.*",
         "Configuration file (*.cfg);;All files (*.*)"},
        {"Images (*.png;*.eps)|*.png;*.eps", "Images (*.png *.eps)"},
        {"Workspace|*.lmr", "Workspace (*.lmr)"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(QtFileFilter(c.Filter), c.Qt) << c.Filter;
    }
}

TEST(LocaleFormatsTest, LocaleFormatsUseTheFormatterLetters) {
    struct TCase {
        QLocale Locale;
        std::string ShortDate;
        std::string LongTime;
        char Decimal;
    };
    // Each locale yields its short date, long time and decimal separator; the United States uses a
    // 12-hour clock marked by AP.
    const TCase cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy", "HH:mm:ss", ','},
        {QLocale(QLocale::English, QLocale::UnitedStates), "M/d/yyyy", "h:mm:ss AP", '.'},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "dd/MM/yyyy", "HH:mm:ss", '.'},
    };
    for (const TCase& c : cases) {
        const TFormatSettings settings = FormatSettingsFromLocale(c.Locale);
        EXPECT_EQ(settings.ShortDateFormat, c.ShortDate) << c.Locale.name().toStdString();
        EXPECT_EQ(settings.LongTimeFormat, c.LongTime) << c.Locale.name().toStdString();
        EXPECT_EQ(settings.DecimalSeparator, c.Decimal) << c.Locale.name().toStdString();
    }
}

TEST(LocaleFormatsTest, DatePickersShowTheShortDateFormatWithItsFourDigitYear) {
    // The global format settings are saved here and restored at the end, because the test switches
    // them to the United States.
    const TFormatSettings previous = FormatSettings();
    SetFormatSettings(FormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The returned object is held in a unique_ptr, so it lives only until the end of this test.
    const std::unique_ptr<QObject> formatter(UseShortDateFormatInDatePickers(*QCoreApplication::instance()));
    QDateEdit picker(QDate(2012, 3, 31));
    // After polishing, the picker's text follows the US short date format with its four-digit
    // year, 3/31/2012.
    picker.ensurePolished();
    EXPECT_EQ(picker.text(), "3/31/2012");
    SetFormatSettings(previous);
}

} // namespace

namespace {

// Runs `act` on the modal dialog that `ask` opens, as soon as the event loop shows it.
template <typename TDialog, typename TAct> void WhenShown(TAct act) {
    // A zero-delay timer fires inside the event loop that the modal dialog starts, so the active
    // modal widget is that dialog.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST(QtUserDialogsTest, AskWithButtonsShowsTheCaptionsAndAnswersTheIndex) {
    TQtUserDialogs dialogs;
    // Each round clicks one button and expects its position in the caption list: 0 for Resume, 1
    // for Cancel.
    for (int chosen : {0, 1}) {
        QStringList captions;
        WhenShown<QMessageBox>([&captions, chosen](QMessageBox& box) {
            const QList<QAbstractButton*> buttons = box.buttons();
            for (const QAbstractButton* button : buttons) {
                captions << button->text();
            }
            for (QAbstractButton* button : buttons) {
                // The button is found by its caption, so the click does not depend on the order in
                // which the box lists its buttons.
                if (button->text() == (chosen == 0 ? "Resume" : "Cancel")) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(
            dialogs.AskWithButtons("Unfinished downloads", "", TMessageKind::Question, {"Resume", "Cancel"}),
            chosen);
        // Sorting makes the caption check independent of the box's button order.
        captions.sort();
        EXPECT_EQ(captions, QStringList({"Cancel", "Resume"}));
    }
}

TEST(QtUserDialogsTest, OpenDialogStartsInTheFolderWithTheFilter) {
    TTempFolder folder;
    // Two files exist in the folder so that both can be selected.
    WriteBinaryFile(folder.File("a.adf"), {1});
    WriteBinaryFile(folder.File("b.adf"), {1});
    TQtUserDialogs dialogs;
    QString directory;
    QStringList filters;
    bool multiple = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        directory = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        // Multiple selection shows as the mode for choosing several existing files.
        multiple = dialog.fileMode() == QFileDialog::ExistingFiles;
        // A quoted list of names selects both files at once.
        dialog.selectFile(QStringLiteral("\"a.adf\" \"b.adf\""));
        static_cast<QDialog&>(dialog).accept();
    });
    TFileDialogRequest request;
    request.Filter = "Activity Data File (*.adf)|*.adf";
    request.InitialFolder = folder.Path().string();
    request.MultiSelect = true;
    const std::vector<std::string> names = dialogs.AskOpenFileNames(request);
    EXPECT_EQ(directory.toStdString(), folder.Path().string());
    EXPECT_EQ(filters, QStringList({"Activity Data File (*.adf)"}));
    EXPECT_TRUE(multiple);
    // The answers come back as full paths in the folder, in the order selected.
    EXPECT_EQ(names, (std::vector<std::string>{folder.File("a.adf"), folder.File("b.adf")}));
}

} // namespace
