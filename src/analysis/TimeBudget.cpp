/*
 * Works out a series' time budget day by day, for intervals bounded by clock times or sun
 * positions. SetIntervals and SetThreshold fix the settings. ComputeBudget lays out every interval
 * boundary of the analysed days, extracts the samples, turns a relative threshold into a value and
 * passes the samples in time order to ProcessSample. ProcessSample maps each sample to an interval
 * occurrence through FindCell, brackets each day with StartDay and FinishDay, and ends peak and
 * break runs through CloseRun. The working state (current day, open runs, day and night sums)
 * lives in the analyzer between these calls.
 */
#include "analysis/TimeBudget.h"

#include "analysis/SunTimes.h"
#include "analysis/TestSample.h"
#include "data/ActivityData.h"
#include "data/Tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The date-time value that second 0 of the analyzer's clock stands for; DateTimeOf and
// IntervalStart convert around it.
constexpr double DateOf2000 = 36526;
constexpr double SecondsPerDay = 86400;

// Only a text starting with R, S, D or N is tried. It counts as a sun position code when a trial
// evaluation at latitude and longitude 0 on that date throws no TSunCodeError.
bool IsSunPositionCode(const std::string& text) {
    if (text.empty() || std::strchr("RSDN", text[0]) == nullptr) {
        return false;
    }
    try {
        SunPositionTime(text, 0, 0, 0, DateOf2000);
        return true;
    } catch (const TSunCodeError&) {
        return false;
    }
}

double DateTimeOf(std::int64_t seconds) {
    return DateOf2000 + static_cast<double>(seconds) / SecondsPerDay;
}

} // namespace

std::string TTimeBudgetAnalyzer::SetIntervals(const std::string& text) {
    // Cleared before parsing, so a text with an invalid item leaves no intervals rather than the
    // previous ones.
    Positions.clear();
    std::vector<TPosition> positions;
    for (const std::string& item : SplitListText(text)) {
        TPosition position;
        // Decided per position: a number is a clock time, anything else must be a sun position code.
        if (IsNumber(item, false)) {
            position.Seconds = std::llround(StrToFloatTolerant(item));
        } else if (IsSunPositionCode(item)) {
            position.IsSunCode = true;
            position.Code = item;
        } else {
            return "\"" + item + "\" is neither a time of day in seconds nor a sun position code.";
        }
        positions.push_back(position);
    }
    Positions = std::move(positions);
    return "";
}

void TTimeBudgetAnalyzer::SetThreshold(int type, int p) {
    ThresholdType = type;
    PeakThreshold = p;
}

std::int64_t TTimeBudgetAnalyzer::IntervalStart(int day, int interval) const {
    // dayStart is midnight of the analysed date in seconds from the clock's origin; a clock
    // position is simply added to it.
    const double date = std::floor(StartDate) + day;
    const std::int64_t dayStart = std::llround((date - DateOf2000) * SecondsPerDay);
    const TPosition& position = Positions.at(static_cast<std::size_t>(interval));
    if (!position.IsSunCode) {
        return dayStart + position.Seconds;
    }
    // Evaluated in local mean solar time, where the sun's events of a date lie within that date, then
    // taken back to universal time.
    const double solarOffsetHours = Longitude / 15;
    const double local = SunPositionTimeResolved(position.Code, solarOffsetHours, Latitude, Longitude, date);
    // The result is taken as a fraction of a day. Example: at longitude 30 the offset is 2 hours,
    // and a local 0.25 (06:00) becomes 0.25 − 2/24 ≈ 0.1667 day, that is 14400 s after dayStart.
    return dayStart + std::llround((local - solarOffsetHours / 24) * SecondsPerDay);
}

double TTimeBudgetAnalyzer::Result(TBudgetQuantity quantity, int interval, int day) const {
    // Rows run from 0 (whole day) to IntervalCount(), so interval may equal the count.
    if (interval < 0 || interval > IntervalCount() || day < 0 || day >= Days) {
        return NaN;
    }
    return Results[static_cast<int>(quantity)][interval][day];
}

double TTimeBudgetAnalyzer::Diurnality(int day) const {
    return day >= 0 && day < Days ? DiurnalityIndex[day] : NaN;
}

void TTimeBudgetAnalyzer::ComputeBudget() {
    // Every result is cleared first, so each early return below leaves DayCount 0 and every Result
    // NaN.
    Days = 0;
    CurrentDay = -1;
    Peak = Break = TRun{};
    Boundaries.clear();
    for (TCells& cells : Results) {
        cells.clear();
    }
    Observed.clear();
    DiurnalityIndex.clear();
    const int intervals = IntervalCount();
    // Sample times end in 2068 (32-bit seconds from 2000): longer spans have nothing to analyse.
    const double span = std::floor(EndDate) - std::floor(StartDate);
    // The negated range test also rejects a NaN span.
    if (intervals == 0 || Dataset == nullptr || Dataset->Interval <= 0 || !(span >= 1 && span <= 36525)) {
        return;
    }
    const int days = static_cast<int>(span);
    Interval = Dataset->Interval;

    // Every boundary once, in order; a boundary that would fall before the previous one (positions out of
    // order, or sun events of neighbouring days that meet at the poles) closes an empty interval instead.
    Boundaries.reserve(static_cast<std::size_t>(days) * intervals + 1);
    for (int day = 0; day < days; ++day) {
        for (int interval = 0; interval < intervals; ++interval) {
            const std::int64_t start = IntervalStart(day, interval);
            Boundaries.push_back(Boundaries.empty() ? start : std::max(start, Boundaries.back()));
        }
    }
    // The closing boundary is the next day's first interval start, so the last interval of each
    // day ends where the following day's first one begins.
    Boundaries.push_back(std::max(IntervalStart(days, 0), Boundaries.back()));

    Days = days;
    const std::vector<double> unset(static_cast<std::size_t>(days), NaN);
    for (TCells& cells : Results) {
        cells.assign(static_cast<std::size_t>(intervals) + 1, unset);
    }
    // Copies the all-NaN shape of a result table; Observed sums the seconds of sample time seen in
    // each cell.
    Observed = Results[0];
    DiurnalityIndex = unset;

    TActivitySampleArray samples;
    // The requested window lies half a sample interval inside the outer boundaries.
    Dataset->ExtractSamples(samples, 1, DateTimeOf(Boundaries.front() + Interval / 2),
                            DateTimeOf(Boundaries.back() - (Interval / 2 + 1)), 0);
    std::vector<double> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(),
                   [this](const TActivitySample& sample) { return sample.Value(Channel); });

    ThresholdValue = PeakThreshold;
    if (ThresholdType == 1 || ThresholdType == 2) {
        TTestSample sample;
        sample.SetData(values);
        // Example: p = 50 with a mean of 37 gives 18.5, which becomes 18. With no values the
        // reference is NaN and the threshold 0.
        const double reference = ThresholdType == 1 ? sample.Mean() : sample.Median();
        // Rounded half to even.
        ThresholdValue =
            std::isnan(reference) ? 0 : CheckedInteger(std::nearbyint(PeakThreshold * reference / 100));
    }

    for (std::size_t s = 0; s < samples.size(); ++s) {
        // A gap longer than one sample interval ends an open peak before the next sample is
        // processed, so a peak does not span the gap.
        if (s > 0 && std::int64_t{samples[s].Time} - samples[s - 1].Time > Interval && Peak.Samples > 0) {
            CloseRun(Peak, TBudgetQuantity::PeakCount, TBudgetQuantity::PeakDuration);
        }
        ProcessSample(samples[s].Time, values[s]);
    }
    // The last day with samples is finished here, because no later day change does it.
    if (CurrentDay >= 0) {
        FinishDay(CurrentDay);
    }
    // Runs still open at the end are not counted; totals become means.
    for (const auto& [count, duration] :
         {std::pair{TBudgetQuantity::PeakCount, TBudgetQuantity::PeakDuration},
          std::pair{TBudgetQuantity::BreakCount, TBudgetQuantity::BreakDuration}}) {
        TCells& counts = Cells(count);
        TCells& minutes = Cells(duration);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            for (std::size_t k = 0; k < counts[i].size(); ++k) {
                // Example: 3 peaks totalling 45 minutes give a mean of 15. A count of 0 leaves 0,
                // and a NaN count leaves NaN, since NaN > 0 is false.
                minutes[i][k] = counts[i][k] > 0 ? minutes[i][k] / counts[i][k] : counts[i][k];
            }
        }
    }
}

int TTimeBudgetAnalyzer::FindCell(std::int64_t start, std::int64_t length) const {
    const std::int64_t end = start + length;
    const int occurrences = static_cast<int>(Boundaries.size()) - 1;
    // upper_bound finds the first boundary after start, so minus one is the occurrence holding
    // start; a start before the first boundary is clamped to occurrence 0.
    int occurrence =
        static_cast<int>(std::upper_bound(Boundaries.begin(), Boundaries.end(), start) - Boundaries.begin()) -
        1;
    occurrence = std::max(occurrence, 0);
    int best = -1;
    std::int64_t bestOverlap = 0;
    // Scans until an occurrence begins at or after end; empty occurrences give no positive
    // overlap. Example: boundaries 0, 3600, 7200 and [3000, 4200) overlap both by 600 s, and the
    // strict comparison keeps occurrence 0.
    for (; occurrence < occurrences && Boundaries[occurrence] < end; ++occurrence) {
        const std::int64_t overlap =
            std::min(end, Boundaries[occurrence + 1]) - std::max(start, Boundaries[occurrence]);
        if (overlap > bestOverlap) {
            best = occurrence;
            bestOverlap = overlap;
        }
    }
    return best;
}

void TTimeBudgetAnalyzer::AddToCells(TCells& cells, int occurrence, double amount) {
    const int intervals = IntervalCount();
    // Occurrences are numbered day-major, as Boundaries was filled, so division gives the day and
    // the remainder the interval; row 0 takes the whole day.
    const int day = occurrence / intervals;
    cells[0][day] += amount;
    cells[occurrence % intervals + 1][day] += amount;
}

void TTimeBudgetAnalyzer::ProcessSample(std::int64_t time, double value) {
    // A sample covers the sample interval ending at its time, so its cell is looked up from time −
    // Interval.
    const int occurrence = FindCell(time - Interval, Interval);
    if (occurrence < 0) {
        return; // outside the analysed intervals
    }
    const int day = occurrence / IntervalCount();
    const int interval = occurrence % IntervalCount();
    // A day is started only when a sample falls into it, so a day without samples keeps NaN in
    // every cell.
    if (day != CurrentDay) {
        if (CurrentDay >= 0) {
            FinishDay(CurrentDay);
        }
        StartDay(day);
    }
    const double length = static_cast<double>(Interval);
    AddToCells(Observed, occurrence, length);
    // DayIndex and NightIndex are position indices, compared before the +1 row shift.
    if (interval == DayIndex) {
        DaySum += value;
        DayTime += length;
    } else if (interval == NightIndex) {
        NightSum += value;
        NightTime += length;
    }
    // A value reaching the threshold extends the peak and ends any break, and otherwise the
    // reverse. A run starts where its first sample starts.
    if (value >= ThresholdValue) {
        if (Peak.Samples++ == 0) {
            Peak.Start = time - Interval;
        }
        AddToCells(Cells(TBudgetQuantity::ActivityHours), occurrence, length);
        if (Break.Samples > 0) {
            CloseRun(Break, TBudgetQuantity::BreakCount, TBudgetQuantity::BreakDuration);
        }
    } else {
        if (Peak.Samples > 0) {
            CloseRun(Peak, TBudgetQuantity::PeakCount, TBudgetQuantity::PeakDuration);
        }
        if (Break.Samples++ == 0) {
            Break.Start = time - Interval;
        }
        AddToCells(Cells(TBudgetQuantity::RestHours), occurrence, length);
    }
}

void TTimeBudgetAnalyzer::StartDay(int day) {
    CurrentDay = day;
    // Zeroes this day's column in every table, replacing the NaN set by ComputeBudget.
    for (TCells& cells : Results) {
        for (auto& row : cells) {
            row[day] = 0;
        }
    }
    for (auto& row : Observed) {
        row[day] = 0;
    }
    DaySum = NightSum = DayTime = NightTime = 0;
}

void TTimeBudgetAnalyzer::FinishDay(int day) {
    TCells& activity = Cells(TBudgetQuantity::ActivityHours);
    TCells& rest = Cells(TBudgetQuantity::RestHours);
    for (std::size_t i = 0; i < Observed.size(); ++i) {
        // Seconds were summed, so 0.1 separates some samples from none. 864 s is one per cent of
        // 86400, so 43200 s of activity give 50; dividing by 3600 then gives hours.
        if (Observed[i][day] > 0.1) {
            Cells(TBudgetQuantity::ActivityPercent)[i][day] = activity[i][day] / 864;
            activity[i][day] /= 3600;
            Cells(TBudgetQuantity::RestPercent)[i][day] = rest[i][day] / 864;
            rest[i][day] /= 3600;
        } else {
            // An interval without samples on this day has no budget.
            for (TCells& cells : Results) {
                cells[i][day] = NaN;
            }
        }
    }
    if (!IsInterval(DayIndex) || !IsInterval(NightIndex)) {
        return;
    }
    // Mean value per second of observed time; without time the sum is used, which is then 0.
    // Example: means 3 and 1 give (3 − 1) / (3 + 1) = 0.5.
    const double dayMean = DayTime > 0.1 ? DaySum / DayTime : DaySum;
    const double nightMean = NightTime > 0.1 ? NightSum / NightTime : NightSum;
    DiurnalityIndex[day] = dayMean + nightMean == 0 ? NaN : (dayMean - nightMean) / (dayMean + nightMean);
}

void TTimeBudgetAnalyzer::CloseRun(TRun& run, TBudgetQuantity count, TBudgetQuantity duration) {
    // The run is reset before the length test, so a dropped run does not carry over. Runs shorter
    // than MinLength seconds are dropped; the others count once in the occurrence they overlap
    // most, with their length in minutes.
    const std::int64_t length = run.Samples * Interval;
    const std::int64_t start = run.Start;
    run = TRun{};
    if (length < MinLength) {
        return;
    }
    const int occurrence = FindCell(start, length);
    if (occurrence >= 0) {
        AddToCells(Cells(count), occurrence, 1);
        AddToCells(Cells(duration), occurrence, static_cast<double>(length) / 60);
    }
}
