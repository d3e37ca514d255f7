/*
 * Builds the study dialog and reads its choices back as TStudyOptions. The choices are the design
 * (the current workspace, or a workspace file typed or browsed), a list of recording paths without
 * exact duplicates, an output folder and a picture format. Every input that decides whether a
 * study can run calls UpdateRunButton: the recording list, both text fields and the design radio
 * buttons. Choosing or typing a design file also selects the file radio button.
 */
#include "ui/dialogs/StudyDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a push button with a given text and object name, owned by `parent`.
QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TStudyDialog::TStudyDialog(const QString& currentWorkspace, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Study"));
    auto* layout = new QVBoxLayout(this);

    auto* design = new QGroupBox(QStringLiteral("Design: the charts made for every recording"), this);
    auto* designLayout = new QVBoxLayout(design);
    // The current workspace is checked from the start, so an empty design field never blocks Run
    // in that case.
    CurrentDesignButton = new QRadioButton(
        currentWorkspace.isEmpty() ? QStringLiteral("The current workspace")
                                   : QStringLiteral("The current workspace (%1)").arg(currentWorkspace),
        design);
    CurrentDesignButton->setObjectName(QStringLiteral("CurrentDesignButton"));
    CurrentDesignButton->setChecked(true);
    FileDesignButton = new QRadioButton(QStringLiteral("A workspace file:"), design);
    FileDesignButton->setObjectName(QStringLiteral("FileDesignButton"));
    DesignEdit = new QLineEdit(design);
    DesignEdit->setObjectName(QStringLiteral("DesignEdit"));
    auto* browseDesign = NamedButton(QStringLiteral("Browse\u2026"), "BrowseDesignButton", design);
    auto* designRow = new QHBoxLayout;
    designRow->addWidget(FileDesignButton);
    designRow->addWidget(DesignEdit, 1);
    designRow->addWidget(browseDesign);
    designLayout->addWidget(CurrentDesignButton);
    designLayout->addLayout(designRow);
    layout->addWidget(design);

    auto* recordings =
        new QGroupBox(QStringLiteral("Recordings (ADF or text files, or folders of them)"), this);
    auto* recordingsLayout = new QHBoxLayout(recordings);
    RecordingList = new QListWidget(recordings);
    RecordingList->setObjectName(QStringLiteral("RecordingList"));
    // Extended selection lets Remove delete several recordings at once.
    RecordingList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QVBoxLayout;
    auto* addFiles = NamedButton(QStringLiteral("Add files\u2026"), "AddFilesButton", recordings);
    auto* addFolder = NamedButton(QStringLiteral("Add folder\u2026"), "AddFolderButton", recordings);
    auto* remove = NamedButton(QStringLiteral("Remove"), "RemoveRecordingButton", recordings);
    buttons->addWidget(addFiles);
    buttons->addWidget(addFolder);
    buttons->addWidget(remove);
    buttons->addStretch();
    recordingsLayout->addWidget(RecordingList, 1);
    recordingsLayout->addLayout(buttons);
    // The stretch factor 1 gives the recordings group all the extra height.
    layout->addWidget(recordings, 1);

    auto* output = new QFormLayout;
    OutputFolderEdit = new QLineEdit(this);
    OutputFolderEdit->setObjectName(QStringLiteral("OutputFolderEdit"));
    auto* browseOutput = NamedButton(QStringLiteral("Browse\u2026"), "BrowseOutputButton", this);
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(OutputFolderEdit, 1);
    outputRow->addWidget(browseOutput);
    output->addRow(QStringLiteral("Output folder:"), outputRow);
    FormatBox = new QComboBox(this);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    // These texts become Options().Format unchanged, so the study receives the lowercase names.
    FormatBox->addItems(
        {QStringLiteral("png"), QStringLiteral("eps"), QStringLiteral("pdf"), QStringLiteral("svg")});
    output->addRow(QStringLiteral("Picture format:"), FormatBox);
    layout->addLayout(output);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Because Run has AcceptRole, clicking it emits accepted and closes the dialog through
    // accept().
    RunButton = box->addButton(QStringLiteral("Run"), QDialogButtonBox::AcceptRole);
    RunButton->setObjectName(QStringLiteral("RunButton"));
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseDesign, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Design workspace"), QString(),
                                                          QStringLiteral("Workspace files (*.lmr)"));
        // An empty name means the file dialog was cancelled, so the field and radio buttons stay
        // as they were.
        if (!file.isEmpty()) {
            DesignEdit->setText(file);
            FileDesignButton->setChecked(true);
        }
    });
    // textEdited fires only while the user types, so Browse checks the radio button itself.
    connect(DesignEdit, &QLineEdit::textEdited, this, [this] { FileDesignButton->setChecked(true); });
    connect(addFiles, &QPushButton::clicked, this, [this] {
        // A cancelled file dialog returns an empty list; AddRecordings then adds nothing and only
        // refreshes Run.
        AddRecordings(QFileDialog::getOpenFileNames(
            this, QStringLiteral("Recordings"), QString(),
            QStringLiteral("Recordings (*.adf *.csv *.tsv *.txt);;All files (*)")));
    });
    connect(addFolder, &QPushButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Folder of recordings"));
        if (!folder.isEmpty()) {
            // The folder is added as one entry; its files are not listed here.
            AddRecordings({folder});
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Deleting a list item also removes it from the list, so the selection disappears without
        // further calls.
        qDeleteAll(RecordingList->selectedItems());
        UpdateRunButton();
    });
    connect(browseOutput, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Output folder"));
        if (!folder.isEmpty()) {
            OutputFolderEdit->setText(folder);
        }
    });
    // textChanged, unlike textEdited, also fires for setText, so a browsed output folder also
    // refreshes Run.
    for (QObject* changed : {static_cast<QObject*>(DesignEdit), static_cast<QObject*>(OutputFolderEdit)}) {
        connect(qobject_cast<QLineEdit*>(changed), &QLineEdit::textChanged, this,
                &TStudyDialog::UpdateRunButton);
    }
    // The two radio buttons share a parent and are exclusive, so any change of design also toggles
    // this button, and one connection covers both.
    connect(CurrentDesignButton, &QRadioButton::toggled, this, &TStudyDialog::UpdateRunButton);
    // The list starts empty, so Run starts disabled.
    UpdateRunButton();
}

bool TStudyDialog::UsesCurrentWorkspace() const {
    return CurrentDesignButton->isChecked();
}

TStudyOptions TStudyDialog::Options() const {
    TStudyOptions options;
    // When the current workspace is the design, Design keeps its default value.
    if (!UsesCurrentWorkspace()) {
        options.Design = DesignEdit->text().trimmed().toStdString();
    }
    for (int i = 0; i < RecordingList->count(); ++i) {
        // Recordings keep their list order and are not trimmed, unlike the two text fields.
        options.Data.push_back(RecordingList->item(i)->text().toStdString());
    }
    options.OutDir = OutputFolderEdit->text().trimmed().toStdString();
    options.Format = FormatBox->currentText().toStdString();
    return options;
}

void TStudyDialog::AddRecordings(const QStringList& paths) {
    for (const QString& path : paths) {
        // Only an exact text match counts as a duplicate. Adding {"a.adf", "a.adf"} yields one
        // entry, because the second lookup finds the first; two spellings of the same path both
        // stay.
        if (RecordingList->findItems(path, Qt::MatchExactly).isEmpty()) {
            RecordingList->addItem(path);
        }
    }
    UpdateRunButton();
}

void TStudyDialog::UpdateRunButton() {
    // Run needs at least one recording, a non-blank output folder, and a non-blank design path
    // unless the current workspace is used. For example, one recording with a blank output folder
    // leaves Run disabled.
    RunButton->setEnabled(RecordingList->count() > 0 && !OutputFolderEdit->text().trimmed().isEmpty() &&
                          (UsesCurrentWorkspace() || !DesignEdit->text().trimmed().isEmpty()));
}
