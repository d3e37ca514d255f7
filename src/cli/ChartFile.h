#pragma once
// Drawing one chart into a PNG or EPS file from the command line, as "Save graphic as…" does.

#include "platform/ScriptedDialogs.h"

#include <string>

class TActivityChart;

// The settings fragment given to render: the text itself, or the content of the file after "@".
bool ReadSettingsText(const std::string& option, std::string& text);
// Imports the template file's section for the chart's kind (when a file is named), then merges the
// fragment (when one is given). False after a message on standard error.
bool ApplyTemplateAndSettings(TActivityChart& chart, const std::string& templateFile, const std::string& settings);
// Draws the chart on its canvas scaled to `size` (with its unit; default the canvas) into `out`, whose
// extension picks the format. Returns the exit code; messages go through `dialogs`.
int DrawChartToFile(TActivityChart& chart, const std::string& out, const std::string& size,
                    TScriptedDialogs& dialogs);
