// lumeroc-cli info: what the readers make of ADF files and text recordings, one line of JSON per dataset.

#include "cli/Command.h"
#include "cli/TextRecordingOptions.h"
#include "data/ActivityData.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsNode.h"

#include <iostream>
#include <memory>

namespace {

// A JSON object is built from "{}". Each Set takes text that is already JSON: strings are quoted
// by QuoteJSON, and numbers are formatted with "." as the decimal separator.
std::string InfoLine(const std::string& file, const TActivityData& dataset) {
    TSettingsHandle line("{}");
    const auto number = [](double value) { return FormatGeneralNumber(value, '.'); };
    line.Set("File", QuoteJSON(file));
    line.Set("ID", QuoteJSON(dataset.ID()));
    line.Set("Title", QuoteJSON(dataset.Title()));
    line.Set("DateText", QuoteJSON(dataset.DateText()));
    line.Set("ModeText", QuoteJSON(dataset.ModeText()));
    line.Set("Mode", number(dataset.Mode));
    line.Set("Interval", number(dataset.Interval));
    line.Set("SampleCount", number(dataset.SampleCount()));
    line.Set("FirstTime", number(dataset.FirstTime));
    line.Set("LastTime", number(dataset.LastTime));
    line.Set("SegmentCount", number(dataset.SegmentCount()));
    return line.ToText();
}

// The text options are checked once, before any file is read. Each file is then handled on its
// own, so one failure makes the exit code ExitRejected without stopping the rest.
int RunInfo(const std::vector<std::string>& files, const TTextRecordingOptions& options) {
    TTextImportSettings settings;
    std::string usage;
    if (!TextImportSettings(options, settings, usage)) {
        std::cerr << "info: " << usage << '\n';
        return ExitUsage;
    }
    int exitCode = ExitSuccess;
    for (const std::string& file : files) {
        // A text recording may yield several datasets, one line each; any other file goes to the
        // ADF reader below.
        if (IsTextRecordingFile(file)) {
            TTextRecording recording;
            TTextImportError error;
            if (ReadTextRecordingFile(file, settings, recording, error)) {
                for (const TTextDataset& dataset : recording.Datasets) {
                    std::cout << InfoLine(file, *dataset.Data) << '\n';
                }
            } else {
                std::cerr << error.Message << '\n';
                exitCode = ExitRejected;
            }
            // This skips the ADF path for a text file, whether or not it was read.
            continue;
        }
        TActivityData dataset;
        // A rejected file has been reported on standard error; the others still go through.
        if (dataset.LoadFromFile(file)) {
            std::cout << InfoLine(file, dataset) << '\n';
        } else {
            // The reader's message says what is wrong, not with which file.
            std::cerr << "info: " << file << " was not read.\n";
            exitCode = ExitRejected;
        }
    }
    return exitCode;
}

const TCommandRegistration Registration("info", [](CLI::App& app, TCommandContext& context) {
    auto files = std::make_shared<std::vector<std::string>>();
    auto* command = app.add_subcommand(
        "info",
        "Read ADF files and text recordings (CSV, TSV) and print one line of JSON per dataset (a text file "
        "has one per individual): File, ID, Title, DateText, ModeText, Mode, Interval, SampleCount, "
        "FirstTime, LastTime (days since 1899-12-30) and SegmentCount.");
    // Because the option is required, at least one file must be given.
    command->add_option("FILE", *files, "ADF files or text recordings")->required();
    auto options = std::make_shared<TTextRecordingOptions>();
    AddTextRecordingOptions(*command, *options);
    command->callback([files, options, &context] { context.ExitCode = RunInfo(*files, *options); });
});

} // namespace
