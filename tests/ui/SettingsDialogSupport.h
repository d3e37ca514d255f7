#pragma once
// What the settings dialog tests share: a dataset of six recording ranges, an actogram with a picture,
// application settings, and a stand-in for the main window that records the dialog's reports.

#include "app/AppTestSupport.h"
#include "charts/ChrActogram.h"
#include "charts/Palette.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "ui/FindControl.h"
#include "ui/dialogs/DlgActogramSettings.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// Receives the reports as the main window does: a top-level window named "MainForm".
class TReportReceiver : public QWidget {
    Q_OBJECT
public:
    TReportReceiver() { setObjectName(QStringLiteral("MainForm")); }
    Q_INVOKABLE void UpdateChart(const QString& text) { Reports << text; }
    QStringList Reports;
};

// An actogram whose settings can be made to fail, as a broken chart would.
class TFailingActogram : public TActogram {
public:
    void LoadSettings(TSettingsHandle& fragment) override {
        if (Fail) {
            throw TChartSettingsError("The chart refused the settings.");
        }
        TActogram::LoadSettings(fragment);
    }
    bool Fail = false;
};

inline const double RecordingStart = EncodeDate(2011, 5, 3);

class SettingsDialogFixture {
protected:
    SettingsDialogFixture() {
        PaletteList().ResetToBuiltIn();
        Chart = std::make_unique<TFailingActogram>();
        Recording.Adopt(*Chart);
        Chart->AttachImage(&Image);
    }
    ~SettingsDialogFixture() {
        Dialog.reset();
        Chart.reset();
    }

    // The chart shows the recording's first channel, as after an earlier dialog.
    void ChooseRecording() {
        Chart->ApplySettings("{\"Data.Dataset\":" + std::to_string(Recording.Identity()) +
                             ",\"Data.Channel\":0}");
    }
    void Open() {
        Dialog = std::make_unique<TActogramSettingsDialog>(*Chart, AppSettings);
        Dialog->show();
    }
    template <class TFrame> TFrame* Frame(const char* name) const {
        return qobject_cast<TFrame*>(Dialog->FindFrame(QString::fromLatin1(name)));
    }

    TAppEnvironment Environment;
    // Six ranges of two days (the first one sample shorter), a day apart; channel 1 is 10 + the day.
    TTestDataset Recording{RecordingStart, 18, 300,
                           [](int day, int) { return day % 3 == 2 ? -1 : 10 + day; }};
    TOffscreenImage Image;
    std::unique_ptr<TFailingActogram> Chart;
    TSettings AppSettings;
    TReportReceiver Receiver;
    std::unique_ptr<TActogramSettingsDialog> Dialog;
};
