#pragma once
// Colour values of the settings (red in the lowest byte) as Qt colours and back.

#include "data/Tools.h"

#include <QColor>

inline QColor QtColor(TColor colour) {
    return QColor(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
}

inline TColor ColorValue(const QColor& colour) {
    return MakeColor(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()));
}
