// lumeroc-cli workspace: opens a workspace file as the program does, prints its datasets and charts as
// one line of JSON, and saves it again on request.

#include "cli/Command.h"
#include "cli/CommandWorkspace.h"
#include "data/ActivityData.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsNode.h"

#include <iostream>

namespace {

struct TWorkspaceOptions {
    std::string File;
    std::string SaveAs;
};

// Always uses '.' as the decimal separator, so the JSON is valid whatever the format settings.
std::string Number(double value) {
    return FormatGeneralNumber(value, '.');
}

// Text fields go through QuoteJSON; State is written as the integer value of the enum.
std::string DatasetsJSON(const TActivityDataList& datasets) {
    std::string json = "[";
    for (int i = 0; i < datasets.Count(); ++i) {
        const TActivityData& dataset = datasets[i];
        json += std::string(i > 0 ? "," : "") + "{\"ID\":" + QuoteJSON(dataset.ID()) +
                ",\"Title\":" + QuoteJSON(dataset.Title()) +
                ",\"State\":" + std::to_string(static_cast<int>(dataset.State)) +
                ",\"Link\":" + QuoteJSON(dataset.Link) +
                ",\"SampleCount\":" + std::to_string(dataset.SampleCount()) +
                ",\"FirstTime\":" + Number(dataset.FirstTime) + ",\"LastTime\":" + Number(dataset.LastTime) +
                "}";
    }
    return json + "]";
}

// SaveSettingsText is inserted without quoting, so its text must itself be JSON for the line to
// parse.
std::string ChartsJSON(TChartList& charts) {
    std::string json = "[";
    for (int i = 0; i < charts.Count(); ++i) {
        const TActivityChart& chart = charts[i];
        json += std::string(i > 0 ? "," : "") + "{\"Kind\":" + std::to_string(chart.ChartKind) +
                ",\"Title\":" + QuoteJSON(chart.Title) +
                ",\"AutoTitle\":" + (chart.AutoTitle ? "true" : "false") +
                ",\"Description\":" + QuoteJSON(chart.Description) +
                ",\"Settings\":" + chart.SaveSettingsText() + "}";
    }
    return json + "]";
}

int RunWorkspace(const TWorkspaceOptions& options) {
    // Declared first, so messages raised while opening and saving go to standard error.
    TScopedScriptedDialogs dialogs(&std::cerr);
    TCommandWorkspace opened;
    TWorkspace& workspace = opened.Workspace();
    // A failed open has already reported its reason through the dialogs.
    if (!opened.Open(options.File)) {
        return ExitRejected;
    }
    // The JSON is printed before any save, so it appears even when saving fails.
    std::cout << "{\"Datasets\":" << DatasetsJSON(workspace.Datasets())
              << ",\"Charts\":" << ChartsJSON(workspace.Charts()) << "}\n";
    if (!options.SaveAs.empty()) {
        // Charts whose datasets are missing are saved too: only a workspace without anything has nothing.
        if (workspace.Datasets().Count() == 0 && workspace.Charts().Count() == 0) {
            // Only a message, not a failure: the exit code then depends on refused charts alone.
            dialogs.ShowMessage("Nothing to save!", "Lumeroc", TMessageKind::Information);
        } else if (!workspace.Save(options.SaveAs)) {
            return ExitRejected;
        }
    }
    // Any chart the workspace counts as refused makes the command fail even when printing and
    // saving worked.
    return workspace.RefusedChartCount() > 0 ? ExitRejected : ExitSuccess;
}

const TCommandRegistration Registration("workspace", [](CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TWorkspaceOptions>();
    auto* command = app.add_subcommand(
        "workspace", "Open a workspace file (.lmr) and print its datasets and charts as one line of JSON; "
                     "--save-as writes the opened workspace to another file.");
    command->add_option("file", options->File, "the workspace file")->required()->check(CLI::ExistingFile);
    command->add_option("--save-as", options->SaveAs, "save the opened workspace to this file");
    command->callback([options, &context] { context.ExitCode = RunWorkspace(*options); });
});

} // namespace
