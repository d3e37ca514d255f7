#include "ui/frames/FrmStatLegendSettings.h"

#include "ui/QtColor.h"
#include "ui/dialogs/DlgSeriesChartSettings.h"
#include "ui/frames/FrmDataSeries.h"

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
        auto* dialog = qobject_cast<TSeriesChartSettingsDialog*>(Dialog);
        QTreeWidgetItem* item = SeriesListView->currentItem();
        if (dialog && item) {
            if (TDataSeriesFrm* series = dialog->GetSeries(SeriesListView->indexOfTopLevelItem(item))) {
                series->CustomDescription.clear();
                RefreshSeriesList();
            }
        }
    });
}

void TStatLegendSettingsFrm::RefreshSeriesList() {
    auto* dialog = qobject_cast<TSeriesChartSettingsDialog*>(Dialog);
    const QSignalBlocker blocker(SeriesListView);
    SeriesListView->clear();
    for (int i = 0; dialog && i < dialog->SeriesCount(); ++i) {
        const TDataSeriesFrm* series = dialog->GetSeries(i);
        auto* item = new QTreeWidgetItem(SeriesListView);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, QString::number(series->SeriesIndex + 1));
        item->setText(1, QString::fromStdString(series->SeriesDescription()));
        const TColor color = series->EffectiveColor();
        item->setBackground(0, QtColor(color));
        item->setForeground(0, Luminance(color) <= 0.47 ? Qt::white : Qt::black);
        item->setBackground(1, i % 2 ? QColor(0xEE, 0xEE, 0xEE) : Qt::white);
    }
}

void TStatLegendSettingsFrm::DescriptionEdited(QTreeWidgetItem* item, int column) {
    auto* dialog = qobject_cast<TSeriesChartSettingsDialog*>(Dialog);
    TDataSeriesFrm* series = dialog ? dialog->GetSeries(SeriesListView->indexOfTopLevelItem(item)) : nullptr;
    if (series && column == 1) {
        series->CustomDescription = item->text(1).toStdString();
        RefreshSeriesList();
    }
}

TSettingsFragment TStatLegendSettingsFrm::GetFragment() {
    TSettingsFragment fragment;
    Font.WriteNameSizeStyle(fragment);
    return fragment.Number(Font.Key("FontColor"), Font.ColorPanel->Color())
        .Boolean("Legend.Visible", VisibleCheck->isChecked());
}

void TStatLegendSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    if (settings.IsObject("Legend")) {
        VisibleCheck->setChecked(settings.Get("Legend.Visible").AsBoolean());
        Font.Read(settings);
    }
}

void TStatLegendSettingsFrm::showEvent(QShowEvent* event) {
    TSettingsFrame::showEvent(event);
    RefreshSeriesList();
}
