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
