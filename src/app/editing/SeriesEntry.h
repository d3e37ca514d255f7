#pragma once
// What a series editor shows, without its widgets: the choices of one data series of a series chart and
// the texts built from them (the "Data.Series" entry, the legend description and the overview's analysis
// column). Typed numbers are kept as typed; the entry writes the defaults for texts that are no numbers.

#include <string>

class TActivityData;

struct TSeriesEntry {
    // "Date", "Time", "Rhythm", "Timebudget", "Cosinor" or "Periodogram".
    std::string SeriesType = "Date";
    const TActivityData* Dataset = nullptr;
    int Channel = 0;
    // Days since 2000-01-01 of the series' own range; -1 for "the visible range".
    int StartDay = -1;
    int EndDay = -1;
    std::string UTCDelta = "0";
    // "Mean", "Median", "Count", "DFC", "Harm. part", a rest–activity analysis's name ("IS" …) or a period
    // analysis's ("Period (chi-square)").
    std::string Analysis = "Mean";
    // "Conf. interval", "Std. deviation", "Std. error", "None".
    std::string ErrorBars = "Conf. interval";
    std::string Alpha = "0.05";
    std::string Factor = "1";
    std::string CustomDescription;
    // -1: the automatic colour of the series' index.
    int Color = -1;
    bool Bars = false;
    std::string LineWidth = "2";
    int DotShape = 0;
    std::string DotSize = "0";
    // 0 left, 1 right.
    int Axis = 0;
    // Time budget series: the analysis code ("actt" …), the "per" entry (0 "24h", j + 1 interval j, -1
    // none) with its text, hours or percent, the peak rules and the place.
    std::string BudgetCode = "actt";
    int PerIndex = 0;
    std::string PerText = "24h";
    bool Percent = false;
    int PeakThreshold = 100;
    int ThresholdType = 1;
    int MinLengthMinutes = 0;
    std::string Longitude;
    std::string Latitude;

    bool operator==(const TSeriesEntry&) const = default;
};

// The time budget analyses in their order: code and name.
struct TBudgetAnalysis {
    const char* Code;
    const char* Name;
    bool InShown;
    bool PerShown;
};
extern const TBudgetAnalysis BudgetAnalyses[7];
const TBudgetAnalysis* FindBudgetAnalysis(const std::string& code);

// The channel's name for the dataset's mode: short ("X") for column captions and descriptions, long
// ("Activity X") for lists; empty without a dataset or channel.
std::string SeriesChannelName(const TActivityData* dataset, int channel, bool longName = false);
// The "Analysis" member: "mean,alpha,0.05", "count", "dfc", "cosinor" …
std::string SeriesAnalysisCode(const TSeriesEntry& entry);
// The overview's column, lower case: "mean ± alpha 0.05".
std::string SeriesAnalysisText(const TSeriesEntry& entry);
std::string AutomaticDescription(const TSeriesEntry& entry);
// The typed description, or the automatic one when none is typed.
std::string SeriesDescription(const TSeriesEntry& entry);
// The members of the entry in their stored order, without braces; datasetIdentity is "Dataset".
std::string SeriesEntryMembers(const TSeriesEntry& entry, int datasetIdentity);
// Whether statistics options (error bars, display, dots, axis) belong to the type.
bool HasStatisticsOptions(const std::string& seriesType);

// A cosinor period length: a positive number with the unit h, d or y, at least one hour ("24h", "7d").
bool ValidCosinorPeriod(const std::string& text);
