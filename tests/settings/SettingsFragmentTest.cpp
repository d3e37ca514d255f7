/*
 * Checks that TSettingsFragment builds JSON members that parse back: numbers typed by a user,
 * escaped strings, booleans, non-finite numbers and raw JSON. It also checks ParseNumber's range
 * check. Each test builds a fragment and compares its Members or Object text, parsing it with
 * TSettingsHandle where the kind of value matters.
 */
#include "settings/SettingsFragment.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TTypedNumber {
    const char* Typed;
    const char* Written;
};

// Whatever the user types ends as JSON that parses: the number it means, or null.
TEST(SettingsFragmentTest, TypedNumbersBecomeJsonNumbersOrNull) {
    // A comma reads as the decimal point, and a leading zero, a plus sign or a trailing point is
    // dropped. An exponent, a second point, letters or empty text give null.
    const TTypedNumber cases[] = {{"02", "2"},    {"+1", "1"},        {"2.", "2"},
                                  {"2,5", "2.5"}, {"-0,25", "-0.25"}, {"abc", "null"},
                                  {"", "null"},   {"1e5", "null"},    {"1.2.3", "null"}};
    for (const TTypedNumber& c : cases) {
        TSettingsFragment fragment;
        fragment.OptionalNumber("Data.Latitude", c.Typed);
        // Members gives the member list without the enclosing braces, and Object wraps it into a
        // whole object.
        EXPECT_EQ(fragment.Members(), std::string("\"Data.Latitude\":") + c.Written) << c.Typed;
        TSettingsHandle parsed(fragment.Object());
        EXPECT_EQ(parsed.TypeOf("Data.Latitude"),
                  std::string(c.Written) == "null" ? SettingsNull : SettingsNumber);
    }
}

TEST(SettingsFragmentTest, StringsAreEscapedAndReadBackUnchanged) {
    const std::string title = "Fox \"Reinhard\" \\ 2011\n\u00e4";
    TSettingsFragment fragment;
    fragment.String("Axes.Left.Label", title).Boolean("Legend.Visible", false).Number("Canvas.Width", 600);
    TSettingsHandle parsed(fragment.Object());
    EXPECT_EQ(parsed.Get("Axes.Left.Label").AsString(), title);
    EXPECT_FALSE(parsed.Get("Legend.Visible").AsBoolean());
    EXPECT_EQ(parsed.Get("Canvas.Width").AsInteger(), 600);
}

TEST(SettingsFragmentTest, NumbersAreWrittenWithAFullStopAndNonFiniteOnesAsNull) {
    TSettingsFragment fragment;
    // The NaN is written as null, and Json inserts its text unquoted as the member's value.
    fragment.Number("a", 0.125).Number("b", std::nan("")).Json("c", R"({"Position":1})");
    EXPECT_EQ(fragment.Object(), R"({"a":0.125,"b":null,"c":{"Position":1}})");
}

TEST(SettingsFragmentTest, ParseNumberKeepsToItsLimits) {
    // Both limits are inclusive: 0.01 and 100 pass. 0.005 and 100.5 fall outside, and empty text
    // gives no value.
    EXPECT_EQ(ParseNumber("0,01", 0.01, 100), 0.01);
    EXPECT_EQ(ParseNumber("100", 0.01, 100), 100.0);
    EXPECT_FALSE(ParseNumber("0.005", 0.01, 100));
    EXPECT_FALSE(ParseNumber("100.5", 0.01, 100));
    EXPECT_FALSE(ParseNumber("", 0.01, 100));
}

} // namespace
