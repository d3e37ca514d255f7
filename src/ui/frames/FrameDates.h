#pragma once
// Date-time values (days since 1899-12-30) as the dates of date pickers and back.

#include "data/Tools.h"

#include <QDate>

#include <cmath>

inline QDate DateOfValue(double value) {
    return QDate(1899, 12, 30).addDays(CheckedInteger<qint64>(std::floor(value)));
}

inline double ValueOfDate(const QDate& date) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

// The earliest date the pickers offer.
inline QDate FirstPickerDate() {
    return QDate(2000, 1, 1);
}
