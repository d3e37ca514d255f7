#pragma once
// The datasets of a chart's "Data.Series" entries in saved settings: by dataset ID in workspace files, by
// the identity of the loaded dataset in the chart's workspace while the program runs.

#include "settings/SettingsManager.h"

#include <string>

class TActivityDataList;

// The settings with every entry's "Dataset" as the ID of the dataset of `datasets` it names.
std::string SettingsWithSeriesIDs(const TSettings& settings, const TActivityDataList* datasets);
