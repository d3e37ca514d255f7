/*
 * Checks which series analyses offer the rest-activity metrics, and follows a chosen metric from
 * the series frame to the written settings, the chart and a reopened dialog. The fixture's
 * recording rises by one each hour of the day, the same on every day. OpenWithSeries replaces the
 * chart with one of the given variant, opens its dialog and adds a series over the recording.
 */
#include "ui/SeriesDialogSupport.h"

#include <QPushButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

// The five metric names as the analysis box lists them.
const QStringList Metrics{QStringLiteral("IS"), QStringLiteral("IV"), QStringLiteral("RA"),
                          QStringLiteral("L5"), QStringLiteral("M10")};

class RestActivityEditorTest : public SeriesDialogFixture {
protected:
    RestActivityEditorTest() : SeriesDialogFixture([](int, int second) { return second / 3600; }) {}
    TDataSeriesFrm* OpenWithSeries(const std::string& variant) {
        Open(variant);
        return AddSeries();
    }

    static QComboBox* Analysis(TDataSeriesFrm* series) { return Control<QComboBox>(series, "AnalysisBox"); }
};

TEST_F(RestActivityEditorTest, DateAndRhythmSeriesOfferTheMetricsWithAnExplanation) {
    // Charts by date and rhythm list each metric with a tooltip; a chart by time of day lists
    // none.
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
    // setCurrentText does not emit activated, so the signal is sent by hand to run the frame's
    // handling of a user's choice.
    emit Analysis(series)->activated(Analysis(series)->currentIndex());
    // An L5 series takes no error bars.
    EXPECT_FALSE(Control<QComboBox>(series, "ErrorBarsBox")->isEnabled());
    TSettingsHandle written(Section<TDataSeriesOverviewFrm>(*Dialog, "Data series")->GetFragment().Object());
    EXPECT_EQ(written.Get("Data.Series.0.Analysis").AsString(), "l5");
    EXPECT_EQ(written.Get("Data.Series.0.Description").AsString(), "fox.adf, X, L5");
    Dialog->OKButton()->click();
    ASSERT_EQ(Chart->Series.size(), 1u);
    // The applied chart flags its one series as a rest-activity series.
    EXPECT_TRUE(Chart->Series[0]->RestActivity);
    OpenDialog();
    ASSERT_EQ(Dialog->SeriesCount(), 1);
    EXPECT_EQ(Analysis(Dialog->GetSeries(0))->currentText(), "L5");
    // The description was generated, not typed, so the reopened series has no custom description.
    EXPECT_TRUE(Dialog->GetSeries(0)->CustomDescription().empty());
}

TEST_F(RestActivityEditorTest, AMetricOnAChartByTimeOfDayMarksItsSection) {
    TDataSeriesFrm* series = OpenWithSeries("Time");
    // As a template of a chart by date would bring it.
    TSettingsHandle entry(R"({"Dataset":)" + std::to_string(Recording.Identity()) +
                          R"(,"Channel":0,"Analysis":"is"})");
    // An IS entry is read into a chart by time of day, which does not offer that metric. The box
    // still shows IS, while the series node is marked and OK is disabled.
    series->ReadSettings(entry);
    Dialog->UpdateValidity();
    EXPECT_EQ(Analysis(series)->currentText(), "IS");
    EXPECT_EQ(Dialog->FindNode("1")->text(0), "1*");
    EXPECT_FALSE(Dialog->OKButton()->isEnabled());
    // Choosing Mean clears the mark and enables OK again.
    Analysis(series)->setCurrentText(QStringLiteral("Mean"));
    Dialog->UpdateValidity();
    EXPECT_EQ(Dialog->FindNode("1")->text(0), "1");
    EXPECT_TRUE(Dialog->OKButton()->isEnabled());
}

} // namespace
