/*
 * Checks the settings text form. TSettings and TSettingsHandle parse JSON text into a tree and
 * print it back compactly. Normalised loads a text and prints it again, so most cases compare
 * printed forms. The tests cover member order and repeats, the index that large objects use and
 * number formatting under a comma decimal separator. They also cover string escapes, the refusal
 * of anything but an object or of too-deep nesting, and the replacement of text that is not UTF-8.
 */
#include "platform/FormatSettings.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace {

// A failed load is reported as a test failure. The fresh settings then print as "{}", because a
// failed load leaves them as they were.
std::string Normalised(const std::string& text) {
    TSettings settings;
    EXPECT_TRUE(settings.LoadFromText(text)) << text;
    return settings.ToText();
}

} // namespace

TEST(SettingsText, CompactFormKeepsMemberOrderAndKinds) {
    struct Case {
        const char* Input;
        const char* Expected;
    };
    const Case cases[] = {
        {" { \"b\" : 1 ,\n\t\"a\" : [ true , false , null ] } ", R"({"b":1,"a":[true,false,null]})"},
        {R"({"z":{},"y":[],"x":{"w":[{}]}})", R"({"z":{},"y":[],"x":{"w":[{}]}})"},
        // A repeated member keeps its last value, at the end, as setting it twice would.
        {R"({"a":1,"b":2,"a":3})", R"({"b":2,"a":3})"},
        {R"({"":1})", R"({"":1})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalised(c.Input), c.Expected) << c.Input;
    }
}

// Large objects find their members through an index; it must agree with the order and the repeats of the
// text, through parsing, setting, merging and deleting.
TEST(SettingsText, LargeObjectsKeepOrderAndRepeatsAsSmallOnes) {
    std::string text = "{";
    std::string expected = "{";
    // Members k0 to k99 hold their index. expected skips multiples of ten, because those are
    // repeated later and must move to the end.
    for (int i = 0; i < 100; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        if (i % 10 != 0) {
            expected += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        }
    }
    // Every tenth member again, twice: the last value, at the end.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 100; i += 10) {
            // Round 0 repeats value i and round 1 gives 1000 + i. Only the last survives, placed
            // after k99, so k40 ends as 1040.
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(1000 * round + i) + ",";
        }
    }
    for (int i = 0; i < 100; i += 10) {
        expected += "\"k" + std::to_string(i) + "\":" + std::to_string(1000 + i) + ",";
    }
    // Replaces the trailing comma with the closing brace.
    text.back() = '}';
    expected.back() = '}';
    EXPECT_EQ(Normalised(text), expected);

    TSettings settings;
    ASSERT_TRUE(settings.LoadFromText(text));
    TSettingsHandle handle(settings);
    EXPECT_EQ(handle.Get("k55").AsInteger(), 55);
    EXPECT_EQ(handle.Get("k40").AsInteger(), 1040);
    handle.Delete("k1");
    // Set takes the value as JSON text, so "-2" becomes the number -2.
    handle.Set("k2", "-2");
    handle.Merge(R"({"k3":-3,"new":1})");
    EXPECT_FALSE(handle.Exists("k1"));
    EXPECT_EQ(handle.Get("k4").AsInteger(), 4);
    EXPECT_EQ(handle.Get("k2").AsInteger(), -2);
    EXPECT_EQ(handle.Get("k3").AsInteger(), -3);
    EXPECT_EQ(handle.Get("new").AsInteger(), 1);
    // One member deleted and one added by Merge leave 100, and the added member is printed last.
    EXPECT_EQ(handle.Count(), 100);
    EXPECT_EQ(handle.NameOf(handle.Count() - 1), "new");
}

TEST(SettingsText, NumbersHaveUpTo15SignificantDigitsAndAPoint) {
    struct Case {
        const char* Input;
        const char* Expected;
    };
    const Case cases[] = {
        {"3", "3"},
        {"2.50", "2.5"},
        {"-0.125", "-0.125"},
        {"0.1", "0.1"},
        {"0.3333333333333333", "0.333333333333333"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456789", "1.23456789012346E18"},
        {"1e20", "1E20"},
        {"1.5e-7", "1.5E-7"},
        {"16777215", "16777215"},
    };
    const TFormatSettings previous = FormatSettings();
    // The comma separator must not reach the output, since numbers still print with a point. The
    // previous format is restored after the cases, so later tests keep it.
    SetFormatSettings({"dd.MM.yyyy", "HH:mm:ss", ','});
    // Fifteen significant digits: sixteen threes are cut to fifteen, and 1234567890123456789
    // rounds to 1.23456789012346E18 with a capital E.
    for (const Case& c : cases) {
        EXPECT_EQ(Normalised(std::string(R"({"n":)") + c.Input + "}"),
                  std::string(R"({"n":)") + c.Expected + "}")
            << c.Input;
    }
    SetFormatSettings(previous);
}

TEST(SettingsText, StringEscapes) {
    struct Case {
        std::string Text;
        std::string Quoted;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"a\"b/c\\d", R"("a\"b\/c\\d")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001F")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"\xC3\xA9\xE2\x80\x93", "\"\xC3\xA9\xE2\x80\x93\""}, // UTF-8 stays as it is
        {"\x7f", "\"\x7f\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteJSON(c.Text), c.Quoted);
        // Reading the literal back gives the text again.
        TSettingsHandle handle(R"({"s":)" + c.Quoted + "}");
        EXPECT_EQ(handle.Get("s").AsString(), c.Text) << c.Quoted;
        // The handle prints the string literal exactly as QuoteJSON made it.
        EXPECT_EQ(handle.ToText(), R"({"s":)" + c.Quoted + "}");
    }
    // \u escapes in the input arrive as UTF-8.
    EXPECT_EQ(Normalised(R"({"s":"\u00e9\u2013"})"), "{\"s\":\"\xC3\xA9\xE2\x80\x93\"}");
}

TEST(SettingsText, LoadFromTextAcceptsOnlyObjects) {
    TSettings settings;
    ASSERT_TRUE(settings.LoadFromText(R"({"Keep":1})"));
    for (const char* text : {"[1,2]", "3", "\"text\"", "null", "", "{", R"({"a":1} x)", "{'a':1}",
                             "{\"a\":1,}", "{\"a\":\"\xff\"}", "{\"a\":1e999}"}) {
        // A failed load must leave the earlier content {"Keep":1} untouched.
        EXPECT_FALSE(settings.LoadFromText(text)) << text;
        EXPECT_EQ(settings.ToText(), R"({"Keep":1})") << text;
    }
    EXPECT_EQ(TSettings().ToText(), "{}");
}

TEST(SettingsText, DeepNestingIsRefusedNotACrash) {
    // 100000 nested arrays are refused, while 200 load and print back unchanged, so the depth
    // limit lies between the two.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    TSettings settings;
    EXPECT_FALSE(settings.LoadFromText(deep));
    const std::string moderate = "{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_TRUE(settings.LoadFromText(moderate));
    EXPECT_EQ(settings.ToText(), moderate);
}

TEST(SettingsText, TextThatIsNotUtf8PrintsAsReplacementCharacters) {
    struct Case {
        std::string Text;
        std::string Quoted;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"caf\xE9", "\"caf" + replacement + "\""},                               // a Latin-1 byte
        {"\xC3", "\"" + replacement + "\""},                                     // cut-off sequence
        {"\xC0\xAF", "\"" + replacement + replacement + "\""},                   // overlong "/"
        {"\xED\xA0\x80", "\"" + replacement + replacement + replacement + "\""}, // a surrogate
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                            // a valid 4-byte sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteJSON(c.Text), c.Quoted);
        // A name or value of such text must still give settings text that reads back.
        TSettingsHandle handle;
        handle.LoadFromText("{}");
        // The text serves both as the member's name and, quoted, as its value.
        handle.Set(c.Text, QuoteJSON(c.Text));
        TSettings again;
        // The printed text must load again, whatever bytes went into the name.
        EXPECT_TRUE(again.LoadFromText(handle.ToText())) << handle.ToText();
    }
}

TEST(SettingsText, PathsTooDeepForTheTreeAreIgnored) {
    std::string path = "a";
    // 100001 segments, too deep for the tree. Both Set and Merge with this path must leave the
    // settings empty, while a three-level path still builds nested objects.
    for (int i = 0; i < 100000; ++i) {
        path += ".a";
    }
    TSettingsHandle handle("{}");
    handle.Set(path, "1");
    handle.Merge("{" + QuoteJSON(path) + ":1}");
    EXPECT_EQ(handle.ToText(), "{}");
    handle.Set("a.b.c", "1");
    EXPECT_EQ(handle.ToText(), R"({"a":{"b":{"c":1}}})");
}
