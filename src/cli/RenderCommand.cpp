// lumeroc-cli render: a chart of ADF files drawn into a PNG or EPS file, as the graphic export draws it,
// and its log written as text files. The forms that draw the charts of a workspace file are in
// WorkspaceRender.cpp.

#include "charts/ChartRegistry.h"
#include "charts/ChrStatistical.h"
#include "charts/Palette.h"
#include "cli/ChartFile.h"
#include "cli/Command.h"
#include "cli/CommandWorkspace.h"
#include "cli/TextRecordingOptions.h"
#include "cli/WorkspaceRender.h"
#include "data/ADFReader.h"
#include "data/RecordingFile.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsManager.h"

#include <filesystem>
#include <iostream>

namespace {

struct TRenderOptions {
    std::vector<std::string> Adfs;
    int Channel = 0;
    std::string Kind = "actogram";
    std::string AddToWorkspace;
    TChartRenderOptions Chart;
    TWorkspaceRenderOptions Workspace;
    TTextRecordingOptions Text;
};

// The dataset an --adf argument or a dataset ID names: the file as given, its name alone (its first
// dataset), an ID, or the title of a dataset of the files (an individual of a text file).
const TActivityData* DatasetOfName(const std::string& name, const std::vector<std::string>& files,
                                   const std::vector<std::vector<TActivityData*>>& loaded,
                                   const TActivityDataList& datasets) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (name == files[i] || name == std::filesystem::path(files[i]).filename().string()) {
            return loaded[i].front();
        }
    }
    for (const std::vector<TActivityData*>& file : loaded) {
        for (const TActivityData* dataset : file) {
            if (dataset->Title() == name) {
                return dataset;
            }
        }
    }
    const int index = datasets.IndexOfID(name);
    return index < 0 ? nullptr : &datasets[index];
}

// A statistical chart needs its grouping, its period and a series, the other series kinds (whose grouping
// is fixed) their period and a series; each series names its dataset by ID or by the file name of an --adf
// file, and takes the first file's without one. The settings end with the datasets' session identities.
bool ResolveSeriesDatasets(int kind, TSettingsHandle& settings, const std::vector<std::string>& files,
                           const std::vector<std::vector<TActivityData*>>& loaded,
                           const TActivityDataList& datasets) {
    if (kind == ChartStatistical && !settings.IsObject(Keys::Data::Grouping::Object)) {
        std::cerr << "render: a statistical chart needs \"Data.Grouping\", \"Data.Dates\" and at least one "
                     "entry in \"Data.Series\".\n";
        return false;
    }
    if (!settings.IsObject(Keys::Data::Dates::Object) || settings.CountOf(Keys::Data::Series) == 0) {
        std::cerr << "render: a " << ChartKindNames[kind] << " chart needs \"Data.Dates\" and at least one "
                  << "entry in \"Data.Series\".\n";
        return false;
    }
    for (int i = 0; i < settings.CountOf(Keys::Data::Series); ++i) {
        const std::string key = ElementPath(Keys::Data::Series, i, Keys::SeriesEntry::Dataset);
        const std::string name = settings.Exists(key) ? settings.Get(key).AsString() : files.front();
        const TActivityData* dataset = DatasetOfName(name, files, loaded, datasets);
        if (!dataset) {
            std::cerr << "render: the dataset \"" << name << "\" of series " << i + 1
                      << " is neither the ID nor the file name of an --adf file, nor an individual of one.\n";
            return false;
        }
        settings.Set(key, std::to_string(datasets.IdentityOf(dataset)));
    }
    return true;
}

// A new chart of the kind; a statistical chart is made for the variant its grouping names, as the chart
// commands make it, which titles its bottom axis "Date" or "Time".
std::unique_ptr<TActivityChart> NewChart(int kind, const TSettingsHandle& settings) {
    if (kind != ChartStatistical) {
        return CreateChart(kind);
    }
    const std::string variant = settings.Get(Keys::Data::Grouping::Type).AsString() == "Time" ? "Time"
                                : settings.Get(Keys::Data::Grouping::Overlap).AsBoolean()     ? "Rhythm"
                                                                                              : "Date";
    return std::make_unique<TStatisticalChart>(variant);
}

int RunRender(const TRenderOptions& options) {
    if (options.Adfs.empty() || options.Chart.Out.empty()) {
        std::cerr << "render: --adf FILE and --out FILE are needed (or --workspace).\n";
        return ExitUsage;
    }
    std::string settings;
    if (!ReadSettingsText(options.Chart.Settings, settings)) {
        std::cerr << "render: cannot read the settings file \"" << options.Chart.Settings.substr(1)
                  << "\".\n";
        return ExitRejected;
    }
    TScopedScriptedDialogs dialogs(&std::cerr);
    // With --add-to-workspace the chart joins that workspace (made when missing) beside its charts.
    TCommandWorkspace workspace;
    TActivityDataList& datasets = workspace.Workspace().Datasets();
    std::error_code error;
    if (!options.AddToWorkspace.empty() && std::filesystem::exists(options.AddToWorkspace, error) &&
        !workspace.Open(options.AddToWorkspace)) {
        return ExitRejected;
    }
    TTextImportSettings textSettings;
    std::string usage;
    if (!TextImportSettings(options.Text, textSettings, usage)) {
        std::cerr << "render: " << usage << '\n';
        return ExitUsage;
    }
    // Datasets rather than indices, which move as later files are inserted in title order.
    std::vector<std::vector<TActivityData*>> loaded;
    for (const std::string& file : options.Adfs) {
        const int index =
            datasets.IndexOfFile(std::filesystem::absolute(file, error).lexically_normal().string());
        if (index >= 0) {
            loaded.push_back({&datasets[index]});
            continue;
        }
        TRecordingFile recording = LoadRecordingFile(file, textSettings);
        if (!recording.Message.empty()) {
            std::cerr << (recording.IsText ? "" : std::string(ADFLoadCaption) + ": ") << recording.Message
                      << '\n';
            return ExitRejected;
        }
        loaded.push_back(AddRecordingDatasets(datasets, recording, file));
    }
    // As in the program, whose new charts take the first of the built-in palettes.
    PaletteList().ResetToBuiltIn();
    const int kind = ChartKindOfName(options.Kind);
    std::unique_ptr<TActivityChart> chart;
    if (kind == ChartActogram) {
        chart = CreateChart(kind);
        workspace.Workspace().Adopt(*chart);
        const TActivityData& dataset = *loaded.front().front();
        const TChannelRange range = dataset.ChannelRange(options.Channel);
        TSettingsFragment fragment;
        fragment.Number(Keys::Data::Dataset, datasets.IdentityOf(&dataset))
            .Number(Keys::Data::Channel, options.Channel);
        // ADF data keep the defaults' thresholds, spanning their bytes.
        if (dataset.TextImport) {
            fragment.Number(Keys::Data::LowerThreshold, range.Low)
                .Number(Keys::Data::UpperThreshold, range.High);
        }
        chart->ApplySettings(fragment.Object());
    } else {
        try {
            TSettingsHandle handle(settings.empty() ? std::string("{}") : settings);
            if (!ResolveSeriesDatasets(kind, handle, options.Adfs, loaded, datasets)) {
                return ExitRejected;
            }
            chart = NewChart(kind, handle);
            workspace.Workspace().Adopt(*chart);
            settings = handle.ToText();
        } catch (const TSettingsError& error) {
            std::cerr << "render: the settings are not a JSON object: " << error.what() << "\n";
            return ExitRejected;
        }
    }
    const int code =
        RenderChart(*chart, options.Chart.Out, options.Chart, settings, options.Chart.Log, dialogs);
    if (code == ExitSuccess && !options.AddToWorkspace.empty()) {
        workspace.AddChart(std::move(chart));
        return workspace.Workspace().Save(options.AddToWorkspace) ? ExitSuccess : ExitRejected;
    }
    return code;
}

const TCommandRegistration Registration("render", [](CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TRenderOptions>();
    auto* command = app.add_subcommand(
        "render",
        "Draw a chart of ADF files into a PNG, EPS, PDF or SVG file (the extension picks the target): the "
        "chart kind's defaults, the dataset's channel, a template, then the given settings fragment. "
        "With --workspace: charts of a workspace file.");
    command
        ->add_option("--adf", options->Adfs,
                     "an ADF file or a text recording (CSV, TSV); the series chart kinds take several")
        ->check(CLI::ExistingFile);
    command->add_option("--channel", options->Channel, "channel 0, 1 or 2 (temperature); default 0")
        ->check(CLI::Range(0, 2));
    command->add_option("--settings", options->Chart.Settings,
                        "a JSON object of settings (dotted keys allowed), or @FILE to read it from a file");
    command
        ->add_option("--template", options->Chart.Template,
                     "a configuration file (.cfg) whose section for the chart's kind is imported first")
        ->check(CLI::ExistingFile);
    command->add_option("--out", options->Chart.Out, "the file to write, FILE.png, .eps, .pdf or .svg");
    command->add_option(
        "--size", options->Chart.Size,
        "output size WIDTHxHEIGHT (default the canvas size): px for PNG; pt, in, cm, mm for EPS and PDF; "
        "any of them for SVG");
    command
        ->add_option("--kind", options->Kind,
                     "chart kind: actogram (default), statistical, timebudget, cosinor or periodogram; the "
                     "series kinds' "
                     "\"Data.Series\" entries name their dataset by ID or --adf file name (the first file "
                     "without one)")
        ->check([](const std::string& kind) {
            return ChartKindOfName(kind) < 0 ? "no chart kind \"" + kind + "\"" : std::string();
        });
    command->add_option("--add-to-workspace", options->AddToWorkspace,
                        "also add the chart (and its datasets) to this workspace file, made when missing");
    command
        ->add_option_function<std::string>(
            "--log",
            [options](const std::string& folder) {
                options->Chart.WriteLog = true;
                options->Chart.Log = folder;
            },
            "write the chart's log sections as <section>.txt into this folder (with --all: optional, one "
            "folder per chart)")
        ->expected(0, 1);
    AddTextRecordingOptions(*command, options->Text);
    AddWorkspaceRenderOptions(*command, options->Workspace);
    command->callback([options, &context] {
        context.ExitCode = options->Workspace.Workspace.empty()
                               ? RunRender(*options)
                               : RunWorkspaceRender(options->Workspace, options->Chart);
    });
});

} // namespace
