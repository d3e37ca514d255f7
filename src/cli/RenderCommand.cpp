// lumeroc-cli render: a chart of an ADF file drawn into a PNG or EPS file, as the graphic export draws it.
// The forms that draw the charts of a workspace file are in WorkspaceRender.cpp.

#include "app/MainForm.h"
#include "charts/ChartRegistry.h"
#include "charts/Palette.h"
#include "cli/ChartFile.h"
#include "cli/Command.h"
#include "cli/WorkspaceRender.h"
#include "data/ActivityData.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsManager.h"

#include <filesystem>
#include <iostream>

namespace {

struct TRenderOptions {
    std::string Adf;
    int Channel = 0;
    std::string Kind = "actogram";
    std::string AddToWorkspace;
    TChartRenderOptions Chart;
    TWorkspaceRenderOptions Workspace;
};

int RunRender(const TRenderOptions& options) {
    if (options.Adf.empty() || options.Chart.Out.empty()) {
        std::cerr << "render: --adf FILE and --out FILE are needed (or --workspace).\n";
        return ExitUsage;
    }
    std::string settings;
    if (!ReadSettingsText(options.Chart.Settings, settings)) {
        std::cerr << "render: cannot read the settings file \"" << options.Chart.Settings.substr(1)
                  << "\".\n";
        return ExitRejected;
    }
    TScopedScriptedDialogs dialogs(&std::cerr);
    // With --add-to-workspace the chart joins that workspace (made when missing) beside its charts.
    TMainForm form;
    std::error_code error;
    if (!options.AddToWorkspace.empty() && std::filesystem::exists(options.AddToWorkspace, error) &&
        !form.OpenWorkspace(options.AddToWorkspace)) {
        return ExitRejected;
    }
    int index =
        DatasetList.IndexOfFile(std::filesystem::absolute(options.Adf, error).lexically_normal().string());
    if (index < 0) {
        index = DatasetList.LoadFile(options.Adf, "");
    }
    if (index < 0) {
        return ExitRejected;
    }
    // As in the program, whose new charts take the first of the built-in palettes.
    PaletteList().ResetToBuiltIn();
    std::unique_ptr<TActivityChart> chart = CreateChart(ChartKindOfName(options.Kind));
    chart->ApplySettings("{\"Data.Dataset\":" + std::to_string(DatasetIdentity(&DatasetList[index])) +
                         ",\"Data.Channel\":" + std::to_string(options.Channel) + "}");
    const int code =
        RenderChart(*chart, options.Chart.Out, options.Chart, settings, options.Chart.Log, dialogs);
    if (code == ExitSuccess && !options.AddToWorkspace.empty()) {
        form.AddChart(std::move(chart));
        dialogs.SaveFileNames.push_back(options.AddToWorkspace);
        return form.SaveWorkspace(options.AddToWorkspace) ? ExitSuccess : ExitRejected;
    }
    return code;
}

const TCommandRegistration Registration("render", [](CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TRenderOptions>();
    auto* command = app.add_subcommand(
        "render",
        "Draw a chart of an ADF file into a PNG or EPS file (the extension picks the target): the "
        "chart kind's defaults, the dataset's channel, a template, then the given settings fragment. "
        "With --workspace: charts of a workspace file.");
    command->add_option("--adf", options->Adf, "the ADF file")->check(CLI::ExistingFile);
    command->add_option("--channel", options->Channel, "channel 0, 1 or 2 (temperature); default 0")
        ->check(CLI::Range(0, 2));
    command->add_option("--settings", options->Chart.Settings,
                        "a JSON object of settings (dotted keys allowed), or @FILE to read it from a file");
    command
        ->add_option("--template", options->Chart.Template,
                     "a configuration file (.cfg) whose section for the chart's kind is imported first")
        ->check(CLI::ExistingFile);
    command->add_option("--out", options->Chart.Out, "the file to write, FILE.png or FILE.eps");
    command->add_option(
        "--size", options->Chart.Size,
        "output size WIDTHxHEIGHT (default the canvas size): px for PNG; pt, in, cm, mm for EPS");
    command->add_option("--kind", options->Kind, "chart kind (default actogram)")
        ->check([](const std::string& kind) {
            return ChartKindOfName(kind) < 0 ? "no chart kind \"" + kind + "\"" : std::string();
        });
    command->add_option("--add-to-workspace", options->AddToWorkspace,
                        "also add the chart (and its dataset) to this workspace file, made when missing");
    command
        ->add_option_function<std::string>(
            "--log",
            [options](const std::string& folder) {
                options->Chart.WriteLog = true;
                options->Chart.Log = folder;
            },
            "write the chart's log sections as <section>.txt into this folder (with --all: optional, one "
            "folder per chart)")
        ->expected(0, 1);
    AddWorkspaceRenderOptions(*command, options->Workspace);
    command->callback([options, &context] {
        context.ExitCode = options->Workspace.Workspace.empty()
                               ? RunRender(*options)
                               : RunWorkspaceRender(options->Workspace, options->Chart);
    });
});

} // namespace
