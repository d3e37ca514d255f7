// lumeroc-cli connection: the stored database connections of "default.cfg".

#include "app/ApplicationSettings.h"
#include "cli/Command.h"
#include "cli/DatabaseCommands.h"
#include "db/Crypto.h"
#include "settings/SettingsNode.h"

#include <iostream>
#include <memory>

namespace {

// Filled by CLI11 from the options of whichever one of add, test and delete runs; Port keeps
// "5432" when --port is not given.
struct TConnectionArguments {
    std::string Name;
    std::string Host;
    std::string Port = "5432";
    std::string Database;
    std::string User;
};

// Checks the name and the port before it reads the password from standard input, so a bad option
// is refused without consuming the input. The file is written only when every check has passed.
int RunAdd(const TConnectionArguments& arguments) {
    TSettings settings;
    if (!LoadConnectionSettings(settings)) {
        return ExitRejected;
    }
    TConnectionList connections(settings);
    // An empty name and a name already stored are refused alike; IndexOf gives a negative index
    // for an unknown name.
    if (arguments.Name.empty() || connections.IndexOf(arguments.Name) >= 0) {
        return RefuseCommand("The connection name \"" + arguments.Name + "\" is empty or in use.");
    }
    const std::optional<int> port = ParsePort(arguments.Port);
    if (!port) {
        return RefuseCommand("The port \"" + arguments.Port + "\" is not a number from 1 to 65535.");
    }
    const std::optional<std::string> input = ReadStandardInput();
    if (!input) {
        return ExitRejected;
    }
    const std::string& password = *input;
    // A non-empty text from PasswordRefusal is the reason the password is not accepted.
    if (const std::string refusal = PasswordRefusal(password); !refusal.empty()) {
        return RefuseCommand(refusal);
    }
    TConnectionRecord record;
    record.Name = arguments.Name;
    record.Parameters = {arguments.Host, *port, arguments.Database, arguments.User, password};
    connections.Add(record);
    return WriteApplicationSettings(settings) ? ExitSuccess : ExitRejected;
}

// Prints a JSON array of the stored records in the order the connection list gives them.
int RunList() {
    TSettings settings;
    if (!LoadConnectionSettings(settings)) {
        return ExitRejected;
    }
    TConnectionList connections(settings);
    std::string list = "[";
    for (int i = 0; i < connections.Count(); ++i) {
        // The password key is removed from the handle built from the record's text. The settings
        // are never written back, so the file keeps its passwords.
        TSettingsHandle record(connections.TextAt(i));
        record.Delete(Keys::Connection::Password);
        list += (i > 0 ? "," : "") + record.ToText();
    }
    std::cout << list << "]\n";
    return ExitSuccess;
}

int RunTest(const std::string& name) {
    TSettings settings;
    const std::optional<TConnectionRecord> record = LoadStoredConnection(settings, name);
    if (!record) {
        return ExitRejected;
    }
    TPgConnection connection;
    try {
        connection.Connect(record->Parameters);
    } catch (const TDatabaseError& error) {
        const std::string message = error.what();
        // The database's message goes to standard error, with a line break added only when it
        // lacks one. Standard output gets only Failed or Connected.
        std::cerr << message << (message.ends_with('\n') ? "" : "\n");
        std::cout << "Failed\n";
        return ExitRejected;
    }
    std::cout << "Connected\n";
    return ExitSuccess;
}

// Uses LoadConnectionSettings rather than LoadStoredConnection, so the password is not checked and
// a connection whose password is invalid can still be removed.
int RunDelete(const std::string& name) {
    TSettings settings;
    if (!LoadConnectionSettings(settings)) {
        return ExitRejected;
    }
    TConnectionList connections(settings);
    const int index = connections.IndexOf(name);
    if (index < 0) {
        return RefuseCommand("No connection named \"" + name + "\".");
    }
    connections.Delete(index);
    return WriteApplicationSettings(settings) ? ExitSuccess : ExitRejected;
}

const TCommandRegistration Registration("connection", [](CLI::App& app, TCommandContext& context) {
    auto* command = app.add_subcommand(
        "connection", "Add, list, test and delete the database connections stored in default.cfg.");
    // Exactly one of add, list, test or delete must follow connection.
    command->require_subcommand(1);
    // One shared object serves all three subcommands that take --name. Only one of them runs per
    // call, and the callbacks' captures keep the object alive after setup returns.
    auto arguments = std::make_shared<TConnectionArguments>();

    auto* add = command->add_subcommand("add", "store a connection; the password comes from standard input");
    add->add_option("--name", arguments->Name, "the connection's name")->required();
    add->add_option("--host", arguments->Host, "server host")->required();
    add->add_option("--port", arguments->Port, "server port (default 5432)");
    add->add_option("--database", arguments->Database, "database name")->required();
    add->add_option("--user", arguments->User, "user name")->required();
    add->callback([arguments, &context] { context.ExitCode = RunAdd(*arguments); });

    auto* list = command->add_subcommand("list", "print the connections as JSON, without passwords");
    list->callback([&context] { context.ExitCode = RunList(); });

    auto* test = command->add_subcommand("test", "connect once: prints Connected or Failed");
    test->add_option("--name", arguments->Name, "the connection's name")->required();
    test->callback([arguments, &context] { context.ExitCode = RunTest(arguments->Name); });

    auto* remove = command->add_subcommand("delete", "remove a connection");
    remove->add_option("--name", arguments->Name, "the connection's name")->required();
    remove->callback([arguments, &context] { context.ExitCode = RunDelete(arguments->Name); });
});

} // namespace
