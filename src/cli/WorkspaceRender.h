#pragma once
// render --workspace: charts of a workspace file drawn into PNG or EPS files, one (--chart N) or all of
// them (--all --out-dir DIR), the batch path for a whole study.

#include <CLI/CLI.hpp>

#include <string>

struct TWorkspaceRenderOptions {
    std::string Workspace;
    int Chart = 0;
    bool All = false;
    std::string OutDir;
    std::string Format = "png";
};

// What the ADF form shares: output file and size, template, settings fragment, log folder.
struct TChartRenderOptions {
    std::string Out;
    std::string Size;
    std::string Template;
    std::string Settings;
    // The option was given; Log is its folder (for --all, empty: the output folder).
    bool WriteLog = false;
    std::string Log;
};

void AddWorkspaceRenderOptions(CLI::App& command, TWorkspaceRenderOptions& options);
int RunWorkspaceRender(const TWorkspaceRenderOptions& options, const TChartRenderOptions& chart);
