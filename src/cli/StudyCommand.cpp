// lumeroc-cli study: the charts of a design workspace made again for every recording, and one table of
// numbers over all of them.

#include "cli/Command.h"
#include "cli/DateArgument.h"
#include "study/Study.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace {

// Location stays text here until RunStudyCommand parses it into Study.Location.
struct TStudyArguments {
    TStudyOptions Study;
    double UTCDelta = 0;
    std::string Location;
};

// "LAT,LON" within the ranges of the chart keys.
std::optional<std::pair<double, double>> ParseLocation(const std::string& text) {
    // Only the first comma splits, so in "1,2,3" the longitude part is "2,3", which the number
    // check then refuses.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const auto number = [](const std::string& part) -> std::optional<double> {
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // Requiring end at the terminator refuses trailing text such as "51.3N"; the empty check
        // is needed because strtod on "" reads 0 and still leaves end at the terminator.
        return part.empty() || *end != '\0' ? std::nullopt : std::optional<double>(value);
    };
    const std::optional<double> latitude = number(text.substr(0, comma));
    const std::optional<double> longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude || !Keys::Data::Latitude.Contains(*latitude) ||
        !Keys::Data::Longitude.Contains(*longitude)) {
        return std::nullopt;
    }
    return std::make_pair(*latitude, *longitude);
}

// A line per recording, or a bar that is redrawn in place on a terminal.
void ReportProgress(bool terminal, int done, int total, const TStudyRecording& recording) {
    if (terminal) {
        constexpr int Width = 40;
        // Integer arithmetic with the multiply first: done 3 of total 8 gives 40 * 3 / 8 = 15
        // hashes and 25 spaces.
        const int filled = Width * done / total;
        // The leading carriage return moves back to the start of the line, so each call overwrites
        // the bar; the newline comes only with the last recording.
        std::cerr << "\r[" << std::string(filled, '#') << std::string(Width - filled, ' ') << "] " << done
                  << "/" << total << (done == total ? "\n" : "") << std::flush;
        if (recording.Failed()) {
            // The failure line also starts with a carriage return to overwrite the bar, and its 20
            // trailing spaces cover bar characters left to its right; its newline leaves it in
            // place, and the next bar draws below.
            std::cerr << "\rstudy: " << recording.Path << " failed: " << recording.Messages.front()
                      << std::string(20, ' ') << "\n";
        }
        return;
    }
    std::cerr << "study: " << done << "/" << total << " " << recording.Name;
    if (recording.Failed()) {
        std::cerr << " failed: " << recording.Messages.front();
    }
    std::cerr << "\n";
}

int RunStudyCommand(TStudyArguments& arguments) {
    if (!arguments.Location.empty()) {
        arguments.Study.Location = ParseLocation(arguments.Location);
        if (!arguments.Study.Location) {
            std::cerr << "study: --location takes LAT,LON in degrees (north and east positive), such as "
                         "51.3,9.5.\n";
            return ExitUsage;
        }
    }
    // Standard error redirected to a file or pipe gets one line per recording instead of the
    // redrawn bar.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const TStudyResult result =
        RunStudy(arguments.Study, [terminal](int done, int total, const TStudyRecording& r) {
            ReportProgress(terminal, done, total, r);
        });
    // Error means the study as a whole could not run, as opposed to single recordings failing,
    // which are counted next.
    if (!result.Error.empty()) {
        std::cerr << "study: " << result.Error << "\n";
        return ExitRejected;
    }
    const int failed = result.FailedCount();
    // The summary path is printed before the failure count is checked, so it is printed also when
    // recordings failed.
    std::cout << arguments.Study.OutDir << "/summary.tsv\n";
    if (failed > 0) {
        std::cerr << "study: " << failed << " of " << result.Recordings.size()
                  << " recordings failed; see failed.txt in the output folder.\n";
        return ExitRejected;
    }
    return ExitSuccess;
}

// The registration object adds the subcommand when the commands are registered; the shared
// arguments are captured by the callbacks, so they stay alive until parsing runs them.
const TCommandRegistration Registration("study", [](CLI::App& app, TCommandContext& context) {
    auto arguments = std::make_shared<TStudyArguments>();
    auto* command = app.add_subcommand(
        "study",
        "Make every chart of a design workspace again for each recording (its dataset in the place "
        "of the design's first), into a folder per recording, and one table of numbers, summary.tsv.");
    command->add_option("--workspace", arguments->Study.Design, "the design workspace (.lmr)")
        ->required()
        ->check(CLI::ExistingFile);
    command->add_option("--data", arguments->Study.Data, "recording files (ADF or text) or folders of them")
        ->required();
    command->add_option("--out-dir", arguments->Study.OutDir, "the output folder (made when missing)")
        ->required();
    command->add_option("--format", arguments->Study.Format, "png (default), eps, pdf or svg")
        ->check(CLI::IsMember({"png", "eps", "pdf", "svg"}));
    command->add_option("--jobs", arguments->Study.Jobs, "recordings processed at once (default: the cores)")
        ->check(CLI::Range(1, 256));
    // The function runs only when --utc is given, so without it Study.UTCDelta keeps whatever
    // default TStudyOptions sets.
    command
        ->add_option_function<double>(
            "--utc", [arguments](double hours) { arguments->Study.UTCDelta = hours; },
            "hours added to UTC for the summary's clock times (whole quarters); default the design's first "
            "actogram's")
        ->check(NumberInRangeOf(Keys::Data::UTCDelta))
        ->check(UtcOffsetValidator());
    command->add_option("--location", arguments->Location,
                        "LAT,LON of the summary's sun-bounded day and night; default the design's first "
                        "actogram's");
    // The callback runs only after parsing succeeded; main returns the exit code it leaves in the
    // context.
    command->callback([arguments, &context] { context.ExitCode = RunStudyCommand(*arguments); });
});

} // namespace
