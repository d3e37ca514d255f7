#pragma once
// Drawing one chart into a PNG or EPS file from the command line, as "Save graphic as…" does.

#include "platform/ScriptedDialogs.h"

#include <string>

class TActivityChart;

// What every form of render shares: output file and size, template, settings fragment, log folder.
struct TChartRenderOptions {
    std::string Out;
    std::string Size;
    std::string Template;
    std::string Settings;
    // The option was given; Log is its folder (for --all, empty: the output folder).
    bool WriteLog = false;
    std::string Log;
};

// The settings fragment given to render: the text itself, or the content of the file after "@".
bool ReadSettingsText(const std::string& option, std::string& text);
// Imports the template file's section for the chart's kind (when a file is named), merges the settings
// fragment (already read), draws the chart on its canvas scaled to the size (with its unit; default the
// canvas) into `out`, whose extension picks the format, and writes the log sections into logFolder when
// asked for. Returns the exit code; messages go through `dialogs`.
int RenderChart(TActivityChart& chart, const std::string& out, const TChartRenderOptions& options,
                const std::string& settings, const std::string& logFolder, TScriptedDialogs& dialogs);
