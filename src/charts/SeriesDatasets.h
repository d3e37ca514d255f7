#pragma once
// The datasets of a chart's "Data.Series" entries in saved settings: by dataset ID in workspace files, by
// the runtime identity of the loaded dataset while the program runs (see DatasetIdentity).

#include "settings/SettingsManager.h"

#include <string>

// The settings with every entry's "Dataset" as the ID of the dataset it names.
std::string SettingsWithSeriesIDs(const TSettings& settings);
