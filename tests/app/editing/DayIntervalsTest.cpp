/*
 * Tests for the day-interval helpers: reading stored intervals from settings, deciding whether the
 * positions are times of day, finding where a new position belongs in the day, and checking
 * whether a list can be used. Positions are either sun codes such as "R+6d" or seconds of the day
 * written as digits. The Intervals helper names each interval after its position, so each case
 * lists only positions.
 */
#include "app/editing/DayIntervals.h"

#include <gtest/gtest.h>

namespace {

// Each interval is named by its own position, so the names are unique whenever the positions are.
std::vector<TDayInterval> Intervals(std::initializer_list<const char*> positions) {
    std::vector<TDayInterval> intervals;
    for (const char* position : positions) {
        intervals.push_back({position, std::string(position)});
    }
    return intervals;
}

TEST(DayIntervals, PositionsOfDigitsAreTimesOfDay) {
    // Stored as numbers or as strings of digits, a position reopens as a time of day.
    for (const char* stored : {R"({"Data":{"Intervals":[{"Name":"a","Position":21600}]}})",
                               R"({"Data":{"Intervals":[{"Name":"a","Position":"21600"}]}})"}) {
        // The number 21600 and the string "21600" both read back as the string "21600".
        const TSettingsHandle settings(stored);
        EXPECT_TRUE(StoredAsTimesOfDay(settings)) << stored;
        EXPECT_EQ(ReadDayIntervals(settings).front().Position, "21600");
    }
    // A single sun code among the positions is enough to make the list not count as times of day.
    EXPECT_FALSE(
        StoredAsTimesOfDay(TSettingsHandle(R"({"Data":{"Intervals":[{"Name":"a","Position":"R+6d"}]}})")));
    EXPECT_FALSE(IsTimeOfDayPosition(""));
    // A null position reads as an empty optional, and writing the list back keeps the null.
    const TSettingsHandle unedited(R"({"Data":{"Intervals":[{"Name":"","Position":null}]}})");
    EXPECT_FALSE(ReadDayIntervals(unedited).front().Position.has_value());
    EXPECT_EQ(DayIntervalsJson(ReadDayIntervals(unedited)), R"([{"Name":"","Position":null}])");
}

TEST(DayIntervals, NewPositionsGoToTheirPlaceInTheDay) {
    struct TCase {
        std::vector<TDayInterval> Existing;
        const char* Position;
        bool TimesOfDay;
        int Index;
    };
    // Sun codes follow their order in the day: "R+6d" goes before "R" but after "R+18d", and "D"
    // goes between "R" and "S". The cases show that a duplicate sun code goes after its equal ({R,
    // D} plus "D" gives 2), while a duplicate time of day goes before its equal ({3600, 21600}
    // plus "21600" gives 1).
    const TCase cases[] = {
        {Intervals({"R", "S"}), "R+6d", false, 0},        {Intervals({"R+18d", "R", "S"}), "R+6d", false, 1},
        {Intervals({"R", "S", "N"}), "D", false, 1},      {Intervals({"R", "S", "S+12d"}), "S+6d", false, 2},
        {Intervals({"R", "D"}), "D", false, 2},           {Intervals({"3600", "43200"}), "21600", true, 1},
        {Intervals({"3600", "21600"}), "21600", true, 1}, {Intervals({"3600"}), "7200", true, 1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(DayOrderIndex(c.Existing, c.Position, c.TimesOfDay), c.Index) << c.Position;
    }
}

TEST(DayIntervals, NamesAreUniqueAndPositionsSet) {
    std::vector<TDayInterval> intervals = Intervals({"R", "S"});
    EXPECT_TRUE(DayIntervalsUsable(intervals));
    intervals[1].Name = "R";
    EXPECT_FALSE(DayIntervalsUsable(intervals));
    intervals[1].Name = "24h";
    EXPECT_FALSE(DayIntervalsUsable(intervals)) << "24h names the whole day";
    // With no name, interval 1 is shown as "Interval 2", which clashes with the name of the
    // interval added after it.
    intervals[1].Name = "";
    intervals.push_back({"Interval 2", std::string("N")});
    EXPECT_FALSE(DayIntervalsUsable(intervals)) << "an unnamed interval is shown by its number";
    intervals.pop_back();
    // A reset position is enough on its own to make the list unusable, even though the names are
    // fine again.
    intervals[1].Position.reset();
    EXPECT_FALSE(DayIntervalsUsable(intervals));
}

} // namespace
