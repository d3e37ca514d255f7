/*
 * Each call appends one key:value member to Text, so members keep the order of the calls. The
 * typed methods turn their value into JSON text and all of them end in Add, while Append joins
 * whole fragments.
 */
#include "settings/SettingsFragment.h"

#include "data/Tools.h"
#include "settings/SettingsNode.h"

#include <cmath>

TSettingsFragment& TSettingsFragment::Add(const std::string& key, const std::string& json) {
    // A comma goes only before the second and later members. Keys are not checked, so adding a key
    // twice writes it twice.
    if (!Text.empty()) {
        Text += ',';
    }
    Text += QuoteJSON(key);
    Text += ':';
    Text += json;
    return *this;
}

TSettingsFragment& TSettingsFragment::Number(const std::string& key, double value) {
    // JSON has no NaN or infinity, so those values are written as null.
    return std::isfinite(value) ? Add(key, FormatGeneralNumber(value, '.')) : Null(key);
}

TSettingsFragment& TSettingsFragment::Boolean(const std::string& key, bool value) {
    return Add(key, value ? "true" : "false");
}

TSettingsFragment& TSettingsFragment::String(const std::string& key, const std::string& value) {
    return Add(key, QuoteJSON(value));
}

TSettingsFragment& TSettingsFragment::Null(const std::string& key) {
    return Add(key, "null");
}

TSettingsFragment& TSettingsFragment::OptionalNumber(const std::string& key, const std::string& text) {
    const std::optional<double> value = ParseNumber(text, NoBound, NoBound);
    // A parsed value still passes through Number, so a non-finite one also ends as null.
    return value ? Number(key, *value) : Null(key);
}

TSettingsFragment& TSettingsFragment::Json(const std::string& key, const std::string& json) {
    return Add(key, json);
}

TSettingsFragment& TSettingsFragment::Append(const TSettingsFragment& other) {
    // If either fragment is empty, no comma is added, so no empty member can appear.
    if (!other.Text.empty()) {
        if (!Text.empty()) {
            Text += ',';
        }
        Text += other.Text;
    }
    return *this;
}

std::optional<double> ParseNumber(const std::string& text, double min, double max) {
    if (!IsNumber(text, false, min, max)) {
        return std::nullopt;
    }
    return StrToFloatTolerant(text);
}
