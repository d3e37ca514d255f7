#pragma once
// The members of a settings fragment ("Canvas.Height":500,"Canvas.Width":600) built value by value
// through the settings printer, so that whatever a user typed ends as valid JSON: numbers without the
// locale's separator, strings escaped, an optional number that does not parse as null.

#include "settings/SettingsKeys.h"

#include <optional>
#include <string>

class TSettingsFragment {
public:
    TSettingsFragment& Number(const std::string& key, double value);
    TSettingsFragment& Boolean(const std::string& key, bool value);
    TSettingsFragment& String(const std::string& key, const std::string& value);
    TSettingsFragment& Null(const std::string& key);
    // A number typed by the user ("2,5", "+1", "02"); null when it is not one.
    TSettingsFragment& OptionalNumber(const std::string& key, const std::string& text);
    // A value that is JSON text already (an object or list another fragment built).
    TSettingsFragment& Json(const std::string& key, const std::string& json);
    // The same by named key; each takes only keys of its kind.
    TSettingsFragment& Number(const TNumberKey& key, double value) { return Number(key.Path(), value); }
    TSettingsFragment& Boolean(const TBooleanKey& key, bool value) { return Boolean(key.Path(), value); }
    TSettingsFragment& String(const TTextKey& key, const std::string& value) {
        return String(key.Path(), value);
    }
    TSettingsFragment& Null(const TSettingsKey& key) { return Null(key.Path()); }
    TSettingsFragment& OptionalNumber(const TNumberKey& key, const std::string& text) {
        return OptionalNumber(key.Path(), text);
    }
    TSettingsFragment& Json(const TSettingsKey& key, const std::string& json) {
        return Json(key.Path(), json);
    }
    // Appends the members of another fragment.
    TSettingsFragment& Append(const TSettingsFragment& other);

    bool Empty() const { return Text.empty(); }
    // Without the enclosing braces.
    const std::string& Members() const { return Text; }
    // With the braces: a JSON object text.
    std::string Object() const { return "{" + Text + "}"; }

private:
    TSettingsFragment& Add(const std::string& key, const std::string& json);

    std::string Text;
};

// The number the user typed when it is one (either decimal separator) and lies within min..max (NaN: no
// limit).
std::optional<double> ParseNumber(const std::string& text, double min, double max);
