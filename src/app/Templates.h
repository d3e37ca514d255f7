#pragma once
// Chart templates: sections of a chart's settings chosen from the built-in section layout, exported to
// configuration files, imported into charts and kept as the defaults of new charts of a kind.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TActivityChart;
class TSettings;

struct TTemplateSection {
    std::string Name;
    std::vector<std::string> Values;
    bool StyleOnly = false;
};

// "Select settings to save": shown the names of the style-only sections (all checked), it returns the
// indices of the checked ones, or nothing when cancelled.
using TSectionChooser = std::function<std::optional<std::vector<int>>(const std::vector<std::string>& names)>;

// The sections of a chart kind in the application settings' "Sections", in layout order. Throws
// std::runtime_error("No section data found. (2)") when the kind has none.
std::vector<TTemplateSection> TemplateSections(TSettings& application, const std::string& kindName);
// {Kind:{…}} with the keys of the chosen style-only sections; "" when cancelled.
std::string BuildTemplate(const TActivityChart& chart, TSettings& application, const TSectionChooser& choose);
// "Set as default…": the chosen sections become "Charts.<Kind>".
void SetTemplateAsDefault(const TActivityChart& chart, TSettings& application, const TSectionChooser& choose);
// "Export…": asks for a ".cfg" file and writes the chosen sections into it.
void ExportTemplate(const TActivityChart& chart, TSettings& application, const TSectionChooser& choose);
// "Import…" from a given file: the kind's section applied to the chart, without the keys that name a
// dataset or a period and without values outside their range. False (with the message) when the file
// has no section for the kind or is damaged.
bool ImportTemplate(TActivityChart& chart, const std::string& path);
// "Import…": asks for the file first.
bool ImportTemplateCommand(TActivityChart& chart);
