/*
 * Reads animals, their activity modes and the time range of their data through views on a database
 * connection, and builds the settings text of a download request from the choices made. The calls
 * follow the order of a selection: LoadAnimals gives the IDs for LoadActivityModes, whose choices
 * feed LoadStudyDates, ModeChoiceText and DownloadRequestText. Cells that must be numbers or
 * timestamps go through IntegerText and DateTimeOf, which turn a failure into TDatabaseError.
 */
#include "db/AnimalQueries.h"

#include "data/ActivityData.h"
#include "db/CacheFile.h"
#include "db/Crypto.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsNode.h"

#include <algorithm>

namespace {

int IntegerText(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        // Both exceptions std::stoi throws, for text with no number and for a number beyond int,
        // become a database error naming the text.
        throw TDatabaseError("not an integer: " + text);
    }
}

double DateTimeOf(const std::string& timestamp) {
    try {
        // Seconds from TimestampSeconds become days with their fraction, added to the fixed day
        // count 36526; a cache-file error becomes a database error with the same message.
        return 36526.0 + TimestampSeconds(timestamp) / 86400.0;
    } catch (const TCacheFileError& error) {
        throw TDatabaseError(error.what());
    }
}

} // namespace

std::vector<TAnimal> LoadAnimals(TPgConnection& connection) {
    const TPgResult rows =
        connection.Query("SELECT name || ' (' || animal_code || ')' as name_code, id_animal "
                         "FROM user_view_animals ORDER BY name_code");
    std::vector<TAnimal> animals;
    for (int row = 0; row < rows.RowCount(); ++row) {
        // Column 1 is id_animal and column 0 is the combined name and code; rows come sorted by
        // that text.
        animals.push_back({IntegerText(rows.Text(row, 1)), rows.Text(row, 0)});
    }
    return animals;
}

std::vector<TActivityModeChoice> LoadActivityModes(TPgConnection& connection, int animal) {
    const TPgResult rows = connection.Query(
        "SELECT DISTINCT activity_mode_dt, activity_mode_code, id_collar FROM user_view_activity_animals "
        "WHERE id_animal = " +
        std::to_string(animal) + " ORDER BY id_collar");
    std::vector<TActivityModeChoice> modes;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const TActivityModeChoice mode{IntegerText(rows.Text(row, 1)), IntegerText(rows.Text(row, 0)),
                                       IntegerText(rows.Text(row, 2))};
        // ModeChoiceText indexes ActivityModeNames with the code without checking it, so codes
        // outside 0 to 10 are refused here.
        if (mode.Code < 0 || mode.Code > 10) {
            throw TDatabaseError("activity mode code out of range");
        }
        // Rows come in id_collar order, so among modes with the same code and interval the collar
        // of the first such row is kept.
        const bool known = std::any_of(modes.begin(), modes.end(), [&](const TActivityModeChoice& other) {
            return other.Code == mode.Code && other.Interval == mode.Interval;
        });
        if (!known) {
            modes.push_back(mode);
        }
    }
    return modes;
}

std::optional<TStudyDates> LoadStudyDates(TPgConnection& connection, int animal,
                                          const TActivityModeChoice& mode) {
    const TPgResult rows =
        connection.Query("SELECT min(acquisition_time), max(acquisition_time) FROM "
                         "user_view_activity_animals WHERE id_animal = " +
                         std::to_string(animal) + " AND activity_mode_code = " + std::to_string(mode.Code) +
                         " AND activity_mode_dt = " + std::to_string(mode.Interval));
    // min and max over no matching rows give one row of NULLs, so missing data is caught by the
    // NULL test as well as by an empty result.
    if (rows.RowCount() == 0 || rows.IsNull(0, 0) || rows.IsNull(0, 1)) {
        return std::nullopt;
    }
    return TStudyDates{DateTimeOf(rows.Text(0, 0)), DateTimeOf(rows.Text(0, 1))};
}

std::string ModeChoiceText(const TActivityModeChoice& mode) {
    // For example, code 1 with interval 300 gives the name at index 1 followed by ", 300s".
    return std::string(ActivityModeNames[static_cast<std::size_t>(mode.Code)]) + ", " +
           std::to_string(mode.Interval) + "s";
}

std::string DownloadRequestText(const std::string& connectionName, const TConnectionParameters& parameters,
                                const TAnimal& animal, const TActivityModeChoice& mode, int startDate,
                                int endDate) {
    TSettingsFragment record;
    // The connection name is written only when there is one.
    if (!connectionName.empty()) {
        record.String(Keys::CacheRecord::Connection, connectionName);
    }
    // Each setter returns the fragment, so the fields are chained and Object() gives the finished
    // text. The password is stored only after EncryptPassword with PassPhrase, and the end is
    // stored as endDate + 1.
    return record.String(Keys::CacheRecord::Host, parameters.Host)
        .Number(Keys::CacheRecord::Port, parameters.Port)
        .String(Keys::CacheRecord::Database, parameters.Database)
        .String(Keys::CacheRecord::Username, parameters.Username)
        .String(Keys::CacheRecord::Password, EncryptPassword(parameters.Password, PassPhrase))
        .Number(Keys::CacheRecord::Animal, animal.ID)
        .String(Keys::CacheRecord::AnimalName, animal.NameCode)
        .Number(Keys::CacheRecord::Code, mode.Code)
        .Number(Keys::CacheRecord::dt, mode.Interval)
        .Number(Keys::CacheRecord::Collar, mode.Collar)
        .Number(Keys::CacheRecord::StartDate, startDate)
        .Number(Keys::CacheRecord::EndDate, endDate + 1)
        .Object();
}
