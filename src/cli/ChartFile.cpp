#include "cli/ChartFile.h"

#include "app/GraphicExport.h"
#include "app/Templates.h"
#include "charts/ChrActivity.h"
#include "cli/Command.h"
#include "cli/LogFiles.h"
#include "cli/SizeArgument.h"
#include "settings/SettingsFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

bool ReadSettingsText(const std::string& option, std::string& text) {
    if (option.empty() || option[0] != '@') {
        text = option;
        return true;
    }
    std::optional<std::string> file = ReadLimitedFile(option.substr(1));
    if (!file) {
        return false;
    }
    text = std::move(*file);
    return true;
}

namespace {

// False when the template or the settings are refused; a chart reports settings it cannot use through
// the dialogs and changes nothing, which the command must not draw as if they were applied.
bool ApplyTemplateAndSettings(TActivityChart& chart, const std::string& templateFile, const std::string& settings,
                              const TScriptedDialogs& dialogs) {
    if (!templateFile.empty() && !ImportTemplate(chart, templateFile)) {
        return false;
    }
    const std::size_t messages = dialogs.Messages.size();
    try {
        if (!settings.empty()) {
            chart.ApplySettings(settings);
        }
    } catch (const TSettingsError& error) {
        std::cerr << "render: the settings are not a JSON object: " << error.what() << "\n";
        return false;
    } catch (const TChartSettingsError& error) {
        std::cerr << "render: " << error.what() << "\n";
        return false;
    }
    return dialogs.Messages.size() == messages;
}

int DrawChartToFile(TActivityChart& chart, const std::string& out, const std::string& size,
                    TScriptedDialogs& dialogs) {
    std::string extension = std::filesystem::path(out).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png" && extension != ".eps") {
        std::cerr << "render: \"" << out << "\" is neither a .png nor an .eps file.\n";
        return ExitUsage;
    }
    const TOutputFormat format = extension == ".png" ? TOutputFormat::PNG : TOutputFormat::EPS;
    // The picture on screen has the canvas size; the export scales that canvas to the output.
    chart.Bitmap.SetSize(chart.Integer(Keys::Canvas::Width, 600), chart.Integer(Keys::Canvas::Height, 500));
    if (chart.Bitmap.IsEmpty()) {
        std::cerr << "render: the canvas has no area.\n";
        return ExitRejected;
    }
    int outWidth = chart.Bitmap.GetWidth();
    int outHeight = chart.Bitmap.GetHeight();
    if (!size.empty()) {
        const std::optional<TSizeArgument> parsed = ParseOutputSize(size, format);
        if (!parsed) {
            std::cerr << "render: \"" << size
                      << "\" is not a size for this format: WIDTHxHEIGHT with px for "
                         "PNG (1200x1000), pt, in, cm or mm for EPS (210x297mm).\n";
            return ExitUsage;
        }
        outWidth = parsed->Width;
        outHeight = parsed->Height;
    }
    const std::size_t messages = dialogs.Messages.size();
    dialogs.SaveFileNames.push_back(out);
    const bool prepared = ExportChart(chart, format, outWidth, outHeight);
    dialogs.SaveFileNames.clear();
    if (!prepared) {
        if (dialogs.Messages.size() == messages) {
            std::cerr << "render: the target cannot draw at " << outWidth << "x" << outHeight << ".\n";
        }
        return ExitRejected;
    }
    return dialogs.Messages.size() == messages ? ExitSuccess : ExitRejected;
}

} // namespace

int RenderChart(TActivityChart& chart, const std::string& out, const TChartRenderOptions& options,
                const std::string& settings, const std::string& logFolder, TScriptedDialogs& dialogs) {
    if (!ApplyTemplateAndSettings(chart, options.Template, settings, dialogs)) {
        return ExitRejected;
    }
    const int code = DrawChartToFile(chart, out, options.Size, dialogs);
    if (code == ExitSuccess && options.WriteLog && !WriteLogSections(chart.Log, logFolder)) {
        return ExitRejected;
    }
    return code;
}
