#pragma once
// render --workspace: charts of a workspace file drawn into PNG or EPS files, one (--chart N) or all of
// them (--all --out-dir DIR), the batch path for a whole study.

#include "charts/ChartImage.h"
#include "cli/ChartFile.h"
#include "workspace/Workspace.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

// The workspace of one command. Its charts get offscreen pictures, as the window's get panels.
class TCommandWorkspace {
public:
    // False after the reader's message on standard error.
    bool Open(const std::string& path);
    // A chart that has its settings joins, as a new chart joins in the window.
    void AddChart(std::unique_ptr<TActivityChart> chart);

private:
    void AttachImage(TActivityChart& chart);

    // Before the workspace, so that the charts go before their pictures.
    std::vector<std::unique_ptr<TOffscreenImage>> Images;

public:
    TWorkspace Workspace;
};

struct TWorkspaceRenderOptions {
    std::string Workspace;
    int Chart = 0;
    bool All = false;
    std::string OutDir;
    std::string Format = "png";
};

void AddWorkspaceRenderOptions(CLI::App& command, TWorkspaceRenderOptions& options);
int RunWorkspaceRender(const TWorkspaceRenderOptions& options, const TChartRenderOptions& chart);
