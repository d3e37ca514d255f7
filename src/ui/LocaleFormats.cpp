/*
 * Turns the locale's short date format, long time format and decimal point into the program's
 * format settings, and makes date pickers follow that short date format. The date format passes
 * through FourDigitYears and then ProgramFormat, the time format through ProgramFormat alone. Both
 * rewrite letters only outside quoted text. The picker filter reads FormatSettings() afresh each
 * time a date edit is polished.
 */
#include "ui/LocaleFormats.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QString>

namespace {

// Dates of two-digit years leave the century to guess; the short date format gets four.
QString FourDigitYears(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        // Text between apostrophes is literal and is copied unchanged, apostrophes included.
        if (format[i] == '\'') {
            quoted = !quoted;
        }
        if (quoted || format[i] != 'y') {
            result += format[i++];
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == 'y') {
            ++run;
        }
        // Only a run of exactly two becomes four: "dd.MM.yy" gives "dd.MM.yyyy", while "yyyy" and
        // "y" stay as they are.
        result += run == 2 ? QStringLiteral("yyyy") : QString(run, QChar('y'));
        i += run;
    }
    return result;
}

class TDatePickerFormatter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // As an application-wide filter this sees every QDateEdit, subclasses included, when it is
        // polished before first showing. The event still goes on afterwards.
        if (event->type() == QEvent::Polish) {
            if (auto* picker = qobject_cast<QDateEdit*>(watched)) {
                picker->setDisplayFormat(QString::fromStdString(FormatSettings().ShortDateFormat));
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

std::string ProgramFormat(const QString& qtFormat) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar letter = qtFormat[i];
        if (letter == '\'') {
            quoted = !quoted;
            result += letter;
        } else if (quoted) {
            result += letter;
        } else if (letter == 't') {
            // The 't' itself is dropped along with the blanks before it, so "HH:mm:ss t" gives
            // "HH:mm:ss".
            while (!result.isEmpty() && result.back() == ' ') {
                result.chop(1);
            }
        } else if ((letter == 'A' || letter == 'a') &&
                   (i + 1 >= qtFormat.size() || qtFormat[i + 1].toLower() != 'p')) {
            result += letter;
            result += letter == 'A' ? 'P' : 'p';
        } else if ((letter == 'A' || letter == 'a') && i + 1 < qtFormat.size()) {
            result += letter;
            result += qtFormat[++i];
        } else {
            result += letter;
        }
    }
    // Trimming removes blanks left at either end, such as those after a leading 't'.
    return result.trimmed().toStdString();
}

} // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    TFormatSettings settings;
    settings.ShortDateFormat = ProgramFormat(FourDigitYears(locale.dateFormat(QLocale::ShortFormat)));
    settings.LongTimeFormat = ProgramFormat(locale.timeFormat(QLocale::LongFormat));
    const QString decimalPoint = locale.decimalPoint();
    // Only a single ASCII character fits the char field. Otherwise the TFormatSettings default
    // stays.
    if (decimalPoint.size() == 1 && decimalPoint[0].unicode() < 128) {
        settings.DecimalSeparator = static_cast<char>(decimalPoint[0].unicode());
    }
    return settings;
}

QObject* UseShortDateFormatInDatePickers(QCoreApplication& application) {
    // The filter is parented to the application, which deletes it. Installed on the application,
    // it sees the events of every object.
    auto* formatter = new TDatePickerFormatter(&application);
    application.installEventFilter(formatter);
    return formatter;
}
