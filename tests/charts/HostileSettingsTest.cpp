// Hostile numbers in chart settings, as a workspace, a template or `render --settings` can bring them: every
// number key of the table, on every chart kind, through ApplySettings (what those paths call). Each value
// either draws or is refused naming its key, with the chart's settings left as they were. A hang or an
// exhausted memory here is the fault this guards against; the sanitizer build also checks every conversion.

#include "charts/ChartImage.h"
#include "charts/ChrActogram.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// 2010-01-01 in days since 2000-01-01.
constexpr int January2010 = 3653;

// Each number key receives these in turn on one chart: the two extremes of a double, a small
// negative, zero, a large count, and a string where a number is due.
const char* const HostileValues[] = {"-1e308", "-1", "0", "1e9", "1e308", R"("x")"};

// One chart kind: a name for failure messages, a factory for a fresh chart, and the settings that
// make it draw the test dataset.
struct TKindSetup {
    const char* Name;
    std::function<std::unique_ptr<TActivityChart>()> Make;
    // Settings that make the chart draw the test dataset; "#" stands for the dataset's identity.
    std::string Settings;
};

// A series entry with its numeric fields filled in, used by the Statistical and Cosinor kinds.
const std::string SeriesEntry = R"({"Dataset":#,"Channel":0,"Description":"fox","Color":255,"LineWidth":1,)"
                                R"("Axis":1,"StartDate":-1,"EndDate":-1,"Analysis":"mean"})";
// Days 3653 to 3656, which is 1 to 4 January 2010.
const std::string Dates = R"("Data.Dates":{"StartDate":3653,"EndDate":3656})";

const std::vector<TKindSetup>& KindSetups() {
    // Built once on first use. The Actogram names its dataset and channel directly, while the
    // other kinds list series; Timebudget also needs day and night intervals.
    static const std::vector<TKindSetup> setups{
        {"Actogram", [] { return std::make_unique<TActogram>(); }, R"({"Data.Dataset":#,"Data.Channel":0})"},
        {"Statistical", [] { return std::make_unique<TStatisticalChart>("Date"); },
         R"({"Data.Grouping":{"Type":"Date","Start":3653,"Step":"1d","Overlap":false},)" + Dates +
             R"(,"Data.Series":[)" + SeriesEntry + "]}"},
        {"Cosinor", [] { return std::make_unique<TCosinorChart>(); },
         "{" + Dates + R"(,"Data.Series":[)" + SeriesEntry + "]}"},
        {"Timebudget", [] { return std::make_unique<TTimeBudgetChart>(); },
         R"({"Data.Intervals":[{"Name":"Day","Position":21600},{"Name":"Night","Position":64800}],)" + Dates +
             R"(,"Data.Series":[{"Dataset":#,"Channel":0,"Analysis":"actt,1,h","Description":"fox"}]})"},
    };
    return setups;
}

std::string WithIdentity(std::string text, int identity) {
    // Each search starts again from the beginning after a replacement, and the loop ends because
    // the inserted digits contain no '#'.
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#')) {
        text.replace(at, 1, std::to_string(identity));
    }
    return text;
}

// The paths of every number key a chart reads: the table's own, and those of the first series entry and of
// the first marker of each axis that has markers.
std::vector<std::string> NumberPaths() {
    std::vector<std::string> paths;
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        const std::string code = entry.CodeName;
        // Connection, cache-record and marker keys are left out; markers come back below as
        // element 0 of each axis list.
        if (entry.Key.ValueType() != TSettingsKeyType::Number || code.starts_with("Connection::") ||
            code.starts_with("CacheRecord::") || code.starts_with("Marker::")) {
            continue;
        }
        // Series entry keys are addressed inside element 0 of Data.Series.
        paths.push_back(code.starts_with("SeriesEntry::") ? ElementPath(Keys::Data::Series, 0, entry.Key)
                                                          : std::string(entry.Key.Path()));
    }
    for (const TListKey* markers :
         {&Keys::AxisBottom::Markers, &Keys::AxisLeft::Markers, &Keys::AxisRight::Markers}) {
        // DrawingChart gives every axis one marker, so element 0 exists on each of these lists.
        paths.push_back(ElementPath(*markers, 0, Keys::Marker::Position));
    }
    return paths;
}

class HostileSettings : public ::testing::Test {
protected:
    // The value function gives second / 400, for example 90 at second 36000; SetID gives the
    // dataset a fixed ID.
    HostileSettings() : Data(EncodeDate(2010, 1, 1), 4, 3600, [](int, int second) { return second / 400; }) {
        Data.Dataset->SetID("Fox00001");
    }

    // Order matters: the dataset adopts the chart and the image is attached before any settings
    // arrive. The canvas and markers go first, then the kind's own settings with # replaced by the
    // dataset identity.
    std::unique_ptr<TActivityChart> DrawingChart(const TKindSetup& setup) {
        std::unique_ptr<TActivityChart> chart = setup.Make();
        Data.Adopt(*chart);
        chart->AttachImage(&Image);
        // A small canvas keeps the thousands of drawings quick.
        chart->ApplySettings(
            R"({"Canvas.Width":160,"Canvas.Height":120,"AxisBottom.Markers":[{"Position":3654}],)"
            R"("AxisLeft.Markers":[{"Position":1}],"AxisRight.Markers":[{"Position":1}]})");
        chart->ApplySettings(WithIdentity(setup.Settings, Data.Identity()));
        return chart;
    }

    TTestDataset Data;
    TOffscreenImage Image;
    TScopedScriptedDialogs Dialogs;
};

// Every kind, every number path, every hostile value: a fresh chart per path, while the six values
// for that path go onto the same chart one after another, so an accepted value is the starting
// point for the next. Anything thrown other than TChartSettingsRefused fails; a refusal must quote
// the path and leave the settings text as it was.
TEST_F(HostileSettings, EveryNumberKeyDrawsOrIsRefusedNamingTheKey) {
    const std::vector<std::string> paths = NumberPaths();
    for (const TKindSetup& setup : KindSetups()) {
        for (const std::string& path : paths) {
            const std::unique_ptr<TActivityChart> chart = DrawingChart(setup);
            for (const char* value : HostileValues) {
                const std::string before = chart->Settings.ToText();
                try {
                    // The path is sent as one dotted key, for example
                    // {"Data.Series.0.LineWidth":-1}.
                    chart->ApplySettings("{\"" + path + "\":" + value + "}");
                } catch (const TChartSettingsRefused& error) {
                    EXPECT_NE(std::string(error.what()).find('"' + path + '"'), std::string::npos)
                        << setup.Name << " " << path << "=" << value << ": " << error.what();
                    EXPECT_EQ(chart->Settings.ToText(), before) << setup.Name << " " << path << "=" << value;
                }
            }
        }
    }
}

TEST_F(HostileSettings, RefusalsKeepTheChartsSettingsAndNameTheKey) {
    struct TCase {
        std::string Fragment;
        std::string Key;
    };
    // The cases are a near-zero font and a nested object reported by its dotted path. They include
    // the largest 64-bit and 32-bit signed integers and a 20000 by 20000 canvas refused under
    // Canvas.Width. The last are a number given as a string and an object where a number is due.
    const TCase cases[] = {
        {R"({"Axes.FontSize":1e-9})", "Axes.FontSize"},
        {R"({"Axes":{"FrameWidth":-1e308}})", "Axes.FrameWidth"},
        {R"({"AxisLeft.TextAngle":1e17})", "AxisLeft.TextAngle"},
        {R"({"Data.DaysPerLine":0})", "Data.DaysPerLine"},
        {R"({"Data.DaysPerLine":0.001})", "Data.DaysPerLine"},
        {R"({"Data.UpperThreshold":9223372036854775807})", "Data.UpperThreshold"},
        {R"({"Axes.EndDate":2147483647})", "Axes.EndDate"},
        {R"({"Canvas.Width":20000,"Canvas.Height":20000})", "Canvas.Width"},
        {R"({"Axes.FontSize":"1e-9"})", "Axes.FontSize"},
        {R"({"Axes.LowMarginX":{"a":1}})", "Axes.LowMarginX"},
    };
    // front() is the Actogram; since every case must be refused, one snapshot taken before them
    // serves all.
    const std::unique_ptr<TActivityChart> chart = DrawingChart(KindSetups().front());
    const std::string before = chart->Settings.ToText();
    for (const TCase& c : cases) {
        try {
            chart->ApplySettings(c.Fragment);
            ADD_FAILURE() << c.Fragment << " was accepted";
        } catch (const TChartSettingsRefused& error) {
            EXPECT_NE(std::string(error.what()).find('"' + c.Key + '"'), std::string::npos) << error.what();
        }
        EXPECT_EQ(chart->Settings.ToText(), before) << c.Fragment;
    }
    // The width set by DrawingChart survives every refused fragment.
    EXPECT_EQ(chart->Integer(Keys::Canvas::Width), 160);
    // A refused series entry names its place in the list.
    const std::unique_ptr<TActivityChart> series = DrawingChart(KindSetups()[1]);
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the refusal.
    EXPECT_THROW(
        {
            try {
                series->ApplySettings(R"({"Data.Series.0.LineWidth":1e308})");
            } catch (const TChartSettingsRefused& error) {
                EXPECT_NE(std::string(error.what()).find("\"Data.Series.0.LineWidth\""), std::string::npos);
                throw;
            }
        },
        TChartSettingsRefused);
}

TEST_F(HostileSettings, RefusedSavedChartIsKeptUnchangedForSaving) {
    for (const TKindSetup& setup : KindSetups()) {
        const std::unique_ptr<TActivityChart> source = DrawingChart(setup);
        // The saved text of a drawing chart, with the left axis text angle set to a refused value.
        TSettingsHandle saved(source->SaveSettingsText());
        saved.Set(Keys::AxisLeft::TextAngle, "1e17");
        const std::string text = saved.ToText();

        const std::unique_ptr<TActivityChart> restored = setup.Make();
        Data.Adopt(*restored);
        restored->AttachImage(&Image);
        // Restoring refuses the text, yet the chart keeps it verbatim: saving returns exactly the
        // refused text.
        EXPECT_THROW(restored->RestoreSettingsText(text), TChartSettingsRefused) << setup.Name;
        EXPECT_EQ(restored->SaveSettingsText(), text) << setup.Name;
    }
}

} // namespace
