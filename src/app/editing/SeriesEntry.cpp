/*
 * Builds the stored and shown texts of one series entry. SeriesAnalysisCode writes the "Analysis"
 * member, SeriesAnalysisText the overview column, and AutomaticDescription and SeriesDescription
 * the legend text. SeriesEntryMembers puts all members together and calls the others for the
 * description and the analysis. Typed number texts are checked with IsNumber and replaced by fixed
 * defaults when they are no numbers.
 */
#include "app/editing/SeriesEntry.h"

#include "charts/StatChartSeries.h"
#include "data/ActivityData.h"
#include "data/Tools.h"
#include "settings/SettingsFragment.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A typed number with a full stop, or the fallback when the text is none.
std::string NumberText(const std::string& text, const std::string& fallback) {
    if (!IsNumber(text, false)) {
        return fallback;
    }
    std::string written = text;
    // A decimal comma is written as a full stop: "0,1" → "0.1".
    std::replace(written.begin(), written.end(), ',', '.');
    return written;
}

double TypedNumber(const std::string& text, double fallback) {
    return IsNumber(text, false) ? StrToFloatTolerant(text) : fallback;
}

// Only these two analyses carry error bars in the shown texts.
bool MeanOrMedian(const TSeriesEntry& entry) {
    return entry.Analysis == "Mean" || entry.Analysis == "Median";
}

} // namespace

// Fields in order: code, name, InShown (hours or percent), PerShown (the "per" interval). "actt"
// and "rstt" show both, the peak and break counts and durations show only the interval, and "duid"
// shows neither.
const TBudgetAnalysis BudgetAnalyses[7] = {
    {"actt", "Activity time", true, true},           {"rstt", "Resting time", true, true},
    {"nump", "Number of peaks", false, true},        {"numb", "Number of breaks", false, true},
    {"mdrp", "Mean duration of peaks", false, true}, {"mdrb", "Mean duration of breaks", false, true},
    {"duid", "Diurnality index", false, false},
};

const TBudgetAnalysis* FindBudgetAnalysis(const std::string& code) {
    for (const TBudgetAnalysis& analysis : BudgetAnalyses) {
        // The given code is lowercased before comparing, so "ACTT" also finds "actt"; an unknown
        // code gives null.
        if (LowerCase(code) == analysis.Code) {
            return &analysis;
        }
    }
    return nullptr;
}

bool HasStatisticsOptions(const std::string& seriesType) {
    // Every type other than these two, unknown names included, has statistics options.
    return seriesType != "Cosinor" && seriesType != "Periodogram";
}

std::string SeriesChannelName(const TActivityData* dataset, int channel, bool longName) {
    // No dataset, a mode outside 0 … ActivityModeCount - 1, or a channel outside 0 … ChannelCount
    // - 1 gives an empty name.
    if (!dataset || dataset->Mode < 0 || dataset->Mode >= ActivityModeCount || channel < 0 ||
        channel >= ChannelCount) {
        return std::string();
    }
    return longName ? dataset->ChannelLongName(channel) : dataset->ChannelShortName(channel);
}

std::string SeriesAnalysisCode(const TSeriesEntry& entry) {
    if (entry.SeriesType == "Cosinor") {
        return "cosinor";
    }
    // The chart's method decides; the entry carries no analysis of its own.
    if (entry.SeriesType == "Periodogram") {
        return std::string();
    }
    if (entry.SeriesType == "Timebudget") {
        const TBudgetAnalysis* analysis = FindBudgetAnalysis(entry.BudgetCode);
        std::string code = entry.BudgetCode;
        // The code is written as given, then extended, e.g. "actt" with PerIndex 2 in hours gives
        // "actt,2,h". An unknown code is written unchanged.
        if (analysis && analysis->PerShown) {
            code += ',';
            code += std::to_string(entry.PerIndex);
        }
        if (analysis && analysis->InShown) {
            code += entry.Percent ? ",%" : ",h";
        }
        return code;
    }
    // Order of checks: Count, rest–activity analyses, DFC, period analyses, Harm. part; everything
    // else gets error bars.
    if (entry.Analysis == "Count") {
        return "count";
    }
    if (const TRestActivityAnalysis* metric = FindRestActivityAnalysis(entry.Analysis)) {
        return metric->Code;
    }
    if (entry.Analysis == "DFC") {
        return "dfc";
    }
    if (const TPeriodAnalysis* period = FindPeriodAnalysis(entry.Analysis)) {
        return period->Code;
    }
    if (entry.Analysis == "Harm. part") {
        return "harm";
    }
    // E.g. "Mean" with "Std. deviation" and Factor "2" gives "mean,sigma,2"; a Factor that is no
    // number writes "1". "None" or any unknown error bar choice writes "none".
    std::string code = LowerCase(entry.Analysis) + ",";
    if (entry.ErrorBars == "Conf. interval") {
        return code + "alpha," + NumberText(entry.Alpha, "0.05");
    }
    if (entry.ErrorBars == "Std. deviation") {
        return code + "sigma," + NumberText(entry.Factor, "1");
    }
    return code + (entry.ErrorBars == "Std. error" ? "stderr" : "none");
}

std::string SeriesAnalysisText(const TSeriesEntry& entry) {
    if (entry.SeriesType == "Cosinor" || entry.SeriesType == "Periodogram") {
        return LowerCase(entry.SeriesType);
    }
    if (entry.SeriesType == "Timebudget") {
        const TBudgetAnalysis* analysis = FindBudgetAnalysis(entry.BudgetCode);
        // An unknown code is shown as itself, with no interval or unit.
        std::string text = analysis ? analysis->Name : entry.BudgetCode;
        if (analysis && analysis->PerShown) {
            // PerText is used as typed and lowercased with the rest, e.g. "activity time, 24h,
            // hours".
            text += ", " + entry.PerText;
        }
        if (analysis && analysis->InShown) {
            text += entry.Percent ? ", percent" : ", hours";
        }
        return LowerCase(text);
    }
    std::string text = entry.Analysis;
    if (MeanOrMedian(entry)) {
        if (entry.ErrorBars == "Conf. interval") {
            // Alpha and Factor appear as typed, not through NumberText; lowercasing gives e.g.
            // "mean ± 1 stddev".
            text += " \u00b1 alpha " + entry.Alpha;
        } else if (entry.ErrorBars == "Std. deviation") {
            text += " \u00b1 " + entry.Factor + " StdDev";
        } else if (entry.ErrorBars == "Std. error") {
            text += " StdErr";
        } else {
            text += ", no error bars";
        }
    }
    return LowerCase(text);
}

std::string AutomaticDescription(const TSeriesEntry& entry) {
    if (!entry.Dataset) {
        return std::string();
    }
    const std::string& title = entry.Dataset->Title();
    // A title that holds a path keeps only its part after the last "/" or "\".
    const std::size_t slash = title.find_last_of("/\\");
    std::string text = (slash == std::string::npos ? title : title.substr(slash + 1)) + ", " +
                       SeriesChannelName(entry.Dataset, entry.Channel);
    if (entry.SeriesType == "Cosinor" || entry.SeriesType == "Periodogram") {
        return text;
    }
    if (entry.SeriesType == "Timebudget") {
        return text + ", " + SeriesAnalysisText(entry);
    }
    // Here the analysis alone is lowercased, and the abbreviations are "SD" and "SE"; "None" adds
    // nothing.
    if (MeanOrMedian(entry)) {
        text += ", " + LowerCase(entry.Analysis);
        if (entry.ErrorBars == "Conf. interval") {
            text += " \u00b1 alpha " + entry.Alpha;
        } else if (entry.ErrorBars == "Std. deviation") {
            text += " \u00b1 " + entry.Factor + " SD";
        } else if (entry.ErrorBars == "Std. error") {
            text += " SE";
        }
    } else if (entry.Analysis == "Count") {
        text += ", count";
    } else if (entry.Analysis == "DFC") {
        text += ", DFC";
    } else if (entry.Analysis == "Harm. part") {
        text += ", harm. part";
    } else if (const TRestActivityAnalysis* metric = FindRestActivityAnalysis(entry.Analysis)) {
        text += std::string(", ") + metric->Name;
    } else if (const TPeriodAnalysis* period = FindPeriodAnalysis(entry.Analysis)) {
        text += std::string(", ") + period->Label;
    }
    return text;
}

std::string SeriesDescription(const TSeriesEntry& entry) {
    return entry.CustomDescription.empty() ? AutomaticDescription(entry) : entry.CustomDescription;
}

std::string SeriesEntryMembers(const TSeriesEntry& entry, int datasetIdentity) {
    TSettingsFragment members;
    // The order of these calls is the stored order of the members. A UTC offset that is no number
    // is written as 0.
    members.Number(Keys::SeriesEntry::StartDate, entry.StartDay)
        .Number(Keys::SeriesEntry::EndDate, entry.EndDay)
        .Number(Keys::SeriesEntry::UTCDelta, TypedNumber(entry.UTCDelta, 0))
        .String(Keys::SeriesEntry::Description, SeriesDescription(entry))
        .String(Keys::SeriesEntry::Analysis, SeriesAnalysisCode(entry));
    if (entry.SeriesType == "Timebudget") {
        // Time budget members only; the minimum length is stored in seconds (5 minutes → 300).
        members.Number(Keys::SeriesEntry::PeakThreshold, entry.PeakThreshold)
            .Number(Keys::SeriesEntry::ThresholdType, entry.ThresholdType)
            .Number(Keys::SeriesEntry::MinLength, entry.MinLengthMinutes * 60)
            .OptionalNumber(Keys::SeriesEntry::Longitude, entry.Longitude)
            .OptionalNumber(Keys::SeriesEntry::Latitude, entry.Latitude);
    }
    members.Number(Keys::SeriesEntry::Dataset, datasetIdentity)
        .Number(Keys::SeriesEntry::Channel, entry.Channel)
        .Number(Keys::SeriesEntry::Color, entry.Color)
        .String(Keys::SeriesEntry::Display, entry.Bars ? "bars" : "line")
        .Number(Keys::SeriesEntry::LineWidth, TypedNumber(entry.LineWidth, 1));
    // Dot and axis members are left out for Cosinor and Periodogram.
    if (HasStatisticsOptions(entry.SeriesType)) {
        members.Number(Keys::SeriesEntry::DotShape, entry.DotShape)
            .Number(Keys::SeriesEntry::DotSize, TypedNumber(entry.DotSize, 1));
        members.Number(Keys::SeriesEntry::Axis, entry.Axis);
    }
    return members.Members();
}

bool ValidCosinorPeriod(const std::string& text) {
    if (text.size() < 2) {
        return false;
    }
    // The unit is case-insensitive, and a year counts 365 days.
    const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
    const double hours = unit == 'h' ? 1 : unit == 'd' ? 24 : unit == 'y' ? 24 * 365 : 0;
    const std::optional<double> number = ParseNumber(text.substr(0, text.size() - 1), NoBound, NoBound);
    // "1d" → 24 hours passes. "0.5h" fails, being below one hour; "30m" fails, since m is no unit
    // here; a negative number fails.
    return hours > 0 && number && std::isfinite(*number) && *number * hours >= 1;
}
