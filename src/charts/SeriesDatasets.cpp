/*
 * Copies the chart settings through their text form and rewrites each "Data.Series" entry's
 * Dataset from the integer identity of a dataset in `datasets` to that dataset's ID as a JSON
 * string; entries that match no dataset, or all of them when `datasets` is null, stay as they
 * were.
 */
#include "charts/SeriesDatasets.h"

#include "data/ActivityData.h"

std::string SettingsWithSeriesIDs(const TSettings& settings, const TActivityDataList* datasets) {
    TSettingsHandle copy(settings.ToText());
    for (int i = 0; i < copy.CountOf(Keys::Data::Series); ++i) {
        const std::string key = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset);
        if (const TActivityData* dataset =
                datasets ? datasets->DatasetOfIdentity(copy.Get(key).AsInteger()) : nullptr) {
            copy.Set(key, QuoteJSON(dataset->ID()));
        }
    }
    return copy.ToText();
}
