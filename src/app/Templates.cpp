/*
 * Turns a chart's settings into templates and back. Style-only sections from the kind's layout in
 * the application settings are offered to a chooser, and the chart exports the keys of the picked
 * ones as text, which becomes the kind's in-memory default under Charts or is written to a chosen
 * .cfg file. Importing applies a file's section for the chart's kind after removing runtime keys
 * and unusable values; failures become messages, except out-of-memory.
 */
#include "app/Templates.h"

#include "charts/ChrActivity.h"
#include "platform/UserDialogs.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsManager.h"

#include <new>
#include <stdexcept>

namespace {

const char* const Corrupted = "Configuration file is corrupted";

struct TValueRange {
    const TNumberKey& Key;
    double Minimum;
    double Maximum;
};

// Values a template may set only within these bounds; others would leave a chart that cannot draw.
const TValueRange CheckedRanges[] = {
    {Keys::Data::Channel, 0, 2},
    {Keys::Data::DaysPerLine, 1, 366},
    {Keys::Canvas::Width, Keys::Canvas::Width.Minimum, Keys::Canvas::Width.Maximum},
    {Keys::Canvas::Height, Keys::Canvas::Height.Minimum, Keys::Canvas::Height.Maximum},
};

void ShowError(const std::string& text) {
    UserDialogs().ShowMessage(text, "Lumeroc", TMessageKind::Error);
}

// Keys of the running program: dataset references, the period and the partial-drawing stage.
void DropRuntimeKeys(TSettingsHandle& section) {
    // StrippedKeys are removed at the section's top level; dataset references inside Series
    // entries are removed below.
    for (const std::string& key : StrippedKeys) {
        section.Delete(key);
    }
    if (section.IsList(Keys::Data::Series)) {
        for (int i = 0; i < section.CountOf(Keys::Data::Series); ++i) {
            // Leave only follows a successful Enter, keeping the handle at the section level for
            // the next entry.
            if (section.Enter(ElementPath(Keys::Data::Series, i))) {
                section.Delete(Keys::SeriesEntry::Dataset);
                section.Leave();
            }
        }
    }
    for (const TValueRange& range : CheckedRanges) {
        if (!section.Exists(range.Key)) {
            continue;
        }
        const int type = section.TypeOf(range.Key);
        const double value = type == SettingsNumber ? section.Get(range.Key).AsDouble() : 0;
        // A checked key that is not a number or lies outside its inclusive bounds is removed, NaN
        // included; for example DaysPerLine 400 goes, 366 stays.
        if (type != SettingsNumber || !(value >= range.Minimum && value <= range.Maximum)) {
            section.Delete(range.Key);
        }
    }
}

} // namespace

std::vector<TTemplateSection> TemplateSections(TSettings& application, const std::string& kindName) {
    TSettingsHandle sections(application);
    // Fails unless Sections holds an object for the kind; members are read by index, each giving
    // StyleOnly and its Values strings.
    if (!sections.Enter(MemberPath(Keys::Application::Sections, kindName)) ||
        sections.NodeType() != SettingsObject) {
        throw std::runtime_error("No section data found. (2)");
    }
    std::vector<TTemplateSection> result;
    for (int i = 0; i < sections.Count(); ++i) {
        TTemplateSection section;
        section.Name = sections.NameOf(i);
        const std::string prefix = section.Name + ".";
        section.StyleOnly = sections.Get(prefix + Keys::LayoutGroup::StyleOnly.Path()).AsBoolean();
        const std::string values = prefix + Keys::LayoutGroup::Values.Path();
        for (int k = 0; k < sections.CountOf(values); ++k) {
            section.Values.push_back(sections.Get(values + "." + std::to_string(k)).AsString());
        }
        result.push_back(std::move(section));
    }
    return result;
}

std::string BuildTemplate(const TActivityChart& chart, TSettings& application,
                          const TSectionChooser& choose) {
    std::vector<TTemplateSection> styleSections;
    for (TTemplateSection& section : TemplateSections(application, chart.KindName)) {
        if (section.StyleOnly) {
            styleSections.push_back(std::move(section));
        }
    }
    std::vector<std::string> names;
    for (const TTemplateSection& section : styleSections) {
        names.push_back(section.Name);
    }
    // The chooser sees the names in the order of styleSections, so its indices address that
    // vector; indices out of range are skipped.
    const std::optional<std::vector<int>> chosen = choose(names);
    if (!chosen) {
        return "";
    }
    std::string keys;
    for (const int index : *chosen) {
        if (index < 0 || index >= static_cast<int>(styleSections.size())) {
            continue;
        }
        // Keys are joined with trailing separators: sections with A, B and C give "A;B;C;"; an
        // empty choice gives an empty key list.
        for (const std::string& key : styleSections[static_cast<std::size_t>(index)].Values) {
            keys += key + ";";
        }
    }
    return chart.ExportSettings(keys);
}

void SetTemplateAsDefault(const TActivityChart& chart, TSettings& application,
                          const TSectionChooser& choose) {
    // Changes only the settings in memory; nothing here writes the file. A cancelled choice leaves
    // them untouched.
    const std::string text = BuildTemplate(chart, application, choose);
    if (text.empty()) {
        return;
    }
    TSettingsHandle built(text);
    TSettingsHandle settings(application);
    // A Charts value that is not an object is replaced by an empty one before entering it.
    if (!settings.IsObject(Keys::Application::Charts)) {
        settings.Set(Keys::Application::Charts, "{}");
    }
    settings.Enter(Keys::Application::Charts);
    settings.Set(chart.KindName, built.Get(chart.KindName).AsString());
}

void ExportTemplate(const TActivityChart& chart, TSettings& application, const TSectionChooser& choose) {
    const std::string text = BuildTemplate(chart, application, choose);
    // Nothing chosen gives the kind an empty object: there is nothing to export.
    if (text.empty() || TSettingsHandle(text).CountOf(chart.KindName) == 0) {
        return;
    }
    TFileDialogRequest request;
    request.Title = "Export template";
    request.Filter = "Configuration file (*.cfg)|*.cfg";
    request.DefaultExtension = "cfg";
    request.FileName = "settings.cfg";
    // A cancelled file dialog writes nothing.
    if (const std::optional<std::string> path = UserDialogs().AskSaveFileName(request)) {
        WriteSettingsSection(*path, chart.KindName, text);
    }
}

bool ImportTemplate(TActivityChart& chart, const std::string& path) {
    // An empty read is reported as a corrupted file.
    const std::string text = ReadSettingsFile(path, "default");
    if (text.empty()) {
        ShowError(Corrupted);
        return false;
    }
    try {
        TSettingsHandle file(text);
        if (!file.IsObject(chart.KindName)) {
            ShowError("Error: No settings for the current chart type found in the selected file.");
            return false;
        }
        // Works on a copy of the kind's object, so stripping keys leaves the file text unchanged.
        TSettingsHandle section(file.Get(chart.KindName).AsString());
        DropRuntimeKeys(section);
        chart.ApplySettings(section.ToText());
    } catch (const TChartSettingsError& error) {
        ShowError(path + ": " + error.what());
        return false;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        ShowError(Corrupted);
        return false;
    }
    return true;
}

bool ImportTemplateCommand(TActivityChart& chart) {
    TFileDialogRequest request;
    request.Title = "Import template";
    request.Filter = "Configuration file (*.cfg)|*.cfg|All files (*.*)|*.*";
    request.DefaultExtension = "cfg";
    const std::vector<std::string> files = UserDialogs().AskOpenFileNames(request);
    // Only the first file is used; a cancelled dialog returns false without any message.
    return !files.empty() && ImportTemplate(chart, files.front());
}
