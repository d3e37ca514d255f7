#include "app/editing/DataSelection.h"

#include "app/AppTestSupport.h"
#include "charts/ChrActivity.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"

#include <gtest/gtest.h>

namespace {

const double FirstDay = EncodeDate(2011, 5, 3);

// Six recording ranges of two days each, one day apart: days 0–1, 3–4, 6–7, …
class DataSelectionTest : public ::testing::Test {
protected:
    TAppEnvironment Environment;
    TTestDataset Recording{FirstDay, 18, 300, [](int day, int) { return day % 3 == 2 ? -1 : 10 + day; }};
    const TActivityData& Dataset = *Recording.Dataset;

    TSettingsHandle Fragment(const TDataSectionValues& values) {
        return TSettingsHandle(DataFragment(values).Object());
    }
    double FirstDayOf(int range) const { return std::floor(Dataset.SegmentStart(range)) - SettingsDayBase; }
    double LastDayOf(int range) const { return std::floor(Dataset.SegmentEnd(range)) - SettingsDayBase; }
};

TEST_F(DataSelectionTest, RangeEntriesNameTheirDays) {
    ASSERT_EQ(Dataset.SegmentCount(), 6);
    EXPECT_EQ(RangeEntryText(Dataset, 0), "03.05.2011 \u2013 04.05.2011, 2 days");
    // The later ranges begin with the sample at midnight, one more than the first: of these equally long
    // ranges the first wins.
    EXPECT_EQ(LongestRange(Dataset), 1);
}

TEST_F(DataSelectionTest, MarkedRangesDecideRangeIndexAndPeriod) {
    // What the chart's workspace calls the dataset.
    constexpr int DatasetIdentity = 7;
    TDataSectionValues values;
    values.Selection.Dataset = &Dataset;
    values.Selection.DatasetIdentity = DatasetIdentity;
    values.Channel = 1;

    values.Selection.Marked = {false, true, true, true, false, false};
    TSettingsHandle several = Fragment(values);
    EXPECT_EQ(several.Get("Data.RangeIndex").AsInteger(), -1);
    EXPECT_EQ(several.Get("Data.StartDate").AsDouble(), FirstDayOf(1));
    EXPECT_EQ(several.Get("Data.EndDate").AsDouble(), LastDayOf(3));

    // The marked entry decides, also when other entries were marked apart from it.
    values.Selection.Marked = {false, false, true, false, true, false};
    TSettingsHandle one = Fragment(values);
    EXPECT_EQ(one.Get("Data.RangeIndex").AsInteger(), 2);
    EXPECT_EQ(one.Get("Data.StartDate").AsDouble(), FirstDayOf(2));
    EXPECT_EQ(one.Get("Data.EndDate").AsDouble(), LastDayOf(2));
    EXPECT_EQ(one.Get("Data.Dataset").AsInteger(), DatasetIdentity);
    EXPECT_EQ(one.Get("Data.Channel").AsInteger(), 1);
}

TEST_F(DataSelectionTest, ManualDatesAreOrderedAndKeepTheirUTCCorrection) {
    TDataSectionValues values;
    values.Selection.Dataset = &Dataset;
    values.Selection.Manual = true;
    values.Selection.From = FirstDay + 5.7;
    values.Selection.To = FirstDay + 2.2;
    values.Selection.UTCDelta = 1.5;
    values.FillGaps = true;
    values.GapLength = 4;
    const std::string members = DataFragment(values).Members();
    EXPECT_NE(members.find("\"Data.UTCDelta\":1.5"), std::string::npos) << members;
    TSettingsHandle fragment(DataFragment(values).Object());
    EXPECT_EQ(fragment.Get("Data.RangeIndex").AsInteger(), -1);
    EXPECT_EQ(fragment.Get("Data.StartDate").AsDouble(), FirstDay + 2 - SettingsDayBase);
    EXPECT_EQ(fragment.Get("Data.EndDate").AsDouble(), FirstDay + 5 - SettingsDayBase);
    EXPECT_EQ(fragment.Get("Data.FillGaps").AsInteger(), 4);
}

TEST_F(DataSelectionTest, SelectionStatsCoverTheMarkedRun) {
    TDataSelection selection;
    selection.Dataset = &Dataset;
    selection.Marked = {false, true, false, false, false, false};
    TActivityStats stats;
    ASSERT_TRUE(SelectionStats(selection, stats));
    EXPECT_EQ(stats.Min[0], 13);
    EXPECT_EQ(stats.Max[0], 14);

    selection.Marked.assign(6, false);
    EXPECT_FALSE(SelectionStats(selection, stats));
}

TEST(AutoThresholdsTest, SparseTailsAreCutFromBothEndsWhileNinetyNinePercentStay) {
    TActivityStats stats;
    for (auto& histogram : stats.Histogram) {
        histogram.fill(0);
    }
    stats.Min[0] = 0;
    stats.Max[0] = 149;
    // 9910 samples in 50..100 and one at each value of the tails 0..49 and 101..149: 10009 in all, of
    // which 100 may go, enough for the 99 of the tails.
    for (int value = 50; value <= 100; ++value) {
        stats.Histogram[0][value] = 194;
    }
    stats.Histogram[0][50] += 16;
    for (int value = 0; value < 50; ++value) {
        stats.Histogram[0][value] = 1;
    }
    for (int value = 101; value <= 149; ++value) {
        stats.Histogram[0][value] = 1;
    }
    EXPECT_EQ(AutoThresholds(stats, 0), std::make_pair(50, 100));

    // Without samples the extremes stay.
    stats.Histogram[0].fill(0);
    EXPECT_EQ(AutoThresholds(stats, 0), std::make_pair(0, 149));
}

// Bins of 100 values: whole bins go, and the thresholds stay within the values there are.
TEST(AutoThresholdsTest, WideBinsAreCutWholeAndClampedToTheValues) {
    TActivityStats stats;
    stats.ValueOffset[0] = -5000;
    stats.BinWidth[0] = 100;
    stats.Min[0] = -4990;
    stats.Max[0] = 20050;
    stats.Histogram[0][0] = 1;     // -4990
    stats.Histogram[0][50] = 500;  // 0 to 99
    stats.Histogram[0][100] = 500; // 5000 to 5099
    stats.Histogram[0][250] = 1;   // 20050
    EXPECT_EQ(AutoThresholds(stats, 0), std::make_pair(0, 5099));
    stats.Histogram[0][250] = 100;
    EXPECT_EQ(AutoThresholds(stats, 0), std::make_pair(0, 20050));
}

} // namespace
