/*
 * Shows the legend's font and visibility controls and a two-column table of the series in a shared
 * TSeriesList. The table is rebuilt on SetSeriesList, whenever the list notifies its observer, and
 * whenever the frame is shown. Edits to the text column and the Reset button write custom
 * descriptions straight into the list, not into the fragment. GetFragment and ReadSettings cover
 * only the font and visibility.
 */
#include "ui/frames/FrmStatLegendSettings.h"

#include "app/editing/SeriesList.h"
#include "ui/QtColor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTreeWidget>

TStatLegendSettingsFrm::TStatLegendSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    VisibleCheck = new QCheckBox(QStringLiteral("Display legend"));
    VisibleCheck->setObjectName(QStringLiteral("VisibleCheck"));
    VisibleCheck->setChecked(true);
    SeriesListView = new QTreeWidget;
    SeriesListView->setObjectName(QStringLiteral("SeriesListView"));
    SeriesListView->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Text")});
    SeriesListView->setRootIsDecorated(false);
    SeriesListView->header()->resizeSection(0, 20);
    SeriesListView->setEditTriggers(QAbstractItemView::DoubleClicked);
    ResetBtn = new QPushButton(QStringLiteral("Reset"));
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    auto* form = new QFormLayout(this);
    Font.AddRows(*form);
    form->addRow(VisibleCheck);
    form->addRow(QStringLiteral("Descriptions"), SeriesListView);
    form->addRow(QString(), ResetBtn);

    connect(SeriesListView, &QTreeWidget::itemChanged, this, &TStatLegendSettingsFrm::DescriptionEdited);
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = SeriesListView->currentItem();
        // Reset stores an empty custom description for the selected row. Nothing happens without a
        // list or a selection.
        if (List && item) {
            List->SetCustomDescription(SeriesListView->indexOfTopLevelItem(item), std::string());
        }
    });
}

TStatLegendSettingsFrm::~TStatLegendSettingsFrm() {
    // The observer captures `this`, so it is removed before the frame is destroyed.
    if (List) {
        List->Forget(ListObserver);
    }
}

void TStatLegendSettingsFrm::SetSeriesList(std::shared_ptr<TSeriesList> list) {
    // The previous list's observer is dropped first. The new list must not be null, since Observe
    // is called on it at once.
    if (List) {
        List->Forget(ListObserver);
    }
    List = std::move(list);
    ListObserver = List->Observe([this](int) { RefreshSeriesList(); });
    RefreshSeriesList();
}

void TStatLegendSettingsFrm::RefreshSeriesList() {
    // Blocking signals stops the rebuild from firing itemChanged, which would write every
    // generated description back as a custom one.
    const QSignalBlocker blocker(SeriesListView);
    SeriesListView->clear();
    for (int i = 0; List && i < List->Count(); ++i) {
        auto* item = new QTreeWidgetItem(SeriesListView);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, QString::number(i + 1));
        item->setText(1, QString::fromStdString(SeriesDescription((*List)[i])));
        const TColor color = List->EffectiveColor(i);
        item->setBackground(0, QtColor(color));
        // Dark series colours (luminance at most 0.47) get white numbers, and light ones get
        // black.
        item->setForeground(0, Luminance(color) <= 0.47 ? Qt::white : Qt::black);
        // Odd rows of the text column are shaded light grey.
        item->setBackground(1, i % 2 ? QColor(0xEE, 0xEE, 0xEE) : Qt::white);
    }
}

void TStatLegendSettingsFrm::DescriptionEdited(QTreeWidgetItem* item, int column) {
    const int row = SeriesListView->indexOfTopLevelItem(item);
    // Only edits to the text column of an existing row reach the list.
    if (List && row >= 0 && row < List->Count() && column == 1) {
        List->SetCustomDescription(row, item->text(1).toStdString());
    }
}

TSettingsFragment TStatLegendSettingsFrm::GetFragment() {
    TSettingsFragment fragment;
    Font.WriteNameSizeStyle(fragment);
    return fragment.Number(Keys::Legend::FontColor, Font.ColorPanel->Color())
        .Boolean(Keys::Legend::Visible, VisibleCheck->isChecked());
}

void TStatLegendSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    if (settings.IsObject(Keys::Legend::Object)) {
        VisibleCheck->setChecked(settings.Get(Keys::Legend::Visible).AsBoolean());
        Font.Read(settings);
    }
}

void TStatLegendSettingsFrm::showEvent(QShowEvent* event) {
    TSettingsFrame::showEvent(event);
    RefreshSeriesList();
}
