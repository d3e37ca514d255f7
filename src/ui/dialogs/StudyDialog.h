#pragma once
// "File / Study…": the design (the current workspace or a workspace file), the recordings (files or
// folders), the output folder and the picture format of a study.

#include "study/Study.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TStudyDialog : public QDialog {
    Q_OBJECT
public:
    // `currentWorkspace`: the current workspace's file, empty when it has none.
    TStudyDialog(const QString& currentWorkspace, QWidget* parent = nullptr);

    // Whether the current workspace is the design (it is then saved to a file of the study's own).
    bool UsesCurrentWorkspace() const;
    // The study as chosen; Design is empty when the current workspace is the design.
    TStudyOptions Options() const;

    void AddRecordings(const QStringList& paths);

private:
    void UpdateRunButton();

    QRadioButton* CurrentDesignButton;
    QRadioButton* FileDesignButton;
    QLineEdit* DesignEdit;
    QListWidget* RecordingList;
    QLineEdit* OutputFolderEdit;
    QComboBox* FormatBox;
    QPushButton* RunButton;
};
