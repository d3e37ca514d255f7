#pragma once
// The time budget of a data series: day by day, for the whole day and for intervals of the day bounded by
// clock times or sun positions, the time of activity and of rest, the number and mean duration of activity
// peaks and of rest breaks, and the diurnality index comparing a "day" with a "night" interval. A sample is
// active when its value reaches the threshold; runs shorter than the minimum length are not counted.
// Times are universal; a sun position is evaluated for the solar day of the local date, so that sunrise,
// sunset and the next sunrise follow each other at every longitude.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TActivityData;

enum class TBudgetQuantity {
    ActivityHours,
    ActivityPercent, // of 24 hours
    RestHours,
    RestPercent,
    PeakCount,
    PeakDuration, // mean, minutes
    BreakCount,
    BreakDuration,
};
inline constexpr int BudgetQuantityCount = 8;

class TTimeBudgetAnalyzer {
public:
    // The positions, separated by commas or blanks: each a time of day in seconds after midnight, or a sun
    // position code ("R", "S+6d", "D-30m" …). Returns "" when every position is one or the other; otherwise
    // the message naming the first that is neither, and the analyzer keeps no intervals.
    std::string SetIntervals(const std::string& text);
    // Type 0: the threshold is p; type 1 (2): p per cent of the mean (median) of the analysed values.
    void SetThreshold(int type, int p);
    // Fills the results; without intervals, dataset or days there are none.
    void ComputeBudget();

    // Start of interval j of day k in seconds since 2000-01-01 00:00 universal time.
    std::int64_t IntervalStart(int day, int interval) const;

    int IntervalCount() const { return static_cast<int>(Positions.size()); }
    // Days of the last computation; 0 when it had none.
    int DayCount() const { return Days; }
    // The threshold of the last computation.
    int Threshold() const { return ThresholdValue; }
    // Interval 0 is the whole day, interval j + 1 the j-th interval; NaN outside the results and for a day
    // (or interval) without samples.
    double Result(TBudgetQuantity quantity, int interval, int day) const;
    double Diurnality(int day) const;

    // Set by the chart before each computation.
    const TActivityData* Dataset = nullptr;
    int Channel = 0;
    double StartDate = 0; // date-times at 00:00; the end is exclusive
    double EndDate = 0;
    double Longitude = 0;
    double Latitude = 0;
    int MinLength = 0; // seconds
    int DayIndex = 0;  // intervals compared by the diurnality index; -1 for none
    int NightIndex = 1;

private:
    struct TPosition {
        bool IsSunCode = false;
        std::string Code;
        std::int64_t Seconds = 0;
    };
    struct TRun {
        int Samples = 0;
        std::int64_t Start = 0;
    };
    // The interval occurrence (day × intervals + interval) overlapping [start, start + length) the most,
    // the earlier on equal overlaps; -1 when none of the analysed days does.
    int FindCell(std::int64_t start, std::int64_t length) const;
    void ProcessSample(std::int64_t time, double value);
    void StartDay(int day);
    void FinishDay(int day);
    // [interval][day]
    using TCells = std::vector<std::vector<double>>;
    TCells& Cells(TBudgetQuantity quantity) { return Results[static_cast<int>(quantity)]; }
    void CloseRun(TRun& run, TBudgetQuantity count, TBudgetQuantity duration);
    void AddToCells(TCells& cells, int occurrence, double amount);
    bool IsInterval(int index) const { return index >= 0 && index < IntervalCount(); }

    std::vector<TPosition> Positions;
    int ThresholdType = 0;
    int PeakThreshold = 100;

    int Days = 0;
    int ThresholdValue = 0;
    std::int64_t Interval = 0;
    // Boundaries of every interval occurrence of the analysed days and the start of the day after them,
    // never decreasing.
    std::vector<std::int64_t> Boundaries;
    // By quantity; hours of activity and rest are seconds, mean durations total minutes, while a day is
    // processed.
    std::array<TCells, BudgetQuantityCount> Results;
    TCells Observed;
    std::vector<double> DiurnalityIndex;
    // Working state.
    TRun Peak, Break;
    int CurrentDay = -1;
    double DaySum = 0, NightSum = 0, DayTime = 0, NightTime = 0;
};
