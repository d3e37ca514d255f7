/*
 * Maps a chart kind number or kind name to a new chart object. A fixed table, built once, pairs
 * each kind with a factory. CreateChart and ChartKindOfName both search it one entry at a time. A
 * kind or name missing from the table gives null or -1.
 */
#include "charts/ChartRegistry.h"

#include "charts/ChrActogram.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrPeriodogram.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "data/Tools.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct TChartKindEntry {
    int Kind;
    std::function<std::unique_ptr<TActivityChart>()> Create;
};

// The function-local static builds the table on first use, so its order and entries are the same
// for every later call.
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
        // The name shown for a kind comes from ChartKindNames, indexed by the entry's kind; both
        // sides are lowercased, so "COSINOR" and "Cosinor" match.
        if (LowerCase(ChartKindNames[entry.Kind]) == LowerCase(name)) {
            return entry.Kind;
        }
    }
    return -1;
}
