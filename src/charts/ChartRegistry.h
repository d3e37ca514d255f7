#pragma once
// Charts made by kind number or kind name: workspace files, templates and lumeroc-cli create charts
// without knowing the chart classes. Each chart kind adds one entry to the table in ChartRegistry.cpp.

#include "charts/ChrActivity.h"

#include <memory>
#include <string>

// Null for a kind that no chart class implements.
std::unique_ptr<TActivityChart> CreateChart(int kind);
// The kind whose name matches (without regard to case), or -1.
int ChartKindOfName(const std::string& name);
