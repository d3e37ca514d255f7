#pragma once
// "Import text data": how a CSV or TSV recording is read (separator, encoding, columns, UTC offset,
// scales, interval), the first lines of the file, and what the reader makes of the whole file or why it
// refuses it. The file is read again after every change; "Import" takes the datasets of the last reading.

#include "app/editing/TextImportPreview.h"
#include "data/TextRecording.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TImportTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TImportTextDialog(const std::string& path, QWidget* parent = nullptr);

    // The recording of the last successful reading; its datasets may be taken.
    TTextRecording& Recording() { return LastRecording; }
    bool HasRecording() const { return Readable; }

private:
    // Reads the file with the settings shown, and shows the outcome.
    void ReadAgain();
    TTextImportSettings ChosenSettings() const;
    void FillColumnBoxes(const std::vector<std::string>& header, const TTextColumns& used);
    void ShowPreview(const TTextPreview& preview);

    std::string Path;
    TTextRecording LastRecording;
    bool Readable = false;
    // Until the user picks a column, columns are found by their header names.
    bool ColumnsChosen = false;
    std::vector<std::string> ShownHeader;

    QComboBox* SeparatorBox;
    QComboBox* EncodingBox;
    QComboBox* TimeBox;
    QComboBox* DateBox;
    std::array<QComboBox*, ChannelCount> ValueBoxes{};
    QComboBox* IndividualBox;
    QDoubleSpinBox* UTCOffsetEdit;
    std::array<QComboBox*, ChannelCount> ScaleBoxes{};
    QSpinBox* IntervalEdit;
    QTableWidget* PreviewTable;
    QLabel* SummaryLabel;
    QPushButton* ImportButton;
};
