// The main window's database commands: "Manage connections…" and "Load from database…", and the
// hand-over of the loader's answers to this window's event loop.

#include "ui/MainWindow.h"
#include "ui/dialogs/ConnectionsDialog.h"
#include "ui/dialogs/LoadDatasetForm.h"

#include <QAction>
#include <QMetaObject>

void TMainWindow::ConnectDatabaseActions() {
    // Answers arrive on the loader's thread; queued on this window they run on the UI thread, and not at
    // all once the window is gone.
    MainForm.SetUIThreadPost([this](std::function<void()> work) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    });
    connect(ActionNamed("ManageConnectionsAction"), &QAction::triggered, this,
            &TMainWindow::ManageConnections);
    connect(ActionNamed("LoadFromDatabaseAction"), &QAction::triggered, this, &TMainWindow::LoadFromDatabase);
}

void TMainWindow::ManageConnections() {
    TSettingsHandle settings(MainForm.Settings());
    TConnectionsDialog dialog(settings.Get(Keys::Application::Connections).AsString(), this);
    if (dialog.exec() == QDialog::Accepted) {
        MainForm.ReplaceConnections(dialog.ConnectionsText());
    }
}

void TMainWindow::LoadFromDatabase() {
    TSettingsHandle settings(MainForm.Settings());
    TLoadDatasetForm dialog(MainForm.DataCache(), settings.Get(Keys::Application::Connections).AsString(),
                            this);
    OpenLoadForm = &dialog;
    if (dialog.exec() == QDialog::Accepted) {
        MainForm.CommitLoadDataset(dialog.DeletedRecords(), dialog.NewRequests(), dialog.SelectedEntries());
    }
}
