#include "app/editing/ThresholdHistogram.h"

#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// 200 temperature samples: 50 at -10 °C, 100 at 0 °C, 50 at 20 °C.
TActivityStats Temperatures() {
    TActivityStats stats;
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
    EXPECT_EQ(ScanHistogram(stats, 0).FirstBin, -1);
}

TEST(ThresholdHistogramTest, SharesBelowInsideAndAbove) {
    const TActivityStats stats = Temperatures();
    const auto shares = ThresholdShares(stats, 2, 0, 19);
    ASSERT_TRUE(shares);
    EXPECT_DOUBLE_EQ(shares->Below, 25);
    EXPECT_DOUBLE_EQ(shares->Selected, 50);
    EXPECT_DOUBLE_EQ(shares->Above, 25);
    EXPECT_EQ(ValueShare(stats, 2, 0), 50);
    // Without samples nothing is shown.
    EXPECT_FALSE(ThresholdShares(stats, 0, 0, 255));
    EXPECT_EQ(HistogramValueAt(0, -103), -103);
    EXPECT_EQ(HistogramValueAt(41, 0), 40);
    EXPECT_EQ(HistogramValueAt(400, 0), 255);
}

TEST(ThresholdHistogramTest, SharesUseTheUsersDecimalSeparator) {
    const TFormatSettings previous = FormatSettings();
    EXPECT_EQ(FormatShare(25), "25.0%");
    TFormatSettings comma = previous;
    comma.DecimalSeparator = ',';
    SetFormatSettings(comma);
    EXPECT_EQ(FormatShare(100.0 / 3), "33,3%");
    SetFormatSettings(previous);
}

} // namespace
