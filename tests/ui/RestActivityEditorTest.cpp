#include "app/AppTestSupport.h"
#include "charts/ChrStatistical.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "platform/ScriptedDialogs.h"
#include "ui/FindControl.h"
#include "ui/SettingsDialogSupport.h"
#include "ui/dialogs/DlgStatChartSettings.h"
#include "ui/frames/FrmDataSeries.h"
#include "ui/frames/FrmDataSeriesOverview.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList Metrics{QStringLiteral("IS"), QStringLiteral("IV"), QStringLiteral("RA"),
                          QStringLiteral("L5"), QStringLiteral("M10")};

class RestActivityEditorTest : public ::testing::Test {
protected:
    RestActivityEditorTest() { Recording.Dataset->SetTitle("fox.adf"); }
    ~RestActivityEditorTest() override {
        Dialog.reset();
        Chart.reset();
    }
    TDataSeriesFrm* OpenWithSeries(const std::string& variant) {
        Dialog.reset();
        Chart = std::make_unique<TStatisticalChart>(variant);
        Recording.Adopt(*Chart);
        Chart->AttachImage(&Image);
        Dialog = std::make_unique<TStatChartSettingsDialog>(*Chart, AppSettings);
        Dialog->show();
        TDataSeriesFrm* series = Dialog->AddSeries();
        Choose(Control<QComboBox>(series, "DatasetBox"), 0);
        return series;
    }

    static QComboBox* Analysis(TDataSeriesFrm* series) { return Control<QComboBox>(series, "AnalysisBox"); }

    TAppEnvironment Environment;
    TScopedScriptedDialogs Dialogs;
    TTestDataset Recording{EncodeDate(2011, 5, 3), 6, 300, [](int, int second) { return second / 3600; }};
    TOffscreenImage Image;
    std::unique_ptr<TStatisticalChart> Chart;
    TSettings AppSettings;
    TReportReceiver Receiver;
    std::unique_ptr<TStatChartSettingsDialog> Dialog;
};

TEST_F(RestActivityEditorTest, DateAndRhythmSeriesOfferTheMetricsWithAnExplanation) {
    for (const std::string variant : {"Date", "Rhythm", "Time"}) {
        TDataSeriesFrm* series = OpenWithSeries(variant);
        for (const QString& metric : Metrics) {
            const int index = Analysis(series)->findText(metric);
            if (variant == "Time") {
                EXPECT_LT(index, 0) << metric.toStdString();
                continue;
            }
            ASSERT_GE(index, 0) << variant << " " << metric.toStdString();
            EXPECT_FALSE(Analysis(series)->itemData(index, Qt::ToolTipRole).toString().isEmpty())
                << metric.toStdString();
        }
    }
    // Chosen, written and applied: the chart plots the metric.
    TDataSeriesFrm* series = OpenWithSeries("Date");
    Analysis(series)->setCurrentText(QStringLiteral("L5"));
    emit Analysis(series)->activated(Analysis(series)->currentIndex());
    EXPECT_FALSE(Control<QComboBox>(series, "ErrorBarsBox")->isEnabled());
    TSettingsHandle written(Section<TDataSeriesOverviewFrm>(*Dialog, "Data series")->GetFragment().Object());
    EXPECT_EQ(written.Get("Data.Series.0.Analysis").AsString(), "l5");
    EXPECT_EQ(written.Get("Data.Series.0.Description").AsString(), "fox.adf, X, L5");
    Dialog->OKButton()->click();
    ASSERT_EQ(Chart->Series.size(), 1u);
    EXPECT_TRUE(Chart->Series[0]->RestActivity);
    Dialog = std::make_unique<TStatChartSettingsDialog>(*Chart, AppSettings);
    Dialog->show();
    ASSERT_EQ(Dialog->SeriesCount(), 1);
    EXPECT_EQ(Analysis(Dialog->GetSeries(0))->currentText(), "L5");
    EXPECT_TRUE(Dialog->GetSeries(0)->CustomDescription().empty());
}

TEST_F(RestActivityEditorTest, AMetricOnAChartByTimeOfDayMarksItsSection) {
    TDataSeriesFrm* series = OpenWithSeries("Time");
    // As a template of a chart by date would bring it.
    TSettingsHandle entry(R"({"Dataset":)" + std::to_string(Recording.Identity()) +
                          R"(,"Channel":0,"Analysis":"is"})");
    series->ReadSettings(entry);
    Dialog->UpdateValidity();
    EXPECT_EQ(Analysis(series)->currentText(), "IS");
    EXPECT_EQ(Dialog->FindNode("1")->text(0), "1*");
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    Analysis(series)->setCurrentText(QStringLiteral("Mean"));
    Dialog->UpdateValidity();
    EXPECT_EQ(Dialog->FindNode("1")->text(0), "1");
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
}

} // namespace
