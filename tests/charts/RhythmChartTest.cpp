#include "analysis/RhythmAnalysis.h"
#include "charts/ChrStatistical.h"
#include "data/DateTimeFormats.h"
#include "support/LiteralSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

std::vector<double> Cells(const std::string& row) {
    std::vector<double> cells;
    std::stringstream stream(row);
    std::string cell;
    while (std::getline(stream, cell, '\t')) {
        cells.push_back(cell == "NaN" ? std::nan("") : std::atof(cell.c_str()));
    }
    return cells;
}

// The rhythm chart of the year-long sample against the spectrum computed the straightforward way, window by
// window from the window's own samples.
TEST(RhythmChart, YearOfWindowsMatchesTheLiteralSpectrum) {
    TActivityDataList datasets;
    const int index = datasets.LoadFile(std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf", "");
    ASSERT_GE(index, 0);
    TActivityData& dataset = datasets[index];
    int compared = 0;
    {
        TStatisticalChart chart("Rhythm");
        chart.Datasets = &datasets;
        chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
                            R"("Data.Dates":{"StartDate":4018,"EndDate":4383},"Data.Series":[{"Dataset":)" +
                            std::to_string(datasets.IdentityOf(&dataset)) +
                            R"(,"Channel":0,"Analysis":"dfc","Description":"fox"}]})");
        const std::vector<std::string>& rows = chart.Log.SectionRows("fox");
        ASSERT_EQ(rows.size(), 358u) << "the header and 357 windows from 1 January 2011 to 1 January 2012";
        ASSERT_EQ(Cells(rows[0]).size(), 5u + 240u);
        const TGrouping& grouping = chart.Grouping;
        const std::vector<TDateWindow> windows = DateWindows(grouping, 4018 * 86400LL, 4384 * 86400LL);
        TActivitySampleArray samples;
        std::vector<double> slots;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const std::vector<double> cells = Cells(rows[i + 1]);
            EXPECT_EQ(chart.Series[0]->Points[i].X, 5 + static_cast<double>(i)) << "10 div 2 days into the window";
            dataset.ExtractSamples(samples, 1, WindowFrom(windows[i], 300, true), WindowTo(windows[i], 300, true), 0);
            RhythmSlots(samples, 0, 300, windows[i], slots);
            const std::vector<double> bins = SumIntoBins(slots, 300);
            if (std::any_of(bins.begin(), bins.end(), [](double bin) { return std::isnan(bin); })) {
                EXPECT_TRUE(std::isnan(cells[3])) << "window " << i + 1 << " misses samples";
                continue;
            }
            const std::vector<double> powers = LiteralSpectrumPowers(bins);
            ASSERT_EQ(cells.size(), 5u + powers.size()) << "window " << i + 1;
            for (std::size_t h = 0; h < powers.size(); ++h) {
                ASSERT_NEAR(cells[5 + h], powers[h], 6e-6) << "window " << i + 1 << ", harmonic " << h + 1;
            }
            ++compared;
        }
    }
    datasets.Delete(index);
    EXPECT_GT(compared, 250) << "most windows are complete";
}

} // namespace
