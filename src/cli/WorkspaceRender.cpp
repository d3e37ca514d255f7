/*
 * Adds render's --workspace options and draws a workspace's charts through RenderChart, either the
 * one chosen by --chart or every chart into --out-dir. RunWorkspaceRender first checks the option
 * combination, reads the settings text once for all charts, opens the workspace under scripted
 * dialogs, and only then renders.
 */
#include "cli/WorkspaceRender.h"

#include "cli/ChartFile.h"
#include "cli/Command.h"
#include "cli/CommandWorkspace.h"
#include "study/ChartOutputFiles.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

void AddWorkspaceRenderOptions(CLI::App& command, TWorkspaceRenderOptions& options) {
    command.add_option("--workspace", options.Workspace, "draw charts of this workspace file (.lmr)")
        ->check(CLI::ExistingFile);
    command.add_option("--chart", options.Chart, "with --workspace: the chart to draw, counted from 1")
        ->check(CLI::PositiveNumber);
    command.add_flag("--all", options.All, "with --workspace: draw every chart into --out-dir");
    command.add_option("--out-dir", options.OutDir, "with --all: the folder of the files");
    command.add_option("--format", options.Format, "with --all: png (default), eps, pdf or svg")
        ->check(CLI::IsMember({"png", "eps", "pdf", "svg"}));
}

int RunWorkspaceRender(const TWorkspaceRenderOptions& options, const TChartRenderOptions& chartOptions) {
    // All == (Chart > 0) catches both --all with --chart and neither of them.
    if (options.All == (options.Chart > 0) || (options.All && options.OutDir.empty()) ||
        (!options.All && chartOptions.Out.empty())) {
        std::cerr
            << "render: --workspace takes either --chart N with --out FILE, or --all with --out-dir DIR.\n";
        return ExitUsage;
    }
    std::string settings;
    if (!ReadSettingsText(chartOptions.Settings, settings)) {
        std::cerr << "render: cannot read the settings file \"" << chartOptions.Settings.substr(1) << "\".\n";
        return ExitRejected;
    }
    TScopedScriptedDialogs dialogs(&std::cerr);
    TCommandWorkspace workspace;
    if (!workspace.Open(options.Workspace)) {
        return ExitRejected;
    }
    TChartList& charts = workspace.Workspace().Charts();
    if (!options.All) {
        // --chart counts from 1 and is positive, so it indexes Chart - 1; chart 3 of a 2-chart
        // workspace is reported here.
        if (options.Chart > charts.Count()) {
            std::cerr << "render: the workspace has " << charts.Count() << " charts; there is no chart "
                      << options.Chart << ".\n";
            return ExitRejected;
        }
        return RenderChart(charts[options.Chart - 1], chartOptions.Out, chartOptions, settings,
                           chartOptions.Log, dialogs);
    }
    std::error_code error;
    // Errors are kept in the error_code and not reported; if the folder cannot be made, each
    // chart's own render then fails.
    std::filesystem::create_directories(options.OutDir, error);
    // Holds the bases given so far, so that UniqueChartFileBase returns distinct file names.
    std::set<std::string> used;
    // Refused charts make the run fail from the start, even when every chart drawn succeeds.
    int result = workspace.Workspace().RefusedChartCount() > 0 ? ExitRejected : ExitSuccess;
    for (int i = 0; i < charts.Count(); ++i) {
        const std::string base = UniqueChartFileBase(charts[i], i + 1, used);
        const std::filesystem::path folder(options.OutDir);
        const std::string out = (folder / (base + "." + options.Format)).string();
        // Each chart logs into a folder named by its base, under --log when given, otherwise under
        // the output folder.
        const std::string logFolder =
            ((chartOptions.Log.empty() ? folder : std::filesystem::path(chartOptions.Log)) / base).string();
        const int code = RenderChart(charts[i], out, chartOptions, settings, logFolder, dialogs);
        if (code == ExitSuccess) {
            std::cout << out << "\n";
        }
        // A failing chart does not stop the rest; std::max keeps the highest exit code seen.
        result = std::max(result, code);
    }
    return result;
}
