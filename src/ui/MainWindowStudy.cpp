// "File / Study…" of the main window: the study dialog, then the study as background work.

#include "platform/UserDialogs.h"
#include "ui/MainWindow.h"
#include "ui/WindowBackgroundWork.h"
#include "ui/dialogs/StudyDialog.h"
#include "workspace/WorkspaceIndex.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>

// Besides going into the File menu after a separator, the action is added to the window itself.
// Its handler runs the command through Guarded, so an error raised by the study is reported
// instead of leaving the slot.
void TMainWindow::AddStudyMenuItem(QMenu& file) {
    auto* action = new QAction(QStringLiteral("St&udy\u2026"), this);
    action->setObjectName(QStringLiteral("StudyAction"));
    action->setStatusTip(
        QStringLiteral("Make the charts of a design again for many recordings, with a summary"));
    addAction(action);
    connect(action, &QAction::triggered, this, [this] { Guarded([this] { StudyCommand(); }); });
    file.addSeparator();
    file.addAction(action);
}

void TMainWindow::StudyCommand() {
    TStudyDialog dialog(QString::fromStdString(MainForm.WorkspaceFile()), this);
    // Cancelling the study dialog ends the command with nothing written.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    TStudyOptions options = dialog.Options();
    // The current workspace, unsaved changes included, becomes a design file of the study's own.
    QTemporaryDir designFolder;
    if (dialog.UsesCurrentWorkspace()) {
        TWorkspaceIndexWriter records;
        // SaveRecords and WriteFile each return an error text that is empty on success. The file
        // is written only after the records were saved, and a message from either step stops the
        // command before the study starts.
        std::string message = MainForm.Workspace().SaveRecords(records);
        options.Design = designFolder.filePath(QStringLiteral("design.lmr")).toStdString();
        TWorkProgress progress;
        if (message.empty()) {
            message = TWorkspace::WriteFile(records, options.Design, progress);
        }
        if (!message.empty()) {
            UserDialogs().ShowMessage(message, "Study", TMessageKind::Error);
            return;
        }
    }
    // The study runs through the window's background work, and its result is examined once
    // RunStudyWork returns.
    const TStudyResult result = RunStudyWork(BackgroundWork(), options);
    if (!result.Error.empty()) {
        UserDialogs().ShowMessage(result.Error, "Study", TMessageKind::Error);
        return;
    }
    if (result.Cancelled) {
        // A cancelled study is noted in the status bar for 5000 ms, that is five seconds, rather
        // than in a dialog.
        statusBar()->showMessage(QStringLiteral("The study was cancelled; no summary was written."), 5000);
        return;
    }
    const std::string summary = (std::filesystem::path(options.OutDir) / "summary.tsv").string();
    // For example, 3 failures among 20 recordings give "3 of 20 recordings failed; …". This
    // warning does not stop the summary from being opened afterwards.
    if (const int failed = result.FailedCount(); failed > 0) {
        UserDialogs().ShowMessage(std::to_string(failed) + " of " + std::to_string(result.Recordings.size()) +
                                      " recordings failed; failed.txt in the output folder lists them.",
                                  "Study", TMessageKind::Warning);
    }
    // The summary path is OutDir joined with summary.tsv, so an OutDir of "out" opens
    // "out/summary.tsv" in the desktop's default application for that file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(summary)));
}
