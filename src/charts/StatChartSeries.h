#pragma once
// A data series of a series chart: which dataset, channel, period and analysis it plots, how it is drawn,
// and its points, one per bin.

#include <limits>
#include <string>
#include <vector>

class TActivityData;

struct TStatChartPoint {
    double Value = std::numeric_limits<double>::quiet_NaN();
    // The bin's position on the bottom axis.
    double X = 0;
    double Lower = std::numeric_limits<double>::quiet_NaN();
    double Upper = std::numeric_limits<double>::quiet_NaN();
    // The number of values the statistic was computed from.
    int N = 0;
};

class TStatChartSeries {
public:
    virtual ~TStatChartSeries() = default;

    // Splits the analysis text into items and reads the error bars from them: "alpha" or "sigma" followed
    // by a number, else "stderr" (factor 1), else none. Item names compare without regard to case.
    virtual void ParseAnalysis(const std::string& text);
    bool HasItem(const std::string& name) const;
    // The first item in lower case ("" when there is none).
    std::string FirstItem() const;

    TActivityData* Dataset = nullptr;
    int Channel = 0;
    double UTCDelta = 0;
    // Date-time values at 00:00; the end is exclusive.
    double StartDate = 0;
    double EndDate = 0;
    std::vector<std::string> Items;
    bool HasBounds = false;
    // "alpha", "sigma", "stderr" or "none", always in lower case.
    std::string BoundType = "none";
    double BoundFactor = 0;
    // DFC or harmonic part per sliding window: the first item is "dfc" or "harm", in any case.
    bool Rhythm = false;
    // A rest–activity metric per window: the first item is one of RestActivityAnalyses' codes, in any case.
    bool RestActivity = false;
    // The significant peak period per window, "period,chi2" or "period,ls": "chi2" or "ls", else empty.
    std::string PeriodMethod;
    std::string Description;
    std::vector<TStatChartPoint> Points;
    // "line" or "bars".
    std::string Display = "line";
    // 0 the left value axis, 1 the right one.
    int Axis = 0;
    // The first window's start and the last window's end (seconds since 2000) of date grouping.
    long long FirstWindowStart = 0;
    long long LastWindowEnd = 0;
};

// The rest–activity analyses of the date and rhythm charts in the series editor's order: the analysis code,
// the name the editor, the legend and the log show, and a one-line explanation.
struct TRestActivityAnalysis {
    const char* Code;
    const char* Name;
    const char* Explanation;
};
extern const TRestActivityAnalysis RestActivityAnalyses[5];
// The analysis of a code or name, without regard to case; null for any other text.
const TRestActivityAnalysis* FindRestActivityAnalysis(const std::string& text);

// The period analyses of the date and rhythm charts in the series editor's order: the analysis text, the
// name the editor shows, the words the automatic description ends with, and a one-line explanation.
struct TPeriodAnalysis {
    const char* Code;
    const char* Name;
    const char* Label;
    const char* Explanation;
};
extern const TPeriodAnalysis PeriodAnalyses[2];
// The analysis of a code ("period,chi2") or name, without regard to case; null for any other text.
const TPeriodAnalysis* FindPeriodAnalysis(const std::string& text);

// The legend text the series editor builds for a series: the dataset file's name, the channel's short
// name and the analysis ("fox.adf, X, mean ± alpha 0.05").
std::string AutomaticSeriesDescription(const TActivityData* dataset, int channel,
                                       const std::string& analysis);
