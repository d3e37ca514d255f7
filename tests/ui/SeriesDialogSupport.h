#pragma once
// What the tests of the series dialogs share: a recording of six days named "fox.adf", a statistical
// chart over it with a picture, and that chart's settings dialog open with series given the recording.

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

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class SeriesDialogFixture : public ::testing::Test {
protected:
    // The recording's value on a day at a second of it.
    explicit SeriesDialogFixture(const std::function<int(int, int)>& value =
                                     [](int day, int second) { return day + second / 3600; })
        : Recording{EncodeDate(2011, 5, 3), 6, 300, value} {
        Recording.Dataset->SetTitle("fox.adf");
    }
    ~SeriesDialogFixture() override {
        Dialog.reset();
        Chart.reset();
    }

    // A new chart of the variant ("Date", "Time", "Rhythm") over the recording; an open dialog is closed.
    void NewChart(const std::string& variant) {
        Dialog.reset();
        Chart = std::make_unique<TStatisticalChart>(variant);
        Recording.Adopt(*Chart);
        Chart->AttachImage(&Image);
    }
    void OpenDialog() {
        Dialog = std::make_unique<TStatChartSettingsDialog>(*Chart, AppSettings);
        Dialog->show();
    }
    void Open(const std::string& variant) {
        NewChart(variant);
        OpenDialog();
    }
    // Adds a series and gives it the recording.
    TDataSeriesFrm* AddSeries() {
        TDataSeriesFrm* series = Dialog->AddSeries();
        Choose(Control<QComboBox>(series, "DatasetBox"), 0);
        return series;
    }
    TDataSeriesOverviewFrm* Overview() const {
        return Section<TDataSeriesOverviewFrm>(*Dialog, "Data series");
    }

    TAppEnvironment Environment;
    TScopedScriptedDialogs Dialogs;
    TTestDataset Recording;
    TOffscreenImage Image;
    std::unique_ptr<TStatisticalChart> Chart;
    TSettings AppSettings;
    TReportReceiver Receiver;
    std::unique_ptr<TStatChartSettingsDialog> Dialog;
};
