// lumeroc-cli download: one download through the loader thread into the data cache, recorded in
// "DataCache" as the program records it.

#include "app/ApplicationSettings.h"
#include "cli/Command.h"
#include "cli/DatabaseCommands.h"
#include "cli/DateArgument.h"
#include "data/Tools.h"
#include "db/AnimalQueries.h"
#include "db/DataCache.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace {

// CLI11 fills these fields. From and To stay text that the validator has already accepted, and
// RunDownload parses them.
struct TDownloadArguments {
    std::string Connection;
    int Animal = 0;
    int Code = 0;
    int Interval = 0;
    std::string From;
    std::string To;
};

// The animal's name and the mode's collar, as the load dialog finds them.
std::optional<std::pair<TAnimal, TActivityModeChoice>> FindChoice(const TConnectionParameters& parameters,
                                                                  const TDownloadArguments& arguments) {
    TPgConnection connection;
    try {
        connection.Connect(parameters);
    } catch (const TDatabaseError&) {
        // Each failure is reported through RefuseCommand and becomes nullopt, which RunDownload
        // turns into ExitRejected.
        RefuseCommand("Connection failed.");
        return std::nullopt;
    }
    std::vector<TAnimal> animals;
    std::vector<TActivityModeChoice> modes;
    try {
        animals = LoadAnimals(connection);
    } catch (const TDatabaseError&) {
        RefuseCommand("Error loading animal names.");
        return std::nullopt;
    }
    const auto animal = std::find_if(animals.begin(), animals.end(),
                                     [&](const TAnimal& entry) { return entry.ID == arguments.Animal; });
    if (animal == animals.end()) {
        RefuseCommand("No animal " + std::to_string(arguments.Animal) + " in the database.");
        return std::nullopt;
    }
    try {
        modes = LoadActivityModes(connection, arguments.Animal);
    } catch (const TDatabaseError&) {
        RefuseCommand("Error loading activity modes.");
        return std::nullopt;
    }
    // A mode must match both its code and its interval, so the right code at another --dt is
    // refused.
    const auto mode = std::find_if(modes.begin(), modes.end(), [&](const TActivityModeChoice& entry) {
        return entry.Code == arguments.Code && entry.Interval == arguments.Interval;
    });
    if (mode == modes.end()) {
        RefuseCommand("The animal has no data in activity mode " + std::to_string(arguments.Code) + " at " +
                      std::to_string(arguments.Interval) + "s.");
        return std::nullopt;
    }
    return std::make_pair(*animal, *mode);
}

int RunDownload(const TDownloadArguments& arguments) {
    TSettings settings;
    const std::optional<TConnectionRecord> connection = LoadStoredConnection(settings, arguments.Connection);
    if (!connection) {
        return ExitRejected;
    }
    const auto choice = FindChoice(connection->Parameters, arguments);
    if (!choice) {
        return ExitRejected;
    }
    // The dereference relies on DateArgumentValidator having accepted --from and --to. floor drops
    // the time of day and rounds down, so 40666.75 becomes 40666 and -0.5 becomes -1.
    const int from = CheckedInteger(std::floor(*ParseDateArgument(arguments.From)));
    const int to = CheckedInteger(std::floor(*ParseDateArgument(arguments.To)));

    TAnswerQueue answers;
    // The loader hands its answers to this callback, which posts them into the queue the main
    // thread waits on. The queue is declared before the loader, so it outlives the loader.
    TDBLoader loader(CacheFolder(), [&answers](TDBLoaderMessage answer) { answers.Post(std::move(answer)); });
    // The cache sends its jobs to the loader and writes the settings back through the second
    // callback.
    TDataCache cache(
        settings, [&loader](const std::string& job) { loader.Queue(job); },
        [&settings] { WriteApplicationSettings(settings); });
    const int index = cache.AddRequest(DownloadRequestText(connection->Name, connection->Parameters,
                                                           choice->first, choice->second, from, to));
    // The loader answers within the connect timeout and the statement's own time.
    std::optional<TDBLoaderMessage> answer;
    // The wait is repeated in 60-second steps until an answer arrives; there is no overall limit.
    while (!answer) {
        answer = answers.Wait(std::chrono::seconds(60));
    }
    // The cache takes the answer before Failed is checked, so a failed download is recorded too.
    cache.HandleAnswer(*answer);
    if (answer->Failed) {
        return RefuseCommand(answer->Text);
    }
    std::cout << cache.RecordText(index) << '\n';
    // The record has already been printed; only an empty state counts as success.
    return cache.State(index).empty() ? ExitSuccess : ExitRejected;
}

const TCommandRegistration Registration("download", [](CLI::App& app, TCommandContext& context) {
    // The arguments are shared so that the fields bound to the options stay alive in the callback
    // after registration returns.
    auto arguments = std::make_shared<TDownloadArguments>();
    auto* command = app.add_subcommand(
        "download", "Download one animal's samples of one activity mode into the data cache, record it in "
                    "DataCache and print the record as JSON.");
    command->add_option("--connection", arguments->Connection, "the stored connection's name")->required();
    command->add_option("--animal", arguments->Animal, "id_animal")->required();
    command->add_option("--code", arguments->Code, "activity mode code")->required();
    command->add_option("--dt", arguments->Interval, "sampling interval in seconds")->required();
    command->add_option("--from", arguments->From, "first day, YYYY-MM-DD")
        ->required()
        ->check(DateArgumentValidator());
    command->add_option("--to", arguments->To, "last day included, YYYY-MM-DD")
        ->required()
        ->check(DateArgumentValidator());
    // The context is captured by reference, so it must outlive the parse that runs this callback.
    command->callback([arguments, &context] { context.ExitCode = RunDownload(*arguments); });
});

} // namespace
