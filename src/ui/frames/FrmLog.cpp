/*
 * Shows the chart's log as a table, one section at a time, and copies or saves the chosen
 * section's text. Refresh rebuilds the list of sections from the chart's log, and ShowSection
 * rebuilds the table for the chosen one. ReadSettings only calls Refresh, and GetFragment writes
 * nothing. The table, the copy and the save all check that the section is still in the log, so a
 * section that has gone since the list was built shows as empty.
 */
#include "ui/frames/FrmLog.h"

#include "charts/ChrActivity.h"
#include "platform/UserDialogs.h"
#include "render/SaveThroughDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TLogFrm::TLogFrm(TActivityChart& chart, QWidget* parent) : TSettingsFrame(parent), Chart(chart) {
    SectionBox = new QComboBox;
    SectionBox->setObjectName(QStringLiteral("SectionBox"));
    LogView = new QTreeWidget;
    LogView->setObjectName(QStringLiteral("LogView"));
    LogView->setRootIsDecorated(false);
    LogView->setSelectionBehavior(QAbstractItemView::SelectRows);
    LogView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns can be dragged into another order. The last column does not stretch, so each column
    // keeps the width resizeColumnToContents gives it.
    LogView->header()->setSectionsMovable(true);
    LogView->header()->setStretchLastSection(false);
    // ShowSection creates the columns for each section, so the view starts with none.
    LogView->setColumnCount(0);
    CopyBtn = new QPushButton(QStringLiteral("Copy to clipboard"));
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    SaveBtn = new QPushButton(QStringLiteral("Save as text"));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Log section"), SectionBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyBtn);
    buttons->addWidget(SaveBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(LogView, 1);
    layout->addLayout(buttons);

    connect(SectionBox, &QComboBox::activated, this, [this] { ShowSection(); });
    connect(CopyBtn, &QPushButton::clicked, this, [this] {
        const std::string text = ChosenText();
        // Empty text, from no chosen section or one gone from the log, leaves the clipboard
        // untouched.
        if (!text.empty()) {
            UserDialogs().SetClipboardText(text);
        }
    });
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        const std::string text = ChosenText();
        if (!text.empty()) {
            TFileDialogRequest request;
            // The filter gives a description and a pattern separated by "|". Nothing is saved when
            // the chosen section has no text.
            request.Filter = "Text files (*.txt)|*.txt";
            request.DefaultExtension = "txt";
            const std::string section = SectionBox->currentText().toStdString();
            const TSuggestedFileName name(Chart.Title.empty() ? section : Chart.Title + " - " + section);
            SaveThroughDialog(request, [&text] { return text; });
        }
    });
}

void TLogFrm::ReadSettings(TSettingsHandle&) {
    Refresh();
}

void TLogFrm::Refresh() {
    // Clearing the box loses its current text, so the text is taken first.
    const QString shown = SectionBox->currentText();
    SectionBox->clear();
    for (int i = 0; i < Chart.Log.SectionCount(); ++i) {
        SectionBox->addItem(QString::fromStdString(Chart.Log.SectionName(i)));
    }
    // The section shown before stays; without one (or when it is gone) the first section is shown.
    const int kept = shown.isEmpty() ? -1 : SectionBox->findText(shown);
    // Example: with sections "A" and "B" and "B" shown before, index 1 is kept. If "B" has gone,
    // index 0 is used. With no sections, -1 leaves the box empty.
    SectionBox->setCurrentIndex(kept >= 0 ? kept : SectionBox->count() > 0 ? 0 : -1);
    ShowSection();
}

std::string TLogFrm::ChosenText() const {
    const std::string name = SectionBox->currentText().toStdString();
    return SectionBox->currentIndex() >= 0 && Chart.Log.HasSection(name) ? Chart.Log.SectionText(name)
                                                                         : std::string();
}

void TLogFrm::ShowSection() {
    // The busy cursor lasts for the whole rebuild and ends when the function returns.
    const TBusyCursor busy;
    LogView->clear();
    // The column count is reset, so a section that is empty or gone leaves no old header behind.
    LogView->setColumnCount(0);
    const std::string name = SectionBox->currentText().toStdString();
    if (SectionBox->currentIndex() < 0 || !Chart.Log.HasSection(name)) {
        return;
    }
    // MakeLogTable turns the section's rows into a header and rows of cells.
    const TLogTable table = MakeLogTable(Chart.Log.SectionRows(name));
    QStringList header;
    for (const std::string& cell : table.Header) {
        header << QString::fromStdString(cell);
    }
    LogView->setColumnCount(static_cast<int>(header.size()));
    LogView->setHeaderLabels(header);
    for (int column = 0; column < LogView->columnCount(); ++column) {
        // The first column is aligned left and all the others right, in the header and in each row
        // alike.
        const Qt::Alignment alignment = (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        LogView->headerItem()->setTextAlignment(column, alignment);
    }
    QList<QTreeWidgetItem*> items;
    for (const std::vector<std::string>& row : table.Rows) {
        auto* item = new QTreeWidgetItem;
        for (int column = 0; column < static_cast<int>(row.size()); ++column) {
            item->setText(column, QString::fromStdString(row[column]));
            item->setTextAlignment(column, (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        }
        items << item;
    }
    // All rows are added in a single call once they are built.
    LogView->addTopLevelItems(items);
    for (int column = 0; column < LogView->columnCount(); ++column) {
        LogView->resizeColumnToContents(column);
    }
}
