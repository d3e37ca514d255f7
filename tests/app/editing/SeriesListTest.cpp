/*
 * Tests of the series list. Observers added with Observe are called with the index of the changed
 * row, or with AllRows. Forget with the returned handle stops these calls. The tests also check
 * that a typed description stays with its entry when it is edited or moved, that automatic colours
 * follow the position in the list, and that indices outside the list leave the list and its
 * observers untouched.
 */
#include "app/editing/SeriesList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SeriesListTest : public ::testing::Test {
protected:
    SeriesListTest() {
        // Every notification is recorded, so the tests can compare the whole sequence against the
        // expected one.
        Handle = List.Observe([this](int index) { Heard.push_back(index); });
    }
    static TSeriesEntry Entry(const char* analysis) {
        TSeriesEntry entry;
        entry.Analysis = analysis;
        return entry;
    }
    std::vector<std::string> Analyses() const {
        std::vector<std::string> analyses;
        for (int i = 0; i < List.Count(); ++i) {
            analyses.push_back(List[i].Analysis);
        }
        return analyses;
    }

    TSeriesList List;
    std::vector<int> Heard;
    int Handle = -1;
};

TEST_F(SeriesListTest, ObserversHearWhichRowChangedAndNothingWhenNothingDid) {
    List.Add(Entry("Mean"), true);
    List.Add(Entry("Count"), true);
    List.Update(1, Entry("Median"), true);
    List.Update(1, Entry("Median"), true);
    List.Update(1, Entry("Median"), false);
    List.Update(2, Entry("Mean"), true);
    // Each Add reports AllRows, and the first change to Median reports row 1. Repeating the
    // identical update reports nothing. Passing false reports row 1 again, because it clears the
    // channel-chosen flag, as the check below shows. Row 2 is outside the list and reports
    // nothing.
    EXPECT_EQ(Heard, (std::vector<int>{TSeriesList::AllRows, TSeriesList::AllRows, 1, 1}));
    EXPECT_EQ(Analyses(), (std::vector<std::string>{"Mean", "Median"}));
    EXPECT_FALSE(List.ChannelChosen(1));

    List.Forget(Handle);
    List.Update(0, Entry("Count"), true);
    EXPECT_EQ(Heard.size(), 4u);
}

TEST_F(SeriesListTest, ATypedDescriptionStaysWithItsSeriesThroughEditsAndMoves) {
    List.Add(Entry("Mean"), true);
    List.Add(Entry("Count"), true);
    List.SetCustomDescription(0, "Fox by day");
    // The editor knows nothing of the typed text; its update keeps it.
    List.Update(0, Entry("Median"), true);
    EXPECT_EQ(List[0].CustomDescription, "Fox by day");
    EXPECT_EQ(SeriesDescription(List[0]), "Fox by day");

    // Swap moves the typed description together with its entry, so the entry that moves into row 0
    // has none.
    ASSERT_TRUE(List.Swap(0, 1));
    EXPECT_EQ(Analyses(), (std::vector<std::string>{"Count", "Median"}));
    EXPECT_EQ(List[1].CustomDescription, "Fox by day");
    EXPECT_TRUE(List[0].CustomDescription.empty());

    List.SetCustomDescription(1, "");
    // Once the typed text is cleared, the description falls back to the automatic one.
    EXPECT_EQ(SeriesDescription(List[1]), AutomaticDescription(List[1]));
}

TEST_F(SeriesListTest, ColoursFollowThePlaceUnlessOneIsChosen) {
    TSeriesEntry red = Entry("Mean");
    red.Color = 0x0000FF;
    List.Add(Entry("Mean"), true);
    List.Add(red, true);
    List.Add(Entry("Count"), true);
    EXPECT_EQ(List.EffectiveColor(0), SeriesColor(0, SeriesHueOffset, 0.5, 1));
    EXPECT_EQ(List.EffectiveColor(1), 0x0000FFu);
    // After entry 0 is removed, the red entry keeps its chosen colour in row 0, and the Count
    // entry takes the automatic colour of its new row 1.
    ASSERT_TRUE(List.Remove(0));
    EXPECT_EQ(List.EffectiveColor(0), 0x0000FFu);
    EXPECT_EQ(List.EffectiveColor(1), SeriesColor(1, SeriesHueOffset, 0.5, 1));
}

TEST_F(SeriesListTest, IndicesOutsideTheListChangeNothing) {
    List.Add(Entry("Mean"), true);
    // Cleared here so that the check at the end only covers the calls that follow.
    Heard.clear();
    EXPECT_FALSE(List.Remove(1));
    EXPECT_FALSE(List.Remove(-1));
    EXPECT_FALSE(List.Swap(0, 1));
    List.SetCustomDescription(3, "Lost");
    EXPECT_EQ(List.Count(), 1);
    EXPECT_TRUE(Heard.empty());
}

} // namespace
