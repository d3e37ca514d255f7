#include "charts/ChartRegistry.h"

#include "charts/ChrActogram.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrPeriodogram.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace {

struct TChartKindEntry {
    int Kind;
    std::function<std::unique_ptr<TActivityChart>()> Create;
};

const std::vector<TChartKindEntry>& Registry() {
    static const std::vector<TChartKindEntry> entries{
        {ChartActogram, [] { return std::make_unique<TActogram>(); }},
        {ChartStatistical, [] { return std::make_unique<TStatisticalChart>(); }},
        {ChartCosinor, [] { return std::make_unique<TCosinorChart>(); }},
        {ChartTimebudget, [] { return std::make_unique<TTimeBudgetChart>(); }},
        {ChartPeriodogram, [] { return std::make_unique<TPeriodogramChart>(); }},
    };
    return entries;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::unique_ptr<TActivityChart> CreateChart(int kind) {
    for (const TChartKindEntry& entry : Registry()) {
        if (entry.Kind == kind) {
            return entry.Create();
        }
    }
    return nullptr;
}

int ChartKindOfName(const std::string& name) {
    for (const TChartKindEntry& entry : Registry()) {
        if (Lower(ChartKindNames[entry.Kind]) == Lower(name)) {
            return entry.Kind;
        }
    }
    return -1;
}
