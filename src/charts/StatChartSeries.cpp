/*
 * Holds the tables of rest-activity and period analyses with their lookups, parses an analysis
 * text into the flags and bounds a chart series is drawn by, and builds a series' default legend
 * text. ParseAnalysis fills Items, which HasItem and FirstItem read, so it has to run first;
 * AutomaticSeriesDescription parses into a local series of its own.
 */
#include "charts/StatChartSeries.h"

#include "data/ActivityData.h"
#include "data/Tools.h"

#include <algorithm>

const TRestActivityAnalysis RestActivityAnalyses[5] = {
    {"is", "IS", "Interdaily stability: how closely the days repeat one hourly pattern (0 to 1)"},
    {"iv", "IV",
     "Intradaily variability: how fragmented activity is from hour to hour (0 smooth, about 2 noise)"},
    {"ra", "RA",
     "Relative amplitude: (M10 \u2212 L5) / (M10 + L5), the contrast between active and rest phase"},
    {"l5", "L5", "Mean activity of the least active 5 consecutive hours of the average day"},
    {"m10", "M10", "Mean activity of the most active 10 consecutive hours of the average day"},
};

// Matches the lowercased text against the codes only; null when none matches.
const TRestActivityAnalysis* FindRestActivityAnalysis(const std::string& text) {
    const std::string code = LowerCase(text);
    for (const TRestActivityAnalysis& analysis : RestActivityAnalyses) {
        if (code == analysis.Code) {
            return &analysis;
        }
    }
    return nullptr;
}

const TPeriodAnalysis PeriodAnalyses[2] = {
    {"period,chi2", "Period (chi-square)", "period (chi-square)",
     "The significant peak of the chi-square periodogram of each window, in hours; none where no peak is "
     "significant"},
    {"period,ls", "Period (Lomb\u2013Scargle)", "period (Lomb\u2013Scargle)",
     "The significant peak of the Lomb\u2013Scargle periodogram of each window, in hours; none where no peak "
     "is significant"},
};

// Accepts a code such as "period,ls" or a name in any case; null when neither matches.
const TPeriodAnalysis* FindPeriodAnalysis(const std::string& text) {
    const std::string lower = LowerCase(text);
    for (const TPeriodAnalysis& analysis : PeriodAnalyses) {
        if (lower == analysis.Code || lower == LowerCase(analysis.Name)) {
            return &analysis;
        }
    }
    return nullptr;
}

// Every call resets the bounds first. Of alpha and sigma, the first one listed in that order
// decides: "mean,sigma,2" gives sigma with factor 2, while an alpha not followed by a number gives
// no bounds even when sigma is listed, leaving only stderr, which uses factor 1.
void TStatChartSeries::ParseAnalysis(const std::string& text) {
    Items = SplitListText(text);
    HasBounds = false;
    BoundType = "none";
    BoundFactor = 0;
    const auto numberAfter = [this](const std::string& name, double& value) {
        // Only the first item matching the name counts, and it needs an item after it.
        for (std::size_t i = 0; i + 1 < Items.size(); ++i) {
            if (LowerCase(Items[i]) == name) {
                if (!IsNumber(Items[i + 1], false)) {
                    return false;
                }
                value = StrToFloatTolerant(Items[i + 1]);
                return true;
            }
        }
        return false;
    };
    double value = 0;
    for (const char* name : {"alpha", "sigma"}) {
        if (HasItem(name)) {
            if (numberAfter(name, value)) {
                HasBounds = true;
                BoundType = name;
                BoundFactor = value;
            }
            break;
        }
    }
    if (!HasBounds && HasItem("stderr")) {
        HasBounds = true;
        BoundType = "stderr";
        BoundFactor = 1;
    }
    const std::string first = FirstItem();
    Rhythm = first == "dfc" || first == "harm";
    RestActivity = FindRestActivityAnalysis(first) != nullptr;
    const std::string method = Items.size() > 1 ? LowerCase(Items[1]) : std::string();
    // Set only for "period" followed by "chi2" or "ls", otherwise empty.
    PeriodMethod = first == "period" && (method == "chi2" || method == "ls") ? method : std::string();
}

bool TStatChartSeries::HasItem(const std::string& name) const {
    return std::any_of(Items.begin(), Items.end(),
                       [&](const std::string& item) { return LowerCase(item) == name; });
}

std::string TStatChartSeries::FirstItem() const {
    return Items.empty() ? std::string() : LowerCase(Items.front());
}

// Empty for a null dataset. The title loses everything up to its last slash or backslash; the
// channel's short name is added only when the mode and channel are in range. "mean,sigma,2" then
// adds "mean ± <factor> SD" with the factor in six decimals.
std::string AutomaticSeriesDescription(const TActivityData* dataset, int channel,
                                       const std::string& analysis) {
    if (!dataset) {
        return std::string();
    }
    const std::string& title = dataset->Title();
    const std::size_t slash = title.find_last_of("/\\");
    std::string text = slash == std::string::npos ? title : title.substr(slash + 1);
    if (dataset->Mode >= 0 && dataset->Mode < ActivityModeCount && channel >= 0 && channel < ChannelCount) {
        text += ", " + dataset->ChannelShortName(channel);
    }
    TStatChartSeries series;
    series.ParseAnalysis(analysis);
    const std::string first = series.FirstItem();
    if (first == "mean" || first == "median") {
        text += ", " + first;
        const std::string factor = FormatFixed(series.BoundFactor, 6);
        if (series.BoundType == "alpha") {
            text += " \u00b1 alpha " + factor;
        } else if (series.BoundType == "sigma") {
            text += " \u00b1 " + factor + " SD";
        } else if (series.BoundType == "stderr") {
            text += " SE";
        }
    } else if (first == "count") {
        text += ", count";
    } else if (first == "dfc") {
        text += ", DFC";
    } else if (first == "harm") {
        text += ", harm. part";
    } else if (const TRestActivityAnalysis* metric = FindRestActivityAnalysis(first)) {
        text += std::string(", ") + metric->Name;
    } else if (const TPeriodAnalysis* period = FindPeriodAnalysis(first + "," + series.PeriodMethod)) {
        text += std::string(", ") + period->Label;
    }
    return text;
}
