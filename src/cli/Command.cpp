/*
 * Keeps the subcommand setups in a map keyed by name. Each static TCommandRegistration adds its
 * setup at start-up, and AddRegisteredCommands later calls the setups in the map's name order.
 */
#include "cli/Command.h"

#include "settings/SettingsNode.h"

#include <cstdlib>
#include <map>

namespace {
std::map<std::string, TCommandSetup>& Registry() {
    // A function-local static is built on first use, so registrations made by other files' static
    // objects never meet an unconstructed map.
    static std::map<std::string, TCommandSetup> registry;
    return registry;
}
} // namespace

TCommandRegistration::TCommandRegistration(const std::string& name, TCommandSetup setup) {
    // A second registration under the same name replaces the first one.
    Registry()[name] = std::move(setup);
}

void AddRegisteredCommands(CLI::App& app, TCommandContext& context) {
    for (auto& [name, setup] : Registry()) {
        setup(app, context);
    }
}

CLI::Validator NumberInRangeOf(const TNumberKey& key) {
    const std::string range =
        FormatGeneralNumber(key.Minimum, '.') + " to " + FormatGeneralNumber(key.Maximum, '.');
    return CLI::Validator(
        [&key, range](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // *end != '\0' rejects trailing text such as "12px"; an empty string is refused
            // whatever strtod returns.
            if (text.empty() || *end != '\0' || !key.Contains(value)) {
                return "\"" + text + "\" is not a number from " + range;
            }
            // CLI11 takes an empty string as success.
            return std::string();
        },
        "NUMBER " + range);
}
