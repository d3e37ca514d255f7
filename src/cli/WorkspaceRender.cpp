#include "cli/WorkspaceRender.h"

#include "cli/ChartFile.h"
#include "cli/Command.h"
#include "cli/CommandWorkspace.h"
#include "cli/LogFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <set>

namespace {

// A file name from the chart's title: characters unsafe in file names become "_"; untitled charts are
// "chart N"; repeats get " (2)", " (3)" …
std::string UniqueFileBase(const TActivityChart& chart, int number, std::set<std::string>& used) {
    std::string base = SafeFileNameText(chart.Title);
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) {
        base.pop_back();
    }
    if (base.empty() || base.find_first_not_of('.') == std::string::npos) {
        base = "chart " + std::to_string(number);
    }
    std::string candidate = base;
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (int k = 2; used.count(lower(candidate)) > 0; ++k) {
        candidate = base + " (" + std::to_string(k) + ")";
    }
    used.insert(lower(candidate));
    return candidate;
}

} // namespace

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
        if (options.Chart > charts.Count()) {
            std::cerr << "render: the workspace has " << charts.Count() << " charts; there is no chart "
                      << options.Chart << ".\n";
            return ExitRejected;
        }
        return RenderChart(charts[options.Chart - 1], chartOptions.Out, chartOptions, settings,
                           chartOptions.Log, dialogs);
    }
    std::error_code error;
    std::filesystem::create_directories(options.OutDir, error);
    std::set<std::string> used;
    int result = workspace.Workspace().RefusedChartCount() > 0 ? ExitRejected : ExitSuccess;
    for (int i = 0; i < charts.Count(); ++i) {
        const std::string base = UniqueFileBase(charts[i], i + 1, used);
        const std::filesystem::path folder(options.OutDir);
        const std::string out = (folder / (base + "." + options.Format)).string();
        const std::string logFolder =
            ((chartOptions.Log.empty() ? folder : std::filesystem::path(chartOptions.Log)) / base).string();
        const int code = RenderChart(charts[i], out, chartOptions, settings, logFolder, dialogs);
        if (code == ExitSuccess) {
            std::cout << out << "\n";
        }
        result = std::max(result, code);
    }
    return result;
}
