#pragma once
// How a series' samples are cut into the bins of a statistical chart: calendar windows on a grid anchored
// at a day (days, months or years long, optionally sliding by one unit for rhythm analysis), the regular
// slot grid a rhythm window is analysed on, and slices of the day collected over a whole period.
// Times are seconds since 2000-01-01 00:00 (local after extraction).

#include "data/ActivityData.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

enum TGroupingKind { GroupingNone = 0, GroupingDate = 1, GroupingTime = 2 };

// A grouping that cannot be used: a time step that is not a whole number of minutes from 1 to 1440, or
// an anchor too far from 2000 for the calendar.
class TGroupingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TGrouping {
    int Kind = GroupingNone;
    // Date grouping: the grid anchor in days since 2000-01-01; time grouping: seconds after midnight at
    // which bin 0 begins.
    int Start = 0;
    // Date grouping: windows are StepCount units long; Unit is 'd', 'm' (months) or 'y'.
    int StepCount = 1;
    char Unit = 'd';
    int StepSeconds = 0;
    // Windows slide by one unit instead of following each other.
    bool Overlap = false;

    // "Time", "Rhythm" or "Date".
    std::string GroupingName() const;
    // Units between the starts of consecutive windows.
    int Stride() const { return Overlap ? 1 : StepCount; }
    bool OneDayStep() const { return Kind == GroupingDate && Unit == 'd' && StepCount == 1; }
    // t moved by m units (m may be negative); months and years keep the day, clamped to the target
    // month's length.
    std::int64_t AdvanceGridTime(std::int64_t t, std::int64_t m) const;
    // The grid anchor in seconds.
    std::int64_t AnchorSeconds() const { return std::int64_t{Start} * 86400; }
};

// kind 1 (date) or 2 (time of day); anything else computes no points. A date step is a whole number and a
// unit letter: a missing number means 1, a unit other than d, m, y one month. Throws TGroupingError.
TGrouping MakeGrouping(int kind, int start, const std::string& step, bool overlap);

struct TDateWindow {
    std::int64_t Start = 0; // inclusive
    std::int64_t End = 0;   // exclusive
    double X = 0;           // the bin's position on the bottom axis
};

// The complete windows between the series' first day (seconds since 2000, at 00:00) and its exclusive end.
std::vector<TDateWindow> DateWindows(const TGrouping& grouping, std::int64_t seriesStart,
                                     std::int64_t seriesEnd);

// Date-time values of a window's extraction period: ordinary series take the samples whose interval lies
// inside the window, rhythm series the whole window (the slots are laid out by RhythmSlots).
double WindowFrom(const TDateWindow& window, int interval, bool rhythm);
double WindowTo(const TDateWindow& window, int interval, bool rhythm);

// The channel values of samples, in order.
void ChannelValues(const TActivitySampleArray& samples, int channel, std::vector<double>& values);

// The regular grid of a rhythm window: slot j at (start div I + 1) · I + j · I while before end + I − 1.
// Each slot takes the next sample not yet taken when that sample is not later than the slot; otherwise the
// slot is missing (NaN) and the sample waits.
void RhythmSlots(const TActivitySampleArray& samples, int channel, int interval, const TDateWindow& window,
                 std::vector<double>& slots);

// ceil(86400 / step) slices of the day from `start` seconds after midnight; each sample goes to the slice
// its time of day falls in, whatever the day.
std::vector<std::vector<double>> TimeOfDayBins(const TActivitySampleArray& samples, int channel, int start,
                                               int stepSeconds);

// The sums of a channel over bins of binSeconds on the local clock, bin 0 starting at midnight of the day in
// which the first sample's interval starts. A sample belongs to the bin in which its interval starts (its
// time stamp closes the interval); a bin short of any of its binSeconds / interval samples is missing (NaN).
// A time stamp recorded twice counts once, with the later record.
// The bins run to the one holding the last sample; none when binSeconds is not a whole multiple of interval.
struct TClockBins {
    std::int64_t Origin = 0; // start of bin 0
    int Seconds = 0;
    std::vector<double> Sums;
};
TClockBins ClockBins(const TActivitySampleArray& samples, int channel, int interval, int binSeconds);
