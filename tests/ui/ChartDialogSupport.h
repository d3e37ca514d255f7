#pragma once
// What the tests of editing charts through the main window share: a started main window over one
// recording of eighteen days, and steps run in the chart's settings dialog once it is open and modal.

#include "app/AppTestSupport.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "ui/FindControl.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/DlgActogramSettings.h"
#include "ui/frames/FrmDataSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

class ChartDialogFixture : public ::testing::Test {
protected:
    // The recording's value on a day at a second of it.
    explicit ChartDialogFixture(const std::function<int(int, int)>& value)
        : Recording{EncodeDate(2011, 5, 3), 18, 300, value, &Window.Form().Datasets()} {
        Window.StartUp({});
    }

    // Runs `steps` on the settings dialog once it is open and modal.
    static void WhenDialogOpens(std::function<void(TActogramSettingsDialog&)> steps) {
        QTimer::singleShot(0, [steps = std::move(steps)] {
            auto* dialog = qobject_cast<TActogramSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
        });
    }
    // Picks the recording in the "Data" section, as a click in its list does.
    static void ChooseRecording(TActogramSettingsDialog& dialog) {
        Choose(Control<QComboBox>(Section<TDataSettingsFrm>(dialog, "Data"), "DatasetBox"), 0);
    }
    QAction* NewActogramAction() const {
        return Window.findChild<QAction*>(QStringLiteral("NewActogramAction"));
    }

    TAppEnvironment Environment;
    TMainWindow Window;
    // In the window's workspace, so that its dialogs list it.
    TTestDataset Recording;
};
