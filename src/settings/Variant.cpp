/*
 * Converts a TVariant's value, whichever kind it holds, to a double, an int, a truth value or
 * text, and compares two variants. AsInteger and AsBoolean build on AsDouble, so a string counts
 * through StrToFloatTolerant. AsString writes doubles with the decimal separator of the current
 * format settings.
 */
#include "settings/Variant.h"

#include "data/Tools.h"
#include "platform/FormatSettings.h"
#include "settings/SettingsNode.h"

#include <algorithm>
#include <cmath>

TVariant TVariant::Null() {
    TVariant result;
    result.Value = nullptr;
    return result;
}

double TVariant::AsDouble() const {
    switch (Kind()) {
    case TKind::Integer:
        return std::get<int>(Value);
    case TKind::Number:
        return std::get<double>(Value);
    case TKind::Boolean:
        return std::get<bool>(Value) ? 1.0 : 0.0;
    case TKind::String:
        return StrToFloatTolerant(std::get<std::string>(Value));
    default:
        return 0.0;
    }
}

int TVariant::AsInteger() const {
    // std::nearbyint rounds in the current rounding mode, which is ties to even by default: 2.5
    // gives 2 and 3.5 gives 4.
    const double value = std::nearbyint(AsDouble());
    // Out of range (or NaN) would be undefined behaviour in the conversion.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        return 0;
    }
    return static_cast<int>(value);
}

bool TVariant::AsBoolean() const {
    // Only the words true and false, in any letter case, decide a string by name. Any other string
    // is true when AsDouble makes a nonzero number of it.
    if (Kind() == TKind::String) {
        const std::string lower = LowerCase(std::get<std::string>(Value));
        if (lower == "true" || lower == "false") {
            return lower == "true";
        }
    }
    return Kind() == TKind::Boolean ? std::get<bool>(Value) : AsDouble() != 0.0;
}

std::string TVariant::AsString() const {
    switch (Kind()) {
    case TKind::Integer:
        return std::to_string(std::get<int>(Value));
    case TKind::Number:
        return FormatGeneralNumber(std::get<double>(Value), FormatSettings().DecimalSeparator);
    case TKind::Boolean:
        return std::get<bool>(Value) ? "True" : "False";
    case TKind::String:
        return std::get<std::string>(Value);
    default:
        return std::string();
    }
}

bool TVariant::operator==(const TVariant& other) const {
    // Two numeric variants compare by their double values, so an Integer 3 equals a Number 3.0.
    // Any other pair must hold the same alternative with the same value.
    if (IsNumeric() && other.IsNumeric()) {
        return AsDouble() == other.AsDouble();
    }
    return Value == other.Value;
}
