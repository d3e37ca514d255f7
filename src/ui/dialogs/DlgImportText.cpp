/*
 * Shows a text file's first lines with the settings used to read it, and reads the whole file
 * again after each change, so the user sees whether and how it imports. ChosenSettings turns the
 * widgets into TTextImportSettings. ReadAgain reads a preview and the full recording with those
 * settings, fills the column boxes and the summary, and enables Import only when the read
 * succeeded. Until the user picks a column, the reader chooses the columns and the boxes show its
 * choice. After the first pick, the boxes' choices are passed on and kept.
 */
#include "ui/dialogs/DlgImportText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// Number of lines the preview table shows.
constexpr int PreviewLines = 20;
// Index-aligned with SeparatorBox's entries; the zero entry is named by SeparatorName and passed
// on as it is.
const char Separators[] = {0, ',', ';', '\t'};
// Index-aligned with EncodingBox's entries.
const TTextEncoding Encodings[] = {TTextEncoding::Detect, TTextEncoding::Utf8, TTextEncoding::Windows1252};
// Entry 0 of each column box; choosing it passes an empty column name.
const QString NoColumn = QStringLiteral("(none)");

QComboBox* NamedBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TImportTextDialog::TImportTextDialog(const std::string& path, QWidget* parent) : QDialog(parent), Path(path) {
    setWindowTitle(QStringLiteral("Import text data \u2013 ") +
                   QString::fromStdString(std::filesystem::path(path).filename().string()));
    SeparatorBox = NamedBox("SeparatorBox", this);
    for (const char separator : Separators) {
        SeparatorBox->addItem(QString::fromStdString(SeparatorName(separator)));
    }
    EncodingBox = NamedBox("EncodingBox", this);
    for (const TTextEncoding encoding : Encodings) {
        EncodingBox->addItem(QString::fromStdString(EncodingName(encoding)));
    }
    TimeBox = NamedBox("TimeBox", this);
    DateBox = NamedBox("DateBox", this);
    const char* valueNames[] = {"Channel1Box", "Channel2Box", "TemperatureBox"};
    const char* scaleNames[] = {"Channel1ScaleBox", "Channel2ScaleBox", "TemperatureScaleBox"};
    for (int c = 0; c < ChannelCount; ++c) {
        ValueBoxes[c] = NamedBox(valueNames[c], this);
        ScaleBoxes[c] = NamedBox(scaleNames[c], this);
        // Each entry's data is the scale passed to the reader; the automatic entry carries 0.
        ScaleBoxes[c]->addItem(QStringLiteral("Automatic"), 0);
        for (const int scale : TextValueScales) {
            ScaleBoxes[c]->addItem(scale == 1 ? QStringLiteral("\u00d71 (whole numbers)")
                                              : QStringLiteral("\u00d7%1").arg(scale),
                                   scale);
        }
    }
    IndividualBox = NamedBox("IndividualBox", this);
    UTCOffsetEdit = new QDoubleSpinBox(this);
    UTCOffsetEdit->setObjectName(QStringLiteral("UTCOffsetEdit"));
    // Offsets from -24 h to 24 h in quarter hours, for example 5.5 for +5:30.
    UTCOffsetEdit->setRange(-24, 24);
    UTCOffsetEdit->setSingleStep(0.25);
    UTCOffsetEdit->setDecimals(2);
    UTCOffsetEdit->setSuffix(QStringLiteral(" h"));
    IntervalEdit = new QSpinBox(this);
    IntervalEdit->setObjectName(QStringLiteral("IntervalEdit"));
    IntervalEdit->setRange(0, 86400);
    IntervalEdit->setSuffix(QStringLiteral(" s"));
    // Value 0 is shown as Automatic and passed on as 0.
    IntervalEdit->setSpecialValueText(QStringLiteral("Automatic"));
    PreviewTable = new QTableWidget(this);
    PreviewTable->setObjectName(QStringLiteral("PreviewTable"));
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewTable->horizontalHeader()->setVisible(false);
    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setWordWrap(true);
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* reading = new QGroupBox(QStringLiteral(" Reading "), this);
    auto* readingFields = new QFormLayout(reading);
    readingFields->addRow(QStringLiteral("Separator"), SeparatorBox);
    readingFields->addRow(QStringLiteral("Encoding"), EncodingBox);
    readingFields->addRow(QStringLiteral("UTC offset of the times"), UTCOffsetEdit);
    readingFields->addRow(QStringLiteral("Interval"), IntervalEdit);
    auto* columns = new QGroupBox(QStringLiteral(" Columns "), this);
    auto* columnFields = new QGridLayout(columns);
    columnFields->addWidget(new QLabel(QStringLiteral("Time")), 0, 0);
    columnFields->addWidget(TimeBox, 0, 1);
    columnFields->addWidget(new QLabel(QStringLiteral("Date (with a time-of-day column)")), 1, 0);
    columnFields->addWidget(DateBox, 1, 1);
    const char* valueCaptions[] = {"Channel 1", "Channel 2", "Temperature"};
    for (int c = 0; c < ChannelCount; ++c) {
        columnFields->addWidget(new QLabel(QString::fromLatin1(valueCaptions[c])), 2 + c, 0);
        columnFields->addWidget(ValueBoxes[c], 2 + c, 1);
        columnFields->addWidget(ScaleBoxes[c], 2 + c, 2);
    }
    columnFields->addWidget(new QLabel(QStringLiteral("Individual")), 5, 0);
    columnFields->addWidget(IndividualBox, 5, 1);
    auto* settings = new QHBoxLayout;
    settings->addWidget(reading);
    settings->addWidget(columns, 1);

    auto* buttons = new QDialogButtonBox(this);
    ImportButton = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(new QLabel(QStringLiteral("First lines of the file")));
    layout->addWidget(PreviewTable, 1);
    layout->addWidget(SummaryLabel);
    layout->addWidget(buttons);

    for (QComboBox* box : {SeparatorBox, EncodingBox}) {
        // Rereads from the separator and encoding boxes do not mark the columns as chosen, so the
        // reader may still choose them.
        connect(box, &QComboBox::activated, this, &TImportTextDialog::ReadAgain);
    }
    for (QComboBox* box : {TimeBox, DateBox, ValueBoxes[0], ValueBoxes[1], ValueBoxes[2], IndividualBox}) {
        // activated fires only on a user's pick, not on setCurrentIndex, so only the user's
        // choices set ColumnsChosen.
        connect(box, &QComboBox::activated, this, [this] {
            ColumnsChosen = true;
            ReadAgain();
        });
    }
    for (QComboBox* box : ScaleBoxes) {
        connect(box, &QComboBox::activated, this, &TImportTextDialog::ReadAgain);
    }
    connect(UTCOffsetEdit, &QDoubleSpinBox::editingFinished, this, &TImportTextDialog::ReadAgain);
    connect(IntervalEdit, &QSpinBox::editingFinished, this, &TImportTextDialog::ReadAgain);
    // First read, so the dialog opens with a preview and a summary.
    ReadAgain();
    resize(820, 560);
}

TTextImportSettings TImportTextDialog::ChosenSettings() const {
    TTextImportSettings settings;
    // currentIndex is -1 on an empty box; clamping to 0 keeps the array index valid.
    settings.Separator = Separators[std::max(SeparatorBox->currentIndex(), 0)];
    settings.Encoding = Encodings[std::max(EncodingBox->currentIndex(), 0)];
    settings.UTCOffsetHours = UTCOffsetEdit->value();
    settings.Interval = IntervalEdit->value();
    for (int c = 0; c < ChannelCount; ++c) {
        settings.Scales[c] = ScaleBoxes[c]->currentData().toInt();
    }
    // Without a user's pick, the column names stay empty and the reader chooses the columns.
    if (ColumnsChosen) {
        const auto name = [](const QComboBox* box) {
            // Index 0 is "(none)" and gives an empty name.
            return box->currentIndex() > 0 ? box->currentText().toStdString() : std::string();
        };
        settings.Columns.Time = name(TimeBox);
        settings.Columns.Date = name(DateBox);
        for (int c = 0; c < ChannelCount; ++c) {
            settings.Columns.Values[c] = name(ValueBoxes[c]);
        }
        settings.Columns.Individual = name(IndividualBox);
    }
    return settings;
}

void TImportTextDialog::ReadAgain() {
    const TTextImportSettings settings = ChosenSettings();
    // The preview uses the same settings as the full read and is shown even when the full read
    // fails.
    const TTextPreview preview = ReadTextPreview(Path, settings, PreviewLines);
    ShowPreview(preview);

    TTextRecording recording;
    TTextImportError error;
    Readable = ReadTextRecordingFile(Path, settings, recording, error);
    if (Readable) {
        LastRecording = std::move(recording);
        // The boxes show the columns the reader actually used, which may be ones it chose itself.
        FillColumnBoxes(LastRecording.Header, LastRecording.Settings.Columns);
        SummaryLabel->setText(QString::fromStdString(TextImportSummary(LastRecording)));
    } else {
        LastRecording = TTextRecording();
        // Without a full read, the boxes are filled from the preview's header row, unless the user
        // has chosen columns, in which case the boxes keep them.
        if (!ColumnsChosen && !preview.Rows.empty()) {
            FillColumnBoxes(preview.Rows[preview.HeaderRow()], settings.Columns);
        }
        SummaryLabel->setText(QString::fromStdString(error.Message));
    }
    // Import stays off while the file cannot be read with these settings.
    ImportButton->setEnabled(Readable);
}

void TImportTextDialog::FillColumnBoxes(const std::vector<std::string>& header, const TTextColumns& used) {
    // Refilled only when the header changes, so rereads with the same header keep the boxes' lists
    // and selections.
    if (header != ShownHeader) {
        ShownHeader = header;
        QStringList names{NoColumn};
        for (const std::string& name : header) {
            names.append(QString::fromStdString(name));
        }
        for (QComboBox* box :
             {TimeBox, DateBox, ValueBoxes[0], ValueBoxes[1], ValueBoxes[2], IndividualBox}) {
            // Blocks the box's signals while it is emptied and refilled.
            const QSignalBlocker blocker(box);
            box->clear();
            box->addItems(names);
        }
    }
    // After a user's pick, the selections are left as they are.
    if (ColumnsChosen) {
        return;
    }
    const auto select = [](QComboBox* box, const std::string& name) {
        const QSignalBlocker blocker(box);
        // An empty or unknown name selects "(none)". For example, a time column missing from the
        // header gives findText -1, which is clamped to index 0.
        const int index = name.empty() ? 0 : box->findText(QString::fromStdString(name));
        box->setCurrentIndex(std::max(index, 0));
    };
    select(TimeBox, used.Time);
    select(DateBox, used.Date);
    for (int c = 0; c < ChannelCount; ++c) {
        select(ValueBoxes[c], used.Values[c]);
    }
    select(IndividualBox, used.Individual);
}

void TImportTextDialog::ShowPreview(const TTextPreview& preview) {
    std::size_t columns = 0;
    for (const auto& row : preview.Rows) {
        // The table is as wide as the widest row; shorter rows leave their last cells empty.
        columns = std::max(columns, row.size());
    }
    // Removes the previous preview's items before the new size is set.
    PreviewTable->clear();
    PreviewTable->setRowCount(static_cast<int>(preview.Rows.size()));
    PreviewTable->setColumnCount(static_cast<int>(columns));
    for (std::size_t r = 0; r < preview.Rows.size(); ++r) {
        for (std::size_t c = 0; c < preview.Rows[r].size(); ++c) {
            PreviewTable->setItem(static_cast<int>(r), static_cast<int>(c),
                                  new QTableWidgetItem(QString::fromStdString(preview.Rows[r][c])));
        }
    }
    PreviewTable->resizeColumnsToContents();
}
