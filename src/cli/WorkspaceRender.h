#pragma once
// render --workspace: charts of a workspace file drawn into PNG or EPS files, one (--chart N) or all of
// them (--all --out-dir DIR), the batch path for a whole study.

#include "cli/ChartFile.h"

#include <CLI/CLI.hpp>

#include <string>

struct TWorkspaceRenderOptions {
    std::string Workspace;
    int Chart = 0;
    bool All = false;
    std::string OutDir;
    std::string Format = "png";
};

void AddWorkspaceRenderOptions(CLI::App& command, TWorkspaceRenderOptions& options);
int RunWorkspaceRender(const TWorkspaceRenderOptions& options, const TChartRenderOptions& chart);
