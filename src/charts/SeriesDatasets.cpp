#include "charts/SeriesDatasets.h"

#include "charts/ChrActivity.h"
#include "data/ActivityData.h"

std::string SettingsWithSeriesIDs(const TSettings& settings) {
    TSettingsHandle copy(settings.ToText());
    for (int i = 0; i < copy.CountOf("Data.Series"); ++i) {
        const std::string key = "Data.Series." + std::to_string(i) + ".Dataset";
        if (const TActivityData* dataset = DatasetOfIdentity(copy.Get(key).AsInteger())) {
            copy.Set(key, QuoteJSON(dataset->ID()));
        }
    }
    return copy.ToText();
}

std::string SettingsWithSeriesIdentities(const std::string& json) {
    TSettingsHandle restored(json);
    for (int i = 0; i < restored.CountOf("Data.Series"); ++i) {
        const std::string key = "Data.Series." + std::to_string(i) + ".Dataset";
        const std::string name = restored.Get(key).AsString();
        int index = DatasetList.IndexOfID(name);
        if (index < 0) {
            index = DatasetList.IndexOfFile(name);
        }
        if (index < 0) {
            throw TChartSettingsError("The dataset \"" + name +
                                      "\" of a chart is not loaded; the chart cannot be shown.");
        }
        restored.Set(key, std::to_string(DatasetIdentity(&DatasetList[index])));
    }
    return restored.ToText();
}
