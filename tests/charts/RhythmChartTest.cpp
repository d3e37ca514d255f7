/*
 * Compares the statistical chart's "dfc" and "harm" rhythm analyses over 2011, window by window,
 * with values computed here from each window's own samples. The recorded sample file is checked
 * with LiteralSpectrumPowers on binned slots. A synthetic year with doubled stamps, lost samples,
 * invalid records and gaps is checked with TActivityAnalyzer. Both tests extract the window
 * samples with WindowFrom/WindowTo and RhythmSlots at the 300-second interval, and both require
 * most windows to be complete so that the comparisons are not vacuous.
 */
#include "analysis/RhythmAnalysis.h"
#include "charts/ChrStatistical.h"
#include "data/DateTimeFormats.h"
#include "support/LiteralADF.h"
#include "support/LiteralSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

// Splits a tab-separated log row into numbers: "NaN" cells become NaN, and other text goes through
// atof, so a date such as "2011-01-01" reads as 2011.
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
    // A negative index means the file did not load.
    const int index = datasets.LoadFile(std::string(LUMEROC_SOURCE_DIR) + "/samples/fox-2011.adf", "");
    ASSERT_GE(index, 0);
    TActivityData& dataset = datasets[index];
    int compared = 0;
    {
        // The chart lives in an inner block that ends before datasets.Delete removes the dataset
        // it reads.
        TStatisticalChart chart("Rhythm");
        chart.Datasets = &datasets;
        // Day 4018 is 2011-01-01 (3653 + 365), and the inclusive end 4383 is 2012-01-01.
        chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
                            R"("Data.Dates":{"StartDate":4018,"EndDate":4383},"Data.Series":[{"Dataset":)" +
                            std::to_string(datasets.IdentityOf(&dataset)) +
                            R"(,"Channel":0,"Analysis":"dfc","Description":"fox"}]})");
        const std::vector<std::string>& rows = chart.Log.SectionRows("fox");
        // 357 = 366 − 10 + 1 overlapping ten-day windows.
        ASSERT_EQ(rows.size(), 358u) << "the header and 357 windows from 1 January 2011 to 1 January 2012";
        ASSERT_EQ(Cells(rows[0]).size(), 5u + 240u);
        const TGrouping& grouping = chart.Grouping;
        // The end is the day after EndDate, in seconds.
        const std::vector<TDateWindow> windows = DateWindows(grouping, 4018 * 86400LL, 4384 * 86400LL);
        TActivitySampleArray samples;
        std::vector<double> slots;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const std::vector<double> cells = Cells(rows[i + 1]);
            EXPECT_EQ(chart.Series[0]->Points[i].X, 5 + static_cast<double>(i))
                << "10 div 2 days into the window";
            dataset.ExtractSamples(samples, 1, WindowFrom(windows[i], 300, true),
                                   WindowTo(windows[i], 300, true), 0);
            RhythmSlots(samples, 0, 300, windows[i], slots);
            const std::vector<double> bins = SumIntoBins(slots, 300);
            // A NaN bin means a sample is missing in the window; the chart must then put NaN in
            // cell 3, and no spectrum is compared.
            if (std::any_of(bins.begin(), bins.end(), [](double bin) { return std::isnan(bin); })) {
                EXPECT_TRUE(std::isnan(cells[3])) << "window " << i + 1 << " misses samples";
                continue;
            }
            const std::vector<double> powers = LiteralSpectrumPowers(bins);
            ASSERT_EQ(cells.size(), 5u + powers.size()) << "window " << i + 1;
            for (std::size_t h = 0; h < powers.size(); ++h) {
                // The tolerance is just above half a unit in the fifth decimal (5e-6), allowing
                // for the rounding of the logged cell.
                ASSERT_NEAR(cells[5 + h], powers[h], 6e-6) << "window " << i + 1 << ", harmonic " << h + 1;
            }
            ++compared;
        }
    }
    datasets.Delete(index);
    // More than 250 of 357 windows must actually be compared.
    EXPECT_GT(compared, 250) << "most windows are complete";
}

// A year of 300-s records from 2011-01-01 as collars write them: time stamps written twice (once after a
// lost sample, whose interval the first of the two then takes), single lost samples, invalid records and
// gaps from two samples to two days.
std::vector<unsigned char> RoughYear() {
    // Events must be sorted by Day and then Slot: only events[e] is ever checked, so an event out
    // of order, or one inside skipped samples, is never matched and blocks every event after it.
    struct TEvent {
        int Day, Slot;
        char Kind; // 'd' the stamp written twice, 'l' lost samples, 'i' an invalid record
        int Length;
    };
    const std::vector<TEvent> events = {
        {30, 100, 'd', 1},   {45, 10, 'l', 1},  {60, 200, 'i', 1},  {75, 50, 'l', 2},  {90, 150, 'd', 1},
        {100, 0, 'l', 3},    {120, 30, 'l', 1}, {120, 31, 'd', 1},  {140, 0, 'd', 1},  {150, 20, 'l', 12},
        {180, 287, 'd', 1},  {200, 0, 'i', 1},  {228, 144, 'd', 1}, {240, 5, 'i', 1},  {240, 6, 'l', 1},
        {260, 100, 'l', 72}, {275, 70, 'd', 1}, {300, 3, 'l', 600}, {330, 60, 'd', 1}, {341, 100, 'l', 1},
    };
    // A linear congruential generator with a fixed seed, so the year is the same on every run;
    // next() returns the top eight bits, 0–255.
    std::uint32_t random = 2011;
    const auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return static_cast<int>(random >> 24);
    };
    std::vector<TLiteralADFRecord> records;
    std::size_t e = 0;
    // 288 five-minute slots per day, so indices count slots from day 4018; k starts at 1.
    const long firstIndex = 4018L * 288;
    for (long k = 1; k <= 365L * 288; ++k) {
        // k − 1, so that k = 1 is day 0, slot 0.
        const int day = static_cast<int>((k - 1) / 288), slot = static_cast<int>((k - 1) % 288);
        // Active at dawn and dusk, resting at midday.
        const int hour = slot / 12;
        // For example, slot 60 is hour 5, giving 90 plus up to 63 of noise.
        const int value =
            std::min(255, ((hour >= 4 && hour < 8) || (hour >= 18 && hour < 22) ? 90 : 15) + next() / 4);
        TLiteralADFRecord record{firstIndex + k, value, value / 2, 12};
        if (e < events.size() && events[e].Day == day && events[e].Slot == slot) {
            const TEvent& event = events[e++];
            if (event.Kind == 'l') {
                // k jumps by Length − 1 and the loop's ++k adds one more, so Length indices go
                // unwritten; the 600 from day 300, slot 3 cover up to day 302, slot 26 (3 + 599 =
                // 602 = 2 × 288 + 26).
                k += event.Length - 1;
                continue;
            }
            if (event.Kind == 'i') {
                record.Temperature = LiteralInvalidTemperature;
            } else {
                // A doubled stamp: an extra record with the same index and random values, written
                // before the real one.
                records.push_back({record.Index, next(), next() / 2, 12});
            }
        }
        records.push_back(record);
    }
    return LiteralADFImage(records);
}

// Every window of the rhythm chart is computed from the samples of that window, whatever came before it.
TEST(RhythmChart, WindowsAfterDuplicatedStampsAndGapsMatchTheirOwnSamples) {
    const std::vector<unsigned char> image = RoughYear();
    TByteStream stream{image};
    TActivityDataList datasets;
    // Loaded from memory, with the image size given explicitly.
    const int index = datasets.LoadStream(stream, "rough.adf", "", image.size());
    ASSERT_GE(index, 0);
    TActivityData& dataset = datasets[index];
    int complete = 0;
    {
        TStatisticalChart chart("Rhythm");
        chart.Datasets = &datasets;
        const std::string identity = std::to_string(datasets.IdentityOf(&dataset));
        chart.ApplySettings(R"({"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},)"
                            R"("Data.Dates":{"StartDate":4018,"EndDate":4383},"Data.Series":[{"Dataset":)" +
                            identity + R"(,"Analysis":"harm","Description":"harm"},{"Dataset":)" + identity +
                            R"(,"Analysis":"dfc","Description":"dfc"}]})");
        const std::vector<TDateWindow> windows = DateWindows(chart.Grouping, 4018 * 86400LL, 4384 * 86400LL);
        ASSERT_EQ(chart.Series[0]->Points.size(), windows.size());
        ASSERT_EQ(chart.Series[1]->Points.size(), windows.size());
        TActivitySampleArray samples;
        std::vector<double> slots;
        TActivityAnalyzer analyzer;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            dataset.ExtractSamples(samples, 1, WindowFrom(windows[i], 300, true),
                                   WindowTo(windows[i], 300, true), 0);
            RhythmSlots(samples, 0, 300, windows[i], slots);
            // The analyzer gets the same slots and interval the chart uses for this window.
            analyzer.Analyze(slots, 300);
            const double harmonicPart = chart.Series[0]->Points[i].Value,
                         dfc = chart.Series[1]->Points[i].Value;
            // Where the analyzer gives a NaN harmonic part, the chart must give NaN for both
            // series in that window.
            if (std::isnan(analyzer.HarmonicPart())) {
                EXPECT_TRUE(std::isnan(harmonicPart) && std::isnan(dfc)) << "window " << i + 1;
                continue;
            }
            EXPECT_DOUBLE_EQ(harmonicPart, analyzer.HarmonicPart()) << "window " << i + 1;
            EXPECT_DOUBLE_EQ(dfc, analyzer.DFC()) << "window " << i + 1;
            ++complete;
        }
    }
    // More than 200 windows must be complete, so the equality checks actually run.
    EXPECT_GT(complete, 200) << "the gaps of two samples or more leave most windows complete";
}

} // namespace
