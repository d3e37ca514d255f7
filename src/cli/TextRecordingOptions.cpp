/*
 * Registers the text-recording options on a command and later turns what they hold into
 * TTextImportSettings. AddTextRecordingOptions binds the options to the fields of a
 * TTextRecordingOptions, and TextImportSettings reads those fields after parsing, splitting
 * --columns into the column names of the settings.
 */
#include "cli/TextRecordingOptions.h"

#include <map>

void AddTextRecordingOptions(CLI::App& command, TTextRecordingOptions& options, bool utcTaken) {
    command.add_option("--columns", options.Columns,
                       "text files: time=NAME,ch1=NAME[,ch2=NAME][,temp=NAME][,individual=NAME][,date=NAME] "
                       "(default: found by their header names)");
    command
        .add_option(utcTaken ? "--file-utc" : "--utc,--file-utc", options.UTCOffsetHours,
                    "text files: the UTC offset in hours of times without one (default 0)")
        ->check(CLI::Range(-24.0, 24.0));
    command
        .add_option("--scale", options.Scale,
                    "text files: multiply values by 1, 10, 100 or 1000 (default: what their decimals need)")
        ->check(CLI::IsMember(std::vector<int>{1, 10, 100, 1000}));
}

bool TextImportSettings(const TTextRecordingOptions& options, TTextImportSettings& settings,
                        std::string& error) {
    // Reset first, so values from an earlier call do not carry over.
    settings = TTextImportSettings();
    settings.UTCOffsetHours = options.UTCOffsetHours;
    // Every channel gets the same scale.
    settings.Scales.fill(options.Scale);
    TTextColumns& columns = settings.Columns;
    // Each key points at the field it fills; a key given twice keeps the last name.
    const std::map<std::string, std::string*> names = {
        {"time", &columns.Time},     {"date", &columns.Date},      {"ch1", &columns.Values[0]},
        {"ch2", &columns.Values[1]}, {"temp", &columns.Values[2]}, {"individual", &columns.Individual}};
    std::size_t begin = 0;
    // Empty --columns skips the loop; a trailing comma ends it with nothing more read, but an
    // empty item between two commas has no '=' and is refused.
    while (begin < options.Columns.size()) {
        std::size_t end = options.Columns.find(',', begin);
        end = end == std::string::npos ? options.Columns.size() : end;
        const std::string item = options.Columns.substr(begin, end - begin);
        const std::size_t equals = item.find('=');
        const auto found = equals == std::string::npos ? names.end() : names.find(item.substr(0, equals));
        // Refuses unknown keys, items without '=', and an empty name such as "time=".
        if (found == names.end() || equals + 1 == item.size()) {
            error = "--columns: \"" + item +
                    "\" is not KEY=NAME with KEY one of time, date, ch1, ch2, temp, "
                    "individual.";
            return false;
        }
        *found->second = item.substr(equals + 1);
        begin = end + 1;
    }
    // Unless the columns report Empty, time and ch1 must both be named, so "temp=T" alone is
    // refused.
    if (!columns.Empty() && (columns.Time.empty() || columns.Values[0].empty())) {
        error = "--columns: time and ch1 must be named.";
        return false;
    }
    return true;
}
