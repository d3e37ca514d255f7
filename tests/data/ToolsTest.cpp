/*
 * Unit tests for the shared helpers: fixed-decimal formatting, tolerant number parsing and
 * checking, NaN-aware min and max, positive modulo, text replacement and counting, random
 * identifiers, HSL and series colours, luminance, clipboard copying, the per-user data folder and
 * list splitting. Tests that change process-wide state, whether the format settings or environment
 * variables, put it back before they end, through a saved copy or the TScopedVariable guard, so
 * later tests see the original values. Most tests are tables of cases run in one loop, and each
 * failure message names the input that failed.
 */
#include "data/Tools.h"
#include "platform/FormatSettings.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

namespace {

// Quiet NaN serves as an input value and, in the IsNumber table, as a bound meaning no limit on
// that side: "2,5" fails with minimum 2.6 and no maximum, and also with no minimum and maximum
// 2.4.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Sets an environment variable (or removes it, for nullopt) and restores it afterwards.
class TScopedVariable {
public:
    // The old value is read before the new one is applied. A variable that was unset leaves
    // Previous empty, so the destructor unsets it again rather than setting it to an empty string.
    TScopedVariable(const char* name, std::optional<std::string> value) : Name(name) {
        if (const char* old = std::getenv(name)) {
            Previous = old;
        }
        Apply(value);
    }
    ~TScopedVariable() { Apply(Previous); }

private:
    // setenv with overwrite 1 replaces any existing value. An empty optional removes the variable,
    // which is not the same as setting it to "", as the AppDataFolder cases show.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(Name, value->c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }
    // Points at the caller's string, which must outlive the guard; every caller here passes a
    // literal.
    const char* Name;
    std::optional<std::string> Previous;
};

} // namespace

TEST(Tools, FormatFixed) {
    struct Case {
        double Value;
        int Decimals;
        const char* Expected;
    };
    // Trailing zeros after the point are dropped, so 3.0 with 2 decimals is "3". Halves at 0
    // decimals go to the even neighbour: 2.5 gives "2", 3.5 gives "4", and 0.5 and -0.5 give "0".
    // A value below half a unit loses its sign, so -0.004 is "0".
    const Case cases[] = {
        {2.5, 2, "2.5"},
        {3.0, 2, "3"},
        {0.05, 3, "0.05"},
        {-1.236, 2, "-1.24"},
        {0.004, 2, "0"},
        {0.006, 2, "0.01"},
        {-0.004, 2, "0"},
        {1234.5678, 2, "1234.57"},
        {100.0, 0, "100"},
        {100.0, 3, "100"},
        {0.123, 3, "0.123"},
        {0.1, 5, "0.1"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1e20, 2, "100000000000000000000"},
        // Values that round to zero are "0", never "0.0" or "-0".
        {NaN, 2, "0"},
        {0.005, 2, "0"},
        {-0.5, 0, "0"},
        {0.5, 0, "0"},
        {-0.0, 2, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Expected) << c.Value << " with " << c.Decimals;
    }
}

// 1e300 has 301 integer digits, and its 30 decimals are all zero and trimmed, so the text is
// exactly 301 characters. Only digits may appear, which rules out exponent notation.
TEST(Tools, FormatFixedOfHugeValuesIsAllDigits) {
    const std::string text = FormatFixed(1e300, 30);
    EXPECT_EQ(text.size(), 301u);
    EXPECT_EQ(text.substr(0, 4), "1000");
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
}

// A comma as the user's decimal separator must not reach the output: -12.75 to one decimal is
// "-12.8" with a point. The settings are saved first and restored at the end so later tests run
// under the same ones.
TEST(Tools, FormatFixedIgnoresTheUserDecimalSeparator) {
    const TFormatSettings previous = FormatSettings();
    SetFormatSettings({"dd.MM.yyyy", "HH:mm:ss", ','});
    EXPECT_EQ(FormatFixed(-12.75, 1), "-12.8");
    SetFormatSettings(previous);
}

TEST(Tools, IsNumber) {
    struct Case {
        const char* Text;
        bool IntegerOnly;
        double Min;
        double Max;
        bool Expected;
    };
    // Fields are text, integer-only, minimum and maximum. Accepted text is an optional sign, then
    // digits, then at most one separator, which may be a point or a comma. So "5." passes, while
    // ".5", "1e5", surrounding spaces and "1,2.3" fail. Integer-only rejects "1,5". "90" passes
    // with maximum 90, so the bound is inclusive.
    const Case cases[] = {
        {"-5", false, 0, NaN, false},    {"-45", false, -90, 90, true},     {"90", true, -90, 90, true},
        {"90.5", false, -90, 90, false}, {"1.2.3", false, NaN, NaN, false}, {"1,2.3", false, NaN, NaN, false},
        {"1,5", true, NaN, NaN, false},  {"1,5", false, NaN, NaN, true},    {"15", true, NaN, NaN, true},
        {"", false, NaN, NaN, false},    {".5", false, NaN, NaN, false},    {"+5", true, NaN, NaN, true},
        {"5.", false, NaN, NaN, true},   {"-", false, NaN, NaN, false},     {"+", false, NaN, NaN, false},
        {"1e5", false, NaN, NaN, false}, {" 1", false, NaN, NaN, false},    {"1 ", false, NaN, NaN, false},
        {"--1", false, NaN, NaN, false}, {"abc", false, NaN, NaN, false},   {"-0,5", false, -1, 0, true},
        {"2,5", false, 2.6, NaN, false}, {"2,5", false, NaN, 2.4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumber(c.Text, c.IntegerOnly, c.Min, c.Max), c.Expected) << '"' << c.Text << '"';
    }
}

TEST(Tools, StrToFloatToleratesBothSeparatorsInEveryLocale) {
    struct Case {
        const char* Text;
        double Expected;
    };
    // "2,5x" gives 0, not 2.5, so text with trailing junk yields no partial value. Likewise
    // "1.2.3" and the empty string give 0.
    const Case cases[] = {{"2.5", 2.5}, {"2,5", 2.5},   {"-3,25", -3.25}, {"+4", 4.0}, {"7", 7.0},
                          {"abc", 0.0}, {"1.2.3", 0.0}, {"", 0.0},        {"5.", 5.0}, {"2,5x", 0.0}};
    const TFormatSettings previous = FormatSettings();
    // Every case runs first with the point and then with the comma as the user's separator, and
    // both separators must parse the same way under each.
    for (const char separator : {'.', ','}) {
        SetFormatSettings({"dd.MM.yyyy", "HH:mm:ss", separator});
        for (const Case& c : cases) {
            EXPECT_EQ(StrToFloatTolerant(c.Text), c.Expected) << c.Text << " with separator " << separator;
        }
    }
    SetFormatSettings(previous);
}

TEST(Tools, MinAndMaxOfValidIgnoreNaN) {
    struct Case {
        double A;
        double B;
        double Min;
        double Max;
    };
    // A NaN argument is skipped and the other one returned, so MinOfValid(NaN, 2) and
    // MaxOfValid(NaN, 2) are both 2. Only two NaNs give NaN, and EXPECT_EQ cannot compare that,
    // hence the isnan checks below.
    const Case cases[] = {{1, 2, 1, 2}, {2, 1, 1, 2}, {NaN, 2, 2, 2}, {1, NaN, 1, 1}, {-3, -3, -3, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(MinOfValid(c.A, c.B), c.Min) << c.A << ", " << c.B;
        EXPECT_EQ(MaxOfValid(c.A, c.B), c.Max) << c.A << ", " << c.B;
    }
    EXPECT_TRUE(std::isnan(MinOfValid(NaN, NaN)));
    EXPECT_TRUE(std::isnan(MaxOfValid(NaN, NaN)));
}

TEST(Tools, PositiveMod) {
    struct Case {
        double Modulus;
        double Value;
        double Expected;
    };
    // Fields are the modulus, then the value. -1 mod 24 is 23, and -725 mod 360 is 355, which is
    // -725 + 3 * 360. For -1e-20 mod 1 the answer must be 0, since 1 - 1e-20 equals 1 in double
    // arithmetic and a result of 1 would fail the range check. 1e12 = 24 * 41666666666 + 16, so
    // 1e12 + 5 gives 21.
    const Case cases[] = {{24, 25, 1},    {24, -1, 23},      {24, 24, 0},      {24, -24, 0},
                          {24, 0, 0},     {360, 725, 5},     {360, -725, 355}, {1, 0.25, 0.25},
                          {1, -1e-20, 0}, {24, 1e12 + 5, 21}};
    for (const Case& c : cases) {
        const double result = PositiveMod(c.Modulus, c.Value);
        EXPECT_DOUBLE_EQ(result, c.Expected) << c.Value << " mod " << c.Modulus;
        EXPECT_TRUE(result >= 0 && result < c.Modulus) << c.Value << " mod " << c.Modulus;
    }
}

TEST(Tools, ReplaceAndCountText) {
    struct Case {
        const char* Text;
        const char* Old;
        const char* New;
        bool All;
        const char* Expected;
    };
    // Matches are found left to right without overlap, and inserted text is not searched again. So
    // "aaa" with "aa" to "b" gives "ba", and "aa" with "a" to "aa" gives "aaaa" instead of
    // looping. An empty pattern changes nothing, and All false replaces only the first match.
    const Case cases[] = {
        {"a-b-c", "-", "+", false, "a+b-c"},
        {"a-b-c", "-", "+", true, "a+b+c"},
        {"aaa", "aa", "b", true, "ba"},
        {"abc", "x", "y", true, "abc"},
        {"abc", "", "y", true, "abc"},
        {"aa", "a", "aa", true, "aaaa"},
        {"", "a", "b", true, ""},
        {"abab", "ab", "", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceText(c.Text, c.Old, c.New, c.All), c.Expected) << c.Text << " " << c.Old;
    }
    // Counting also skips overlaps: "aa" occurs twice in "aaaa", not three times. An empty pattern
    // counts 0.
    EXPECT_EQ(CountText("aaaa", "aa"), 2);
    EXPECT_EQ(CountText("a.b.c", "."), 2);
    EXPECT_EQ(CountText("abc", "x"), 0);
    EXPECT_EQ(CountText("abc", ""), 0);
}

TEST(Tools, RandomIDDrawsEveryCharacterOfItsAlphabet) {
    std::string printable;
    for (char c = '!'; c <= '~'; ++c) {
        printable += c;
    }
    struct Case {
        int Alphabet;
        std::string Characters;
    };
    // Alphabet 1 is digits plus both letter cases (62 characters), 2 is digits plus lower case
    // (36), and 3 is every printable ASCII character from '!' to '~' (94), with no space.
    const Case cases[] = {
        {1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {2, "0123456789abcdefghijklmnopqrstuvwxyz"},
        {3, printable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RandomID(8, c.Alphabet).size(), 8u);
        // Long enough that a character missing from the draw (an off-by-one range) shows.
        const std::string id = RandomID(20000, c.Alphabet);
        ASSERT_EQ(id.size(), 20000u);
        // The set of drawn characters must equal the alphabet exactly, so a stray character and a
        // never-drawn one both fail. With 20000 draws over at most 94 characters, each one is
        // expected about 212 times.
        EXPECT_EQ(std::set<char>(id.begin(), id.end()),
                  std::set<char>(c.Characters.begin(), c.Characters.end()))
            << "alphabet " << c.Alphabet;
    }
    // Length 0 gives an empty string. Two 32-character draws are expected to differ, so successive
    // calls do not repeat.
    EXPECT_EQ(RandomID(0), "");
    EXPECT_NE(RandomID(32), RandomID(32));
}

TEST(Tools, HSLToColor) {
    struct Case {
        double Lightness;
        double Saturation;
        double Hue;
        TColor Expected;
    };
    // Fields are lightness, saturation and hue in degrees. TColor holds red in the low byte and
    // blue in the third, so hue 0 is 0x0000FF and hue 240 is 0xFF0000. Hue wraps: 360 equals 0 and
    // -120 equals 240. Lightness 1 or 0 gives white or black whatever the hue. Saturation 0 gives
    // grey, 0x80 per channel. Lightness 0.25 gives half red and 0.75 gives red halfway to white.
    const Case cases[] = {
        {0.5, 1, 0, 0x0000FF},    {0.5, 1, 120, 0x00FF00}, {0.5, 1, 240, 0xFF0000}, {0.5, 1, 360, 0x0000FF},
        {0.5, 1, -120, 0xFF0000}, {0.5, 1, 60, 0x00FFFF},  {1, 0.3, 77, 0xFFFFFF},  {1, 1, 200, 0xFFFFFF},
        {0, 1, 10, 0x000000},     {0.5, 0, 99, 0x808080},  {0.25, 1, 0, 0x000080},  {0.75, 1, 0, 0x8080FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HSLToColor(c.Lightness, c.Saturation, c.Hue), c.Expected)
            << c.Lightness << ", " << c.Saturation << ", " << c.Hue;
    }
}

// Index 0 yields the hue-250 colour; indices 1 and 2 add 210.5865 and 115.8941 degrees. The first
// eight indices must give eight distinct colours.
TEST(Tools, SeriesColorsStartAtTheOffsetAndDoNotRepeat) {
    EXPECT_EQ(SeriesColor(0, SeriesHueOffset, 0.5, 1), HSLToColor(0.5, 1, 250));
    EXPECT_EQ(SeriesColor(1, SeriesHueOffset, 0.5, 1), HSLToColor(0.5, 1, 250 + 210.5865));
    EXPECT_EQ(SeriesColor(2, SeriesHueOffset, 0.5, 1), HSLToColor(0.5, 1, 250 + 115.8941));
    std::set<TColor> colours;
    for (int index = 0; index < 8; ++index) {
        colours.insert(SeriesColor(index, SeriesHueOffset, 0.5, 1));
    }
    EXPECT_EQ(colours.size(), 8u);
}

// The weights 0.299, 0.587 and 0.114 apply to the low, middle and high bytes, the same
// red-in-the-low-byte layout HSLToColor uses, and they sum to 1 for white.
TEST(Tools, LuminanceWeighsRedGreenBlueFromTheLowByte) {
    EXPECT_DOUBLE_EQ(Luminance(0xFFFFFF), 1.0);
    EXPECT_DOUBLE_EQ(Luminance(0x000000), 0.0);
    EXPECT_DOUBLE_EQ(Luminance(0x0000FF), 0.299);
    EXPECT_DOUBLE_EQ(Luminance(0x00FF00), 0.587);
    EXPECT_DOUBLE_EQ(Luminance(0xFF0000), 0.114);
    EXPECT_DOUBLE_EQ(Luminance(0xFF000000), 0.0); // the highest byte is ignored
}

// The scripted dialogs capture what goes to the clipboard, so the copied text can be read back
// whole, tabs and newlines included.
TEST(Tools, CopyToClipboardGoesThroughTheUserDialogs) {
    TScopedScriptedDialogs dialogs;
    CopyToClipboard("Time\tValue\n1\t2");
    EXPECT_EQ(dialogs.Clipboard, "Time\tValue\n1\t2");
}

// XDG_DATA_HOME is used when it is set and non-empty; otherwise HOME plus .local/share is used,
// and the application's subfolder is appended in both cases. With XDG_DATA_HOME empty and HOME
// unset, the program's own folder is used. Each block is its own scope, so both guards restore
// their variables before the next block sets them.
TEST(Tools, AppDataFolder) {
    {
        TScopedVariable data("XDG_DATA_HOME", "/tmp/data");
        TScopedVariable home("HOME", "/home/user");
        EXPECT_EQ(AppDataFolder(), "/tmp/data/BRH/Lumeroc");
    }
    {
        TScopedVariable data("XDG_DATA_HOME", std::nullopt);
        TScopedVariable home("HOME", "/home/user");
        EXPECT_EQ(AppDataFolder(), "/home/user/.local/share/BRH/Lumeroc");
    }
    {
        TScopedVariable data("XDG_DATA_HOME", "");
        TScopedVariable home("HOME", std::nullopt);
        EXPECT_EQ(AppDataFolder(), ProgramFolder());
        EXPECT_FALSE(ProgramFolder().empty());
    }
}

// Items split at commas or at runs of spaces, and the spaces around items are trimmed. Double
// quotes keep spaces inside one item, and a doubled quote inside stands for one quote. Commas keep
// empty items, as in "a,,b" and in a trailing comma, while blank text gives no items at all.
TEST(Tools, SplitListText) {
    struct TCase {
        std::string Text;
        std::vector<std::string> Items;
    };
    const std::vector<TCase> cases = {
        {"mean,alpha,0.05", {"mean", "alpha", "0.05"}},
        {" mean , alpha  0.05 ", {"mean", "alpha", "0.05"}},
        {"R S", {"R", "S"}},
        {"\"a b\",\"say \"\"x\"\"\"", {"a b", "say \"x\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitListText(c.Text), c.Items) << c.Text;
    }
}
