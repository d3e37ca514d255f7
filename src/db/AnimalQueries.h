#pragma once
// The questions the load dialog and lumeroc-cli ask the database before a download: the animals, the
// activity modes recorded for one, and the first and last time of one mode. Numbers enter the statements
// only as integers.

#include "db/PgConnection.h"

#include <optional>
#include <string>
#include <vector>

struct TAnimal {
    int ID = 0;           // id_animal
    std::string NameCode; // "name (animal code)"
};

struct TActivityModeChoice {
    int Code = 0;
    int Interval = 0; // "dt", seconds
    int Collar = 0;
};

struct TStudyDates {
    double First = 0; // date-time values
    double Last = 0;
};

// Each throws TDatabaseError when the statement fails (and the modes also for a code outside 0..10).
std::vector<TAnimal> LoadAnimals(TPgConnection& connection);
// One choice per code and interval, from the lowest collar that recorded it.
std::vector<TActivityModeChoice> LoadActivityModes(TPgConnection& connection, int animal);
std::optional<TStudyDates> LoadStudyDates(TPgConnection& connection, int animal,
                                          const TActivityModeChoice& mode);

// "Activity measurement, 300s".
std::string ModeChoiceText(const TActivityModeChoice& mode);

// A new data-cache record: the connection's name (may be empty), its parameters with the password
// encrypted, the animal, the mode and the days from `startDate` to `endDate`, both included.
std::string DownloadRequestText(const std::string& connectionName, const TConnectionParameters& parameters,
                                const TAnimal& animal, const TActivityModeChoice& mode, int startDate,
                                int endDate);
