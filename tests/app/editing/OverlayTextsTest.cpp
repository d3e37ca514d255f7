/*
 * Tests of the texts behind chart overlays. Sun-line codes are an event letter followed by an
 * optional offset in minutes ("m") or degrees ("d"). The tests cover building, parsing, labelling
 * and splitting these codes for editing. The day and hour grid texts are semicolon-separated
 * lists, and each list is checked both when read and when written back.
 */
#include "app/editing/OverlayTexts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// An offset of 0.005 disappears and leaves the bare "D". Minutes stop at 1440, so 1441 gets no
// code. Degrees stop below 90.5. Huge and infinite offsets get no code, and 6.5 is written with a
// point.
TEST(OverlayTextsTest, SunCodesAreBuiltWithAPointAndWithinTheBounds) {
    struct {
        char Event;
        double Offset;
        bool Degrees;
        std::optional<std::string> Code;
    } const cases[] = {
        {'S', -30, false, "S-30m"},
        {'R', 6.5, true, "R+6.5d"},
        {'D', 0.005, false, "D"},
        {'N', 1440, false, "N+1440m"},
        {'R', 1441, false, std::nullopt},
        {'S', 90.5, true, std::nullopt},
        {'R', 1e20, false, std::nullopt},
        {'R', -std::numeric_limits<double>::infinity(), false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SunCode(c.Event, c.Offset, c.Degrees), c.Code) << c.Offset;
    }
    // Offsets typed in either locale are read alike; nothing else is an offset.
    EXPECT_EQ(ParseSunOffset("6,5"), 6.5);
    EXPECT_EQ(ParseSunOffset("-6.5"), -6.5);
    EXPECT_EQ(ParseSunOffset("1E20"), std::nullopt);
    EXPECT_EQ(ParseSunOffset(""), std::nullopt);
}

TEST(OverlayTextsTest, StoredSunLinesKeepOnlyCodesOfTheGrammar) {
    // Dropped from the stored text: empty items, the unknown letter X, "Rm" with a unit but no
    // number, "R+100d" beyond the degree bound, and the overlong "D+1E20m". A kept code stays as
    // written, with its comma, and "N30m" is accepted without a sign.
    EXPECT_EQ(ParseSunLines("R;;S;X;R+6,5d;Rm;S-30m;R+100d;D+1E20m;N30m"),
              (std::vector<std::string>{"R", "S", "R+6,5d", "S-30m", "N30m"}));
    EXPECT_TRUE(ParseSunLines("").empty());
    EXPECT_EQ(JoinCodes({"R", "S-30m"}), "R;S-30m");
}

TEST(OverlayTextsTest, LabelsAndEditPartsOfCodes) {
    // Only "R+18d" has a name of its own here. The other labels are the event name followed by the
    // offset as written.
    EXPECT_EQ(SunCodeLabel("R+18d"), "Astronomical dawn");
    EXPECT_EQ(SunCodeLabel("S-30m"), "Sunset - 30m");
    EXPECT_EQ(SunCodeLabel("D+1.5d"), "Midday + 1.5d");
    EXPECT_EQ(SunCodeLabel("N30m"), "Midnight + 30m");

    const TSunCodeParts dawn = SplitSunCode("R+18d");
    // The event index counts R as 0 and D as 1. The offset keeps its sign only when it is
    // negative, and a code without an offset gives "0".
    EXPECT_EQ(dawn.Event, 0);
    EXPECT_EQ(dawn.Offset, "18");
    EXPECT_TRUE(dawn.Degrees);
    const TSunCodeParts midday = SplitSunCode("D+60m");
    EXPECT_EQ(midday.Event, 1);
    EXPECT_EQ(midday.Offset, "60");
    EXPECT_FALSE(midday.Degrees);
    EXPECT_EQ(SplitSunCode("S-30m").Offset, "-30");
    EXPECT_EQ(SplitSunCode("N").Offset, "0");
}

TEST(OverlayTextsTest, GridTextsDropItemsThatAreNoWholeNumbers) {
    EXPECT_EQ(ParseDayGrid("M").Mode, TDayGridMode::FirstOfMonth);
    EXPECT_EQ(ParseDayGrid("").Mode, TDayGridMode::EachDay);
    // "abc", the empty item and "1.5" are dropped, so only whole day numbers remain, and writing
    // the grid back lists just those.
    const TDayGridData custom = ParseDayGrid("40179;abc;;1.5;40544");
    EXPECT_EQ(custom.Mode, TDayGridMode::Custom);
    EXPECT_EQ(custom.Days, (std::vector<int>{40179, 40544}));
    EXPECT_EQ(DayGridText(custom), "40179;40544");
    // Each-day mode is written as "D", although an empty text also reads as each day.
    EXPECT_EQ(DayGridText({TDayGridMode::EachDay, {}}), "D");

    const THourGridData regular = ParseHourGrid("R6");
    EXPECT_TRUE(regular.Regular);
    EXPECT_EQ(regular.Step, 6);
    // A step outside 1 to 72 keeps the default; the text written is the step's value.
    EXPECT_EQ(ParseHourGrid("R0").Step, 3);
    EXPECT_EQ(ParseHourGrid("R1000").Step, 3);
    EXPECT_EQ(HourGridText(regular), "R6");
    // "x" is dropped because it is not a number, and 90000 is dropped even though it is whole,
    // which shows that times of day are also bounded.
    const THourGridData times = ParseHourGrid("3600;x;43200;90000");
    EXPECT_FALSE(times.Regular);
    EXPECT_EQ(times.Seconds, (std::vector<int>{3600, 43200}));
    EXPECT_EQ(HourGridText(times), "3600;43200");
}

TEST(OverlayTextsTest, InsertedPositionsKeepTheListAscending) {
    // Each value goes to its sorted place, including before the first entry and after the last.
    std::vector<int> days{40179, 40544};
    InsertAscending(days, 40300);
    InsertAscending(days, 50000);
    InsertAscending(days, 1);
    EXPECT_EQ(days, (std::vector<int>{1, 40179, 40300, 40544, 50000}));
}

} // namespace
