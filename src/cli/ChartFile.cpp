/*
 * Renders one chart to a file for the command line. RenderChart applies the template and the
 * settings fragment, draws through ExportChart, then writes the log sections. Each step checks the
 * count of dialogs.Messages: a message shown during a step makes it fail even when the step itself
 * returned success. The output's extension picks the format, and the chart's canvas gives the size
 * unless a size argument replaces it.
 */
#include "cli/ChartFile.h"

#include "app/GraphicExport.h"
#include "app/Templates.h"
#include "charts/ChrActivity.h"
#include "cli/Command.h"
#include "cli/SizeArgument.h"
#include "settings/SettingsFiles.h"
#include "study/ChartOutputFiles.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <unistd.h>

bool ReadSettingsText(const std::string& option, std::string& text) {
    // Only a leading "@" names a file; any other text, the empty one included, is the fragment
    // itself.
    if (option.empty() || option[0] != '@') {
        text = option;
        return true;
    }
    std::optional<std::string> file = ReadLimitedFile(option.substr(1));
    // The file could not be read, and text is left unchanged.
    if (!file) {
        return false;
    }
    text = std::move(*file);
    return true;
}

namespace {

// Said before anything is drawn, in words the user can act on; the file is still written through a
// temporary file, which reports any later failure.
bool CheckOutputFolder(const std::string& out) {
    const std::filesystem::path parent = std::filesystem::path(out).parent_path();
    // A bare file name such as "chart.png" has no parent, so the current folder is checked.
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << "render: the folder \"" << folder.string() << "\" does not exist.\n";
        return false;
    }
    // is_directory says nothing about permission, so write access is checked separately with
    // access(2).
    if (::access(folder.c_str(), W_OK) != 0) {
        std::cerr << "render: the folder \"" << folder.string() << "\" cannot be written.\n";
        return false;
    }
    return true;
}

// False when the template or the settings are refused; a chart reports settings it cannot use through
// the dialogs and changes nothing, which the command must not draw as if they were applied.
bool ApplyTemplateAndSettings(TActivityChart& chart, const std::string& templateFile,
                              const std::string& settings, const TScriptedDialogs& dialogs) {
    // An empty template name skips the import; a failed import stops before any settings are
    // merged.
    if (!templateFile.empty() && !ImportTemplate(chart, templateFile)) {
        return false;
    }
    // Remembered before the merge: the chart reports settings it cannot use as messages rather
    // than by throwing, so a grown count means they were not applied.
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
    // The format is checked first, so a wrong extension is a usage error (exit 2) before the
    // folder or the chart is touched.
    const std::optional<TOutputFormat> known =
        OutputFormatOfExtension(std::filesystem::path(out).extension().string());
    if (!known) {
        std::cerr << "render: \"" << out << "\" is not a .png, .eps, .pdf or .svg file.\n";
        return ExitUsage;
    }
    const TOutputFormat format = *known;
    if (!CheckOutputFolder(out)) {
        return ExitRejected;
    }
    // The picture on screen has the canvas size; the export scales that canvas to the output.
    chart.Bitmap.SetSize(chart.Integer(Keys::Canvas::Width, 600), chart.Integer(Keys::Canvas::Height, 500));
    // A width or height of zero in the settings leaves no area to draw.
    if (chart.Bitmap.IsEmpty()) {
        std::cerr << "render: the canvas has no area.\n";
        return ExitRejected;
    }
    int outWidth = chart.Bitmap.GetWidth();
    int outHeight = chart.Bitmap.GetHeight();
    // Without a size argument, EPS and PDF take the canvas size in non-pixel units and PNG and SVG
    // take it as pixels. A parsed size brings its own unit, e.g. "210x297mm" for PDF.
    bool pixels = format != TOutputFormat::EPS && format != TOutputFormat::PDF;
    if (!size.empty()) {
        const std::optional<TSizeArgument> parsed = ParseOutputSize(size, format);
        if (!parsed) {
            std::cerr
                << "render: \"" << size
                << "\" is not a size for this format: WIDTHxHEIGHT with px for "
                   "PNG (1200x1000), pt, in, cm or mm for EPS and PDF (210x297mm), any of them for SVG.\n";
            return ExitUsage;
        }
        outWidth = parsed->Width;
        outHeight = parsed->Height;
        pixels = parsed->Pixels;
    }
    const std::size_t messages = dialogs.Messages.size();
    // The export asks for its file name through the scripted dialogs, and the queued name answers
    // that request. Clearing it afterwards keeps a leftover name from answering any later save
    // dialog.
    dialogs.SaveFileNames.push_back(out);
    const bool prepared = ExportChart(chart, format, outWidth, outHeight, pixels);
    dialogs.SaveFileNames.clear();
    if (!prepared) {
        // The generic size message is printed only when the export showed no message of its own,
        // so the user never gets two reasons.
        if (dialogs.Messages.size() == messages) {
            std::cerr << "render: the target cannot draw at " << outWidth << "x" << outHeight << ".\n";
        }
        return ExitRejected;
    }
    // A message during a successful export still means the file is not as asked, so the exit code
    // is a refusal.
    return dialogs.Messages.size() == messages ? ExitSuccess : ExitRejected;
}

} // namespace

int RenderChart(TActivityChart& chart, const std::string& out, const TChartRenderOptions& options,
                const std::string& settings, const std::string& logFolder, TScriptedDialogs& dialogs) {
    if (!ApplyTemplateAndSettings(chart, options.Template, settings, dialogs)) {
        return ExitRejected;
    }
    const int code = DrawChartToFile(chart, out, options.Size, dialogs);
    // The log is written only after a successful draw and only when asked for; a non-empty result
    // from WriteLogSections is its error text.
    if (code == ExitSuccess && options.WriteLog) {
        if (const std::string failed = WriteLogSections(chart.Log, logFolder); !failed.empty()) {
            std::cerr << "render: " << failed << "\n";
            return ExitRejected;
        }
    }
    return code;
}
