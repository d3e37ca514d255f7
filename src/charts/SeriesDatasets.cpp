#include "charts/SeriesDatasets.h"

#include "data/ActivityData.h"

std::string SettingsWithSeriesIDs(const TSettings& settings, const TActivityDataList* datasets) {
    TSettingsHandle copy(settings.ToText());
    for (int i = 0; i < copy.CountOf("Data.Series"); ++i) {
        const std::string key = "Data.Series." + std::to_string(i) + ".Dataset";
        if (const TActivityData* dataset =
                datasets ? datasets->DatasetOfIdentity(copy.Get(key).AsInteger()) : nullptr) {
            copy.Set(key, QuoteJSON(dataset->ID()));
        }
    }
    return copy.ToText();
}
