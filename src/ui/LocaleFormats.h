#pragma once
// The user's locale as the program's TFormatSettings.

#include "platform/FormatSettings.h"

#include <QLocale>

class QCoreApplication;

// Short date format, long time format and decimal separator of `locale`. Qt's own format letters are
// kept; the time-zone letter "t", which the program's formatter does not know, is dropped with the
// blank before it, a lone "A"/"a" becomes "AP"/"ap", and a two-digit year has four digits.
TFormatSettings FormatSettingsFromLocale(const QLocale& locale);

// Every date picker of the application shows the short date format of FormatSettings(), as the lists do.
// Returns the event filter that does it, which the application owns.
QObject* UseShortDateFormatInDatePickers(QCoreApplication& application);
