// lumeroc-cli render: a chart of ADF files drawn into a PNG or EPS file, as the graphic export draws it,
// and its log written as text files.

#include "charts/ChrActogram.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "cli/Command.h"
#include "cli/LogFiles.h"
#include "cli/SizeArgument.h"
#include "data/ActivityData.h"
#include "platform/ScriptedDialogs.h"
#include "render/FileTargets.h"
#include "settings/SettingsManager.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

struct TRenderOptions {
    std::vector<std::string> Adfs;
    int Channel = 0;
    std::string Settings;
    std::string Out;
    std::string Size;
    std::string Kind = "actogram";
    std::string Log;
};

// The chart class of a kind; statistical charts start from the variant their grouping names.
std::unique_ptr<TActivityChart> ChartOfKind(const std::string& kind, const TSettingsHandle& settings) {
    if (kind == "statistical") {
        const std::string variant = settings.Get("Data.Grouping.Type").AsString() == "Time" ? "Time"
                                    : settings.Get("Data.Grouping.Overlap").AsBoolean()     ? "Rhythm"
                                                                                             : "Date";
        return std::make_unique<TStatisticalChart>(variant);
    }
    if (kind == "timebudget") {
        return std::make_unique<TTimeBudgetChart>();
    }
    if (kind == "cosinor") {
        return std::make_unique<TCosinorChart>();
    }
    return std::make_unique<TActogram>();
}

// The dataset an --adf argument or a dataset ID names: the file as given, its name alone, or an ID.
const TActivityData* DatasetOfName(const std::string& name, const std::vector<std::string>& files,
                                   const std::vector<TActivityData*>& loaded) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (name == files[i] || name == std::filesystem::path(files[i]).filename().string()) {
            return loaded[i];
        }
    }
    const int index = DatasetList.IndexOfID(name);
    return index < 0 ? nullptr : &DatasetList[index];
}

// A statistical chart needs its grouping, its period and a series, a time budget (whose grouping is fixed)
// or a cosinor chart its period and a series; each series names its dataset by ID or by the file name of an --adf file, and
// takes the first file's without one. The settings end with IDs.
bool ResolveSeriesDatasets(const std::string& kind, TSettingsHandle& settings, const std::vector<std::string>& files,
                           const std::vector<TActivityData*>& loaded) {
    if (kind == "statistical" && !settings.IsObject("Data.Grouping")) {
        std::cerr << "render: a statistical chart needs \"Data.Grouping\", \"Data.Dates\" and at least one "
                     "entry in \"Data.Series\".\n";
        return false;
    }
    if (!settings.IsObject("Data.Dates") || settings.CountOf("Data.Series") == 0) {
        std::cerr << "render: a " << kind << " chart needs \"Data.Dates\" and at least one entry in "
                  << "\"Data.Series\".\n";
        return false;
    }
    for (int i = 0; i < settings.CountOf("Data.Series"); ++i) {
        const std::string key = "Data.Series." + std::to_string(i) + ".Dataset";
        const std::string name = settings.Exists(key) ? settings.Get(key).AsString() : files.front();
        const TActivityData* dataset = DatasetOfName(name, files, loaded);
        if (!dataset) {
            std::cerr << "render: the dataset \"" << name << "\" of series " << i + 1
                      << " is neither the ID nor the file name of an --adf file.\n";
            return false;
        }
        settings.Set(key, QuoteJSON(dataset->ID()));
    }
    return true;
}

// Applies the settings to the chart as the program would; false (with a message) when they are rejected.
bool ApplyRenderSettings(TActivityChart& chart, const TRenderOptions& options, const std::string& settings,
                         const std::vector<TActivityData*>& loaded) {
    if (options.Kind != "actogram") {
        TSettingsHandle handle(settings.empty() ? std::string("{}") : settings);
        if (!ResolveSeriesDatasets(options.Kind, handle, options.Adfs, loaded)) {
            return false;
        }
        chart.RestoreSettingsText(handle.ToText());
        return true;
    }
    chart.ApplySettings("{\"Data.Dataset\":" + std::to_string(DatasetIdentity(loaded.front())) +
                        ",\"Data.Channel\":" + std::to_string(options.Channel) + "}");
    if (!settings.empty()) {
        chart.ApplySettings(settings);
    }
    return true;
}

// The settings text itself, or the content of the file after "@".
bool ReadSettingsText(const std::string& option, std::string& text) {
    if (option.empty() || option[0] != '@') {
        text = option;
        return true;
    }
    std::ifstream file(option.substr(1), std::ios::binary);
    if (!file) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

int RunRender(const TRenderOptions& options) {
    int outWidth = 0;
    int outHeight = 0;
    if (!options.Size.empty()) {
        const std::optional<TSizeArgument> size = ParseSizeArgument(options.Size);
        if (!size) {
            std::cerr << "render: \"" << options.Size
                      << "\" is not a size WIDTHxHEIGHT, such as 1200x1000.\n";
            return ExitUsage;
        }
        outWidth = size->Width;
        outHeight = size->Height;
    }
    std::string settings;
    if (!ReadSettingsText(options.Settings, settings)) {
        std::cerr << "render: cannot read the settings file \"" << options.Settings.substr(1) << "\".\n";
        return ExitRejected;
    }
    TScopedScriptedDialogs dialogs(&std::cerr);
    std::unique_ptr<TRenderTarget> target = CreateFileTarget(options.Out);
    if (!target) {
        std::cerr << "render: \"" << options.Out << "\" is neither a .png nor an .eps file.\n";
        return ExitUsage;
    }
    // Datasets rather than indices, which move as later files are inserted in title order.
    std::vector<TActivityData*> loaded;
    for (const std::string& file : options.Adfs) {
        const int index = DatasetList.LoadFile(file, "");
        if (index < 0) {
            return ExitRejected;
        }
        loaded.push_back(&DatasetList[index]);
    }
    // As in the program, whose new charts take the first of the built-in palettes.
    PaletteList().ResetToBuiltIn();
    std::unique_ptr<TActivityChart> chart;
    try {
        chart = ChartOfKind(options.Kind, TSettingsHandle(settings.empty() ? std::string("{}") : settings));
        if (!ApplyRenderSettings(*chart, options, settings, loaded)) {
            return ExitRejected;
        }
    } catch (const TSettingsError& error) {
        std::cerr << "render: the settings are not a JSON object: " << error.what() << "\n";
        return ExitRejected;
    } catch (const TChartSettingsError& error) {
        std::cerr << "render: " << error.what() << "\n";
        return ExitRejected;
    }
    if (!dialogs.Messages.empty()) {
        return ExitRejected;
    }
    // The picture on screen would have the canvas size; the export scales that canvas to the output.
    chart->Bitmap.SetSize(chart->Integer("Canvas.Width", 600), chart->Integer("Canvas.Height", 500));
    if (chart->Bitmap.IsEmpty()) {
        std::cerr << "render: the canvas has no area.\n";
        return ExitRejected;
    }
    if (outWidth == 0) {
        outWidth = chart->Bitmap.GetWidth();
        outHeight = chart->Bitmap.GetHeight();
    }
    dialogs.SaveFileNames.push_back(options.Out);
    if (!target->InitForBitmap(chart->Bitmap, outWidth, outHeight)) {
        std::cerr << "render: the target cannot draw at " << outWidth << "x" << outHeight << ".\n";
        return ExitRejected;
    }
    chart->Draw(*target);
    // Destroying the target writes the file.
    target.reset();
    if (!dialogs.Messages.empty()) {
        return ExitRejected;
    }
    return options.Log.empty() || WriteLogSections(chart->Log, options.Log) ? ExitSuccess : ExitRejected;
}

const TCommandRegistration Registration("render", [](CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TRenderOptions>();
    auto* command = app.add_subcommand(
        "render", "Draw a chart of an ADF file into a PNG or EPS file (the extension picks the target): the "
                  "chart kind's defaults, the dataset's channel, then the given settings fragment.");
    command->add_option("--adf", options->Adfs, "an ADF file; the charts of series (statistical, timebudget, cosinor) take several")
        ->required()
        ->check(CLI::ExistingFile);
    command->add_option("--channel", options->Channel, "channel 0, 1 or 2 (temperature); default 0")
        ->check(CLI::Range(0, 2));
    command->add_option("--settings", options->Settings,
                        "a JSON object of settings (dotted keys allowed), or @FILE to read it from a file");
    command->add_option("--out", options->Out, "the file to write, FILE.png or FILE.eps")->required();
    command->add_option("--size", options->Size, "output size WIDTHxHEIGHT (default the canvas size)");
    command->add_option("--kind", options->Kind,
                        "chart kind: actogram (default), statistical, timebudget or cosinor, whose \"Data.Series\" "
                        "entries name their dataset by ID or --adf file name (the first file without one)")
        ->check(CLI::IsMember({"actogram", "statistical", "timebudget", "cosinor"}));
    command->add_option("--log", options->Log,
                        "after drawing, write every section of the chart's log as <section>.txt into this folder");
    command->callback([options, &context] { context.ExitCode = RunRender(*options); });
});

} // namespace
