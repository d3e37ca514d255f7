#pragma once
// The throw-away PostgreSQL cluster ctest starts for these tests (postgres-cluster.sh), its roles and the
// PG* environments the program must not be swayed by.

#include "db/AnimalQueries.h"
#include "db/PgConnection.h"
#include "support/LiteralADF.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The reader's password holds what would be settings in a connection string.
inline const std::string ReaderPassword = "x host=elsewhere 'q'";

// The cluster's port from the pointer file ctest names; 0 (and a test failure) without one.
inline int PostgresPort() {
    const char* pointer = std::getenv("LUMEROC_POSTGRES_POINTER");
    std::string folder;
    int port = 0;
    if (pointer) {
        std::ifstream(pointer) >> folder >> port;
    }
    EXPECT_GT(port, 0) << "no PostgreSQL test cluster: run the database tests through ctest";
    return port;
}

inline TConnectionParameters ReaderParameters() {
    return {"127.0.0.1", PostgresPort(), "collars", "collar_reader", ReaderPassword};
}

// Two days of animal 1 in mode 1, with a day of the month up to 12 and one above.
inline constexpr int May3 = 40666; // 2011-05-03 as a day number
inline constexpr int May20 = 40683;

inline const TAnimal Fox{1, "Fox \"Reineke\" (F01)"};

// The rows of one day of animal 1 as the server's table holds them (see collar-database.sql).
inline std::vector<unsigned char> ExpectedFoxDay(int dayNumber) {
    std::vector<TLiteralADFRecord> records;
    const long long dayStart = (dayNumber - 36526LL) * 86400;
    for (int n = 1; n <= 288; ++n) {
        records.push_back({static_cast<long>((dayStart + n * 300LL) / 300), (n * 7) % 300, n % 256, 0});
    }
    return LiteralADFImage(records,
                           {.Collar = 11, .ModeCode = 1, .ModeParameter = 1, .TemperatureFlag = false});
}

// PG* variables that would change the host, port, user, password, date order, time zone, options or
// SSL use of a session that took them.
inline const std::map<std::string, std::string> MisleadingEnvironment = {
    {"PGHOST", "/nonexistent"},
    {"PGHOSTADDR", "10.255.255.1"},
    {"PGPORT", "1"},
    {"PGUSER", "postgres"},
    {"PGPASSWORD", "wrong"},
    {"PGDATABASE", "postgres"},
    {"PGDATESTYLE", "ISO, MDY"},
    {"PGTZ", "America/New_York"},
    {"PGOPTIONS", "-c DateStyle=SQL,MDY"},
    {"PGSSLMODE", "require"},
    {"PGPASSFILE", "/nonexistent/pgpass"},
    {"PGCONNECT_TIMEOUT", "1"},
    {"PGCLIENTENCODING", "LATIN1"},
};

// Every PG* variable removed, then the given ones set; restored when the object goes.
class TPgEnvironment {
public:
    explicit TPgEnvironment(const std::map<std::string, std::string>& variables) {
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            if (text.rfind("PG", 0) == 0 && equals != std::string::npos) {
                Saved[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        for (const auto& [name, value] : Saved) {
            unsetenv(name.c_str());
        }
        for (const auto& [name, value] : variables) {
            setenv(name.c_str(), value.c_str(), 1);
            Set.push_back(name);
        }
    }
    ~TPgEnvironment() {
        for (const std::string& name : Set) {
            unsetenv(name.c_str());
        }
        for (const auto& [name, value] : Saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    TPgEnvironment(const TPgEnvironment&) = delete;
    TPgEnvironment& operator=(const TPgEnvironment&) = delete;

private:
    std::map<std::string, std::string> Saved;
    std::vector<std::string> Set;
};
