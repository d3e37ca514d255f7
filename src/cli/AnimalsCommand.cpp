// lumeroc-cli animals: what the load dialog offers for a connection, as JSON.

#include "cli/Command.h"
#include "cli/DatabaseCommands.h"
#include "db/AnimalQueries.h"
#include "settings/SettingsNode.h"

#include <iostream>
#include <memory>

namespace {

// Passes '.' as the separator so that each number printed into the JSON text uses a point.
std::string Number(double value) {
    return FormatGeneralNumber(value, '.');
}

// Loads the connection, then the animals, then each animal's modes and each mode's study dates,
// one query per step. The first database error ends the command with a refusal. The list is
// printed only at the end, so nothing reaches standard output in that case.
int RunAnimals(const std::string& name) {
    TSettings settings;
    const std::optional<TConnectionRecord> record = LoadStoredConnection(settings, name);
    if (!record) {
        return ExitRejected;
    }
    TPgConnection connection;
    try {
        connection.Connect(record->Parameters);
    } catch (const TDatabaseError&) {
        return RefuseCommand("Connection failed.");
    }
    std::vector<TAnimal> animals;
    try {
        animals = LoadAnimals(connection);
    } catch (const TDatabaseError&) {
        return RefuseCommand("Error loading animal names.");
    }
    std::string list = "[";
    for (const TAnimal& animal : animals) {
        std::vector<TActivityModeChoice> modes;
        try {
            modes = LoadActivityModes(connection, animal.ID);
        } catch (const TDatabaseError&) {
            return RefuseCommand("Error loading activity modes.");
        }
        // A size above 1 means an entry already follows the opening bracket, so a comma goes
        // before every entry but the first. The same test is used for the animal list.
        std::string modeList = "[";
        for (const TActivityModeChoice& mode : modes) {
            std::optional<TStudyDates> dates;
            try {
                dates = LoadStudyDates(connection, animal.ID, mode);
            } catch (const TDatabaseError&) {
                return RefuseCommand("Error loading study dates.");
            }
            modeList += (modeList.size() > 1 ? "," : "") + std::string("{\"Code\":") + Number(mode.Code) +
                        ",\"dt\":" + Number(mode.Interval) + ",\"Collar\":" + Number(mode.Collar) +
                        ",\"Text\":" + QuoteJSON(ModeChoiceText(mode));
            // A mode that has no study dates is printed without FirstTime and LastTime.
            if (dates) {
                modeList += ",\"FirstTime\":" + Number(dates->First) + ",\"LastTime\":" + Number(dates->Last);
            }
            modeList += "}";
        }
        // modeList has no closing bracket yet; it is added here together with the animal's brace.
        // An animal without modes prints as {"Animal":7,"AnimalName":"…","Modes":[]}.
        list += (list.size() > 1 ? "," : "") + std::string("{\"Animal\":") + Number(animal.ID) +
                ",\"AnimalName\":" + QuoteJSON(animal.NameCode) + ",\"Modes\":" + modeList + "]}";
    }
    std::cout << list << "]\n";
    return ExitSuccess;
}

const TCommandRegistration Registration("animals", [](CLI::App& app, TCommandContext& context) {
    // Shared so that the option's target outlives the setup lambda and is still alive when the
    // callback runs after parsing.
    auto name = std::make_shared<std::string>();
    auto* command = app.add_subcommand(
        "animals", "Print the animals of a stored connection as JSON: Animal, AnimalName and their Modes "
                   "(Code, dt, Collar, Text, FirstTime and LastTime as days since 1899-12-30).");
    command->add_option("--connection", *name, "the stored connection's name")->required();
    command->callback([name, &context] { context.ExitCode = RunAnimals(*name); });
});

} // namespace
