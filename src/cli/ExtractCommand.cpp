// lumeroc-cli extract: the samples of a period as charts get them, as tab-separated rows.

#include "cli/Command.h"
#include "cli/DateArgument.h"
#include "cli/TextRecordingOptions.h"
#include "data/ADFReader.h"
#include "data/DateTimeFormats.h"
#include "data/RecordingFile.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace {

// From and To are validated local date text. UtcOffset is in hours, and MaxGap counts missing
// samples.
struct TExtractArguments {
    std::string File;
    std::string From;
    std::string To;
    double UtcOffset = 0;
    int MaxGap = 0;
    std::string Dataset;
    TTextRecordingOptions Text;
};

// The sample's seconds become a day number through SampleDateTime and are then printed as local
// date and time; the 19 characters fit the buffer.
std::string LocalText(std::int32_t seconds) {
    const TDateTimeParts parts = DecodeDateTime(SampleDateTime(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.Year, parts.Month, parts.Day,
                  parts.Hour, parts.Minute, parts.Second);
    return text;
}

int RunExtract(const TExtractArguments& arguments) {
    TTextImportSettings settings;
    std::string usage;
    // Inconsistent text-recording options are a usage error, and they are found before any file is
    // read.
    if (!TextImportSettings(arguments.Text, settings, usage)) {
        std::cerr << "extract: " << usage << '\n';
        return ExitUsage;
    }
    TRecordingFile file = LoadRecordingFile(arguments.File, settings);
    if (!file.Message.empty()) {
        // A non-empty Message means the load failed; ADF messages get the reader's caption, text
        // messages stand alone.
        std::cerr << (file.IsText ? "" : std::string(ADFLoadCaption) + ": ") << file.Message << '\n';
        return ExitRejected;
    }
    // A text file holds one dataset per individual: the first, or the one named.
    const auto named = std::find_if(file.Datasets.begin(), file.Datasets.end(), [&](const auto& dataset) {
        return arguments.Dataset.empty() || dataset->Title() == arguments.Dataset;
    });
    if (named == file.Datasets.end()) {
        std::cerr << "extract: " << arguments.File << " holds no dataset \"" << arguments.Dataset << "\".\n";
        return ExitRejected;
    }
    const TActivityData& dataset = **named;
    TActivitySampleArray samples;
    // Both dereferences rely on the validators. The local period ends go in with the offset, and
    // the period is resolved against it there.
    dataset.ExtractSamples(samples, arguments.MaxGap, *ParseDateArgument(arguments.From),
                           *ParseDateArgument(arguments.To), arguments.UtcOffset);
    // The header names the five columns each row writes, in the same order.
    std::string text = "Time\tLocal\tChannel1\tChannel2\tTemperature\n";
    for (const TActivitySample& s : samples) {
        text += std::to_string(s.Time) + '\t' + LocalText(s.Time) + '\t' + std::to_string(s.Channel1) + '\t' +
                std::to_string(s.Channel2) + '\t' + std::to_string(s.Temperature) + '\n';
    }
    // The whole table is built first and then written in one go.
    std::cout << text;
    return ExitSuccess;
}

const TCommandRegistration Registration("extract", [](CLI::App& app, TCommandContext& context) {
    auto arguments = std::make_shared<TExtractArguments>();
    auto* command = app.add_subcommand(
        "extract", "Print the samples of a local period as charts get them (UTC offset applied, short gaps "
                   "filled): Time (seconds since 2000-01-01), Local, Channel1, Channel2, Temperature.");
    command->add_option("FILE", arguments->File, "ADF file or text recording (CSV, TSV)")->required();
    command->add_option("--from", arguments->From, "start of the period, local")
        ->required()
        ->check(DateArgumentValidator());
    command->add_option("--to", arguments->To, "end of the period, local")
        ->required()
        ->check(DateArgumentValidator());
    command
        ->add_option("--utc", arguments->UtcOffset,
                     "hours added to universal time, in quarter hours (default 0)")
        ->check(NumberInRangeOf(Keys::Data::UTCDelta))
        ->check(UtcOffsetValidator());
    command->add_option("--max-gap", arguments->MaxGap, "fill gaps of up to N missing samples (default 0)")
        ->check(CLI::Range(0, 1000000));
    command->add_option("--dataset", arguments->Dataset,
                        "text files with an individual column: the individual (default the first)");
    AddTextRecordingOptions(*command, arguments->Text, true);
    command->callback([arguments, &context] { context.ExitCode = RunExtract(*arguments); });
});

} // namespace
