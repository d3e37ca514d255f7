/*
 * Tests of the threshold dialog's histogram helpers. ScanHistogram finds the bins that are
 * counted. ThresholdShares and ValueShare turn the counts into percentages below, inside and above
 * a value range. FormatShare writes a share with the user's decimal separator. HistogramValueAt
 * maps a position to a value using a channel's offset and bin width. Text recordings get bins wide
 * enough for their whole value range, while ADF data keep one bin per byte value.
 */
#include "app/editing/ThresholdHistogram.h"

#include "data/TextRecording.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// 200 temperature samples: 50 at -10 °C, 100 at 0 °C, 50 at 20 °C.
TActivityStats Temperatures() {
    TActivityStats stats;
    // A value's bin is the value minus the channel's offset, so -10 lands at -10 - offset.
    const int offset = stats.ValueOffset[2];
    stats.Histogram[2][-10 - offset] = 50;
    stats.Histogram[2][0 - offset] = 100;
    stats.Histogram[2][20 - offset] = 50;
    return stats;
}

TEST(ThresholdHistogramTest, ScanFindsTheCountedBins) {
    const TActivityStats stats = Temperatures();
    const THistogramScan scan = ScanHistogram(stats, 2);
    EXPECT_EQ(scan.FirstBin, -10 - stats.ValueOffset[2]);
    EXPECT_EQ(scan.LastBin, 20 - stats.ValueOffset[2]);
    EXPECT_EQ(scan.MaxCount, 100);
    EXPECT_EQ(scan.Total, 200);
    // Channel 0 has no samples, which is reported as FirstBin -1.
    EXPECT_EQ(ScanHistogram(stats, 0).FirstBin, -1);
}

TEST(ThresholdHistogramTest, SharesBelowInsideAndAbove) {
    const TActivityStats stats = Temperatures();
    // The inclusive range 0 to 19 holds the 100 samples at 0, which is 50 %. The 50 samples at -10
    // are below it (25 %) and the 50 at 20 are above it (25 %).
    const auto shares = ThresholdShares(stats, 2, 0, 19);
    ASSERT_TRUE(shares);
    EXPECT_DOUBLE_EQ(shares->Below, 25);
    EXPECT_DOUBLE_EQ(shares->Selected, 50);
    EXPECT_DOUBLE_EQ(shares->Above, 25);
    EXPECT_EQ(ValueShare(stats, 2, 0), 50);
    // Without samples nothing is shown.
    EXPECT_FALSE(ThresholdShares(stats, 0, 0, 255));
    // These cases fit offset + width × (x - 1), with x - 1 held between 0 and 255. For example, 41
    // gives 40, 0 gives the offset itself, and 400 gives offset + 255.
    EXPECT_EQ(HistogramValueAt(0, -103), -103);
    EXPECT_EQ(HistogramValueAt(41, 0), 40);
    EXPECT_EQ(HistogramValueAt(400, 0), 255);
}

TEST(ThresholdHistogramTest, SharesUseTheUsersDecimalSeparator) {
    // The format settings are global, so the previous ones are saved here and put back at the end
    // for the tests that follow.
    const TFormatSettings previous = FormatSettings();
    EXPECT_EQ(FormatShare(25), "25.0%");
    TFormatSettings comma = previous;
    comma.DecimalSeparator = ',';
    SetFormatSettings(comma);
    EXPECT_EQ(FormatShare(100.0 / 3), "33,3%");
    SetFormatSettings(previous);
}

// A text recording's channel spans its own values, -1000 to 1000 here: 2001 values in 256 bins of 8.
TEST(ThresholdHistogramTest, AWideChannelRangeSharesEachBinAmongSeveralValues) {
    TActivityData dataset;
    dataset.TextImport = std::make_shared<const TTextImportSettings>();
    for (int k = 0; k <= 20; ++k) {
        // 21 samples one minute apart, rising from -1000 to 1000 in steps of 100.
        dataset.Samples.push_back({400'000'000 + 60 * k, static_cast<std::int16_t>(-1000 + 100 * k), 0, 0});
    }
    CompleteTextDataset(dataset, 60);
    EXPECT_EQ(dataset.ChannelRange(0).Low, -1000);
    EXPECT_EQ(dataset.ChannelRange(0).High, 1000);
    EXPECT_EQ(dataset.ChannelRange(1).High, 1) << "a channel of one value still has a range";

    TActivityStats stats;
    dataset.RangeStats(stats, dataset.FirstTime, dataset.LastTime);
    EXPECT_EQ(stats.ValueOffset[0], -1000);
    // Width 8 is the smallest at which 256 bins span the 2001 values (256 × 7 = 1792 is too few).
    // The last value is therefore -1000 + 2048 - 1 = 1047, and 1000 falls into bin 2000 / 8 = 250.
    EXPECT_EQ(stats.BinWidth[0], 8);
    EXPECT_EQ(stats.LastValue(0), 1047);
    const THistogramScan scan = ScanHistogram(stats, 0);
    EXPECT_EQ(scan.FirstBin, 0);
    EXPECT_EQ(scan.LastBin, 250);
    EXPECT_EQ(scan.Total, 21);
    // -1000 to -1 holds ten samples, 0 to 1000 eleven.
    const auto shares = ThresholdShares(stats, 0, -1000, -1);
    ASSERT_TRUE(shares);
    EXPECT_DOUBLE_EQ(shares->Selected, 1000.0 / 21);
    EXPECT_DOUBLE_EQ(shares->Above, 1100.0 / 21);
    EXPECT_EQ(HistogramValueAt(1, stats.ValueOffset[0], stats.BinWidth[0]), -1000);
    // 126 gives -1000 + 125 × 8 = 0. 400 is held to the last bin and gives -1000 + 255 × 8 = 1040.
    EXPECT_EQ(HistogramValueAt(126, stats.ValueOffset[0], stats.BinWidth[0]), 0);
    EXPECT_EQ(HistogramValueAt(400, stats.ValueOffset[0], stats.BinWidth[0]), 1040);

    // ADF data keep one bin per value of their bytes.
    TActivityData adf;
    // A dataset without text-import settings gets width 1 and the default offsets on every
    // channel. Its range covers the offset up to 255 above it.
    const TActivityStats bytes = adf.EmptyStats();
    EXPECT_EQ(bytes.BinWidth, (std::array<int, ChannelCount>{1, 1, 1}));
    EXPECT_EQ(bytes.ValueOffset, TActivityStats().ValueOffset);
    EXPECT_EQ(adf.ChannelRange(2).Low, TActivityStats().ValueOffset[2]);
    EXPECT_EQ(adf.ChannelRange(2).High, TActivityStats().ValueOffset[2] + 255);
}

} // namespace
