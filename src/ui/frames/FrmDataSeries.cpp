/*
 * Edits one series of a chart: dataset, channel, range, colour, UTC correction, statistics or
 * time-budget options, and display. Every control change goes to WriteEntry, which builds a
 * TSeriesEntry from all controls and hands it to the shared series list at Index. User actions
 * also call Changed. SetSeriesType fills the analysis list and shows or hides panels and rows, so
 * it has to run before ReadSettings, which branches on SeriesType and selects analyses by their
 * text. ReadSettings loads the stored series and then decides whether its stored description is a
 * custom one.
 */
#include "ui/frames/FrmDataSeries.h"

#include "app/editing/SeriesList.h"
#include "charts/ChrActivity.h"
#include "charts/ChrStatistical.h"
#include "data/ActivityData.h"
#include "data/Tools.h"
#include "platform/UserDialogs.h"
#include "ui/QtColor.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrameDates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {

// Colour entries 1 to 13 of ColorBox, in order. Array position i sits at box index i + 1, because
// index 0 is "Auto".
const TColor FixedColors[] = {0x000000, 0xFF0000, 0xFF8000, 0xFFFF00, 0x80FF00, 0x00FF00, 0x00FF80,
                              0x00FFFF, 0x0080FF, 0x0000FF, 0x8000FF, 0xFF00FF, 0xFF0080};
// The "Custom" entry follows "Auto" (0) and the 13 fixed colours (1 … 13).
constexpr int CustomColorEntry = 14;

// Creates a named combo box prefilled with items. When editable, the user may also type values
// that are not in the list.
QComboBox* ListBox(const QString& name, const QStringList& items, bool editable = false) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(editable);
    return box;
}

// A 24 × 12 pixel block of one colour, used as the icon of a colour entry.
QPixmap Swatch(TColor color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(QtColor(color));
    return pixmap;
}

// One of the nine dot shapes inside a square of the given side.
QPixmap DotShapePicture(int shape, TColor color) {
    // The square is always 13 pixels, filled antialiased in the colour with no outline on a
    // transparent background.
    constexpr int side = 13;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QtColor(color));
    // Held as a double so that halves such as 6.5 stay exact in the points.
    const double s = side;
    // For a side of 13 this is 3.9, how far the star shapes pull their inner points in.
    const double inner = 0.3 * s;
    const auto polygon = [&](std::initializer_list<QPointF> points) {
        painter.drawPolygon(QPolygonF(points));
    };
    // 0 is a square and 1 a circle. Cases 2 to 5 are triangles whose apex points up, right, down
    // and left, and 6 is a diamond.
    switch (shape) {
    case 0:
        painter.drawRect(QRectF(0, 0, s, s));
        break;
    case 1:
        painter.drawEllipse(QRectF(0, 0, s, s));
        break;
    case 2:
        polygon({{s / 2, 0}, {s, s}, {0, s}});
        break;
    case 3:
        polygon({{0, 0}, {s, s / 2}, {0, s}});
        break;
    case 4:
        polygon({{0, 0}, {s, 0}, {s / 2, s}});
        break;
    case 5:
        polygon({{s, 0}, {s, s}, {0, s / 2}});
        break;
    case 6:
        polygon({{s / 2, 0}, {s, s / 2}, {s / 2, s}, {0, s / 2}});
        break;
    case 7:
        // Points at the four edge midpoints, with the corners pulled in to inner from each side.
        polygon({{s / 2, 0},
                 {s - inner, inner},
                 {s, s / 2},
                 {s - inner, s - inner},
                 {s / 2, s},
                 {inner, s - inner},
                 {0, s / 2},
                 {inner, inner}});
        break;
    default:
        // Shape 8, and any number outside 0 … 7, draws points at the four corners with the edge
        // midpoints pulled in by inner.
        polygon({{0, 0},
                 {s / 2, inner},
                 {s, 0},
                 {s - inner, s / 2},
                 {s, s},
                 {s / 2, s - inner},
                 {0, s},
                 {inner, s / 2}});
        break;
    }
    return pixmap;
}

} // namespace

TDataSeriesFrm::TDataSeriesFrm(QWidget* parent) : TSettingsFrame(parent) {
    DatasetBox = ListBox(QStringLiteral("DatasetBox"), {});
    ChannelBox = ListBox(QStringLiteral("ChannelBox"), {});
    YAxisBox = ListBox(QStringLiteral("YAxisBox"), {QStringLiteral("left"), QStringLiteral("right")});
    SameRangeRadio = new QRadioButton(QStringLiteral("Same as visible range"));
    SameRangeRadio->setObjectName(QStringLiteral("SameRangeRadio"));
    SameRangeRadio->setChecked(true);
    OwnRangeRadio = new QRadioButton;
    OwnRangeRadio->setObjectName(QStringLiteral("OwnRangeRadio"));
    // Both pickers start no earlier than FirstPickerDate; To starts at today.
    FromDate = new QDateEdit(FirstPickerDate());
    FromDate->setObjectName(QStringLiteral("FromDate"));
    ToDate = new QDateEdit(QDate::currentDate());
    ToDate->setObjectName(QStringLiteral("ToDate"));
    for (QDateEdit* picker : {FromDate, ToDate}) {
        picker->setMinimumDate(FirstPickerDate());
        picker->setCalendarPopup(true);
    }
    // Index 0 is "Auto", 1 … 13 are blank items whose swatch icons PaintColorEntries paints, and
    // the last is "Custom" at CustomColorEntry.
    ColorBox = ListBox(QStringLiteral("ColorBox"), {QStringLiteral("Auto")});
    for (int i = 0; i < 13; ++i) {
        ColorBox->addItem(QString());
    }
    ColorBox->addItem(QStringLiteral("Custom"));
    UTCDeltaEdit = new QLineEdit(QStringLiteral("0"));
    UTCDeltaEdit->setObjectName(QStringLiteral("UTCDeltaEdit"));

    AnalysisBox = ListBox(QStringLiteral("AnalysisBox"), {});
    ErrorBarsBox = ListBox(QStringLiteral("ErrorBarsBox"),
                           {QStringLiteral("Conf. interval"), QStringLiteral("Std. deviation"),
                            QStringLiteral("Std. error"), QStringLiteral("None")});
    AlphaBox = ListBox(QStringLiteral("AlphaBox"),
                       {QStringLiteral("0.05"), QStringLiteral("0.01"), QStringLiteral("0.001")}, true);
    // Only digits and dots may be typed; the text is stored as typed.
    AlphaBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), AlphaBox));
    FactorBox =
        ListBox(QStringLiteral("FactorBox"),
                {QStringLiteral("1"), QStringLiteral("1.645"), QStringLiteral("1.960"), QStringLiteral("2"),
                 QStringLiteral("2.576"), QStringLiteral("3"), QStringLiteral("3.291")},
                true);
    // Digits with at most one dot.
    FactorBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), FactorBox));
    DisplayBox = ListBox(QStringLiteral("DisplayBox"), {QStringLiteral("Line"), QStringLiteral("Bars")});
    LineWidthBox =
        ListBox(QStringLiteral("LineWidthBox"),
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, true);
    // The list starts at the entry "2".
    LineWidthBox->setCurrentIndex(2);
    DotShapeBox = ListBox(QStringLiteral("DotShapeBox"), {});
    // Nine blank items, one per shape of DotShapePicture; PaintColorEntries gives them their
    // icons.
    for (int shape = 0; shape < 9; ++shape) {
        DotShapeBox->addItem(QString());
    }
    DotSizeBox = ListBox(QStringLiteral("DotSizeBox"),
                         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5")},
                         true);

    auto* range = new QHBoxLayout;
    range->addWidget(OwnRangeRadio);
    range->addWidget(FromDate);
    range->addWidget(new QLabel(QStringLiteral("To")));
    range->addWidget(ToDate);
    auto* utc = new QHBoxLayout;
    utc->addWidget(UTCDeltaEdit);
    utc->addWidget(new QLabel(QStringLiteral("hour(s)")));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Dataset"), DatasetBox);
    form->addRow(QStringLiteral("Channel"), ChannelBox);
    form->addRow(QStringLiteral("Y axis"), YAxisBox);
    form->addRow(QStringLiteral("Data range"), SameRangeRadio);
    form->addRow(QStringLiteral("From"), range);
    form->addRow(QStringLiteral("Color"), ColorBox);
    form->addRow(QStringLiteral("UTC correction"), utc);
    StatPanel = new QWidget;
    StatPanel->setObjectName(QStringLiteral("StatPanel"));
    auto* stat = new QFormLayout(StatPanel);
    stat->setContentsMargins(0, 0, 0, 0);
    stat->addRow(QStringLiteral("Analysis"), AnalysisBox);
    stat->addRow(QStringLiteral("Error bars"), ErrorBarsBox);
    stat->addRow(QStringLiteral("Alpha value"), AlphaBox);
    stat->addRow(QStringLiteral("Factor"), FactorBox);
    form->addRow(StatPanel);
    TBAnalysisBox = ListBox(QStringLiteral("TBAnalysisBox"), {});
    // Each item keeps the analysis code as its data. ReadBudget finds items by that code, and
    // UpdateBudgetRows, IsValid and UsesDiurnality look it up from there.
    for (const TBudgetAnalysis& analysis : BudgetAnalyses) {
        TBAnalysisBox->addItem(QString::fromLatin1(analysis.Name), QString::fromLatin1(analysis.Code));
    }
    TBUnitBox = ListBox(QStringLiteral("TBUnitBox"), {QStringLiteral("hours"), QStringLiteral("percent")});
    TBIntervalBox = ListBox(QStringLiteral("TBIntervalBox"), {QStringLiteral("24h")});
    TBLongEdit = new QLineEdit;
    TBLongEdit->setObjectName(QStringLiteral("TBLongEdit"));
    TBLatEdit = new QLineEdit;
    TBLatEdit->setObjectName(QStringLiteral("TBLatEdit"));
    for (QLineEdit* edit : {TBLongEdit, TBLatEdit}) {
        // A minus sign, digits and one dot or comma. The comma is turned into a dot once editing
        // finishes, so stored text uses a dot.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*[.,]?[0-9]*")), edit));
        connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
        connect(edit, &QLineEdit::editingFinished, this,
                [edit] { edit->setText(edit->text().replace(',', '.')); });
    }
    // 0 … 1000, starting at 100. It is read together with the threshold type chosen next to it.
    TBThresholdEdit = new TSpinBox(0, 1000, 100);
    TBThresholdEdit->setObjectName(QStringLiteral("TBThresholdEdit"));
    TBThresholdTypeBox = ListBox(QStringLiteral("TBThresholdTypeBox"),
                                 {QStringLiteral("absolute value"), QStringLiteral("percent of mean"),
                                  QStringLiteral("percent of median")});
    // Starts at "percent of mean".
    TBThresholdTypeBox->setCurrentIndex(1);
    // 0 … 1440 minutes, that is up to one day.
    TBLengthEdit = new TSpinBox(0, 1440, 0);
    TBLengthEdit->setObjectName(QStringLiteral("TBLengthEdit"));
    BudgetPanel = new QWidget;
    BudgetPanel->setObjectName(QStringLiteral("BudgetPanel"));
    auto* budget = new QFormLayout(BudgetPanel);
    budget->setContentsMargins(0, 0, 0, 0);
    budget->addRow(QStringLiteral("Analysis"), TBAnalysisBox);
    budget->addRow(QStringLiteral("in"), TBUnitBox);
    budget->addRow(QStringLiteral("per"), TBIntervalBox);
    budget->addRow(QStringLiteral("Longitude"), TBLongEdit);
    budget->addRow(QStringLiteral("Latitude"), TBLatEdit);
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(TBThresholdEdit);
    threshold->addWidget(TBThresholdTypeBox);
    budget->addRow(QStringLiteral("Peak threshold"), threshold);
    budget->addRow(QStringLiteral("Min peak length (minutes)"), TBLengthEdit);
    // Hidden until SetSeriesType chooses "Timebudget".
    BudgetPanel->hide();
    form->addRow(BudgetPanel);
    connect(TBAnalysisBox, &QComboBox::activated, this, [this] {
        UpdateBudgetRows();
        Changed();
    });
    connect(TBIntervalBox, &QComboBox::activated, this, [this] { Changed(); });
    form->addRow(QStringLiteral("Display as"), DisplayBox);
    form->addRow(QStringLiteral("Line width"), LineWidthBox);
    form->addRow(QStringLiteral("Dot shape"), DotShapeBox);
    form->addRow(QStringLiteral("Dot size"), DotSizeBox);
    // Paints the swatches and dot icons in the automatic colour before any series index or colour
    // is set.
    PaintColorEntries();
    UpdateErrorBars();

    connect(DatasetBox, &QComboBox::activated, this, [this] { Guarded([this] { ChooseDataset(true); }); });
    connect(ChannelBox, &QComboBox::activated, this, [this] { Changed(); });
    connect(YAxisBox, &QComboBox::activated, this, [this] { Changed(); });
    connect(AnalysisBox, &QComboBox::activated, this, [this] { UpdateErrorBars(); });
    connect(ErrorBarsBox, &QComboBox::activated, this, [this] { UpdateErrorBars(); });
    connect(DisplayBox, &QComboBox::activated, this, [this] { UpdateDisplay(); });
    connect(UTCDeltaEdit, &QLineEdit::textChanged, this, [this] { Changed(); });
    for (QDateEdit* picker : {FromDate, ToDate}) {
        // Date changes only count as user changes once Loaded is set.
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            if (Loaded) {
                Changed();
            }
        });
    }
    for (QRadioButton* radio : {SameRangeRadio, OwnRangeRadio}) {
        connect(radio, &QRadioButton::clicked, this, [this] { Changed(); });
    }
    // Index 0 sets ColorValue to −1, meaning automatic, and 1 … 13 take the fixed colour at index
    // − 1. "Custom" opens a colour dialog seeded with the current effective colour; cancelling
    // keeps the previous ColorValue. A chosen colour keeps only its low 24 bits.
    connect(ColorBox, &QComboBox::activated, this, [this](int index) {
        if (index == 0) {
            ColorValue = -1;
        } else if (index < CustomColorEntry) {
            ColorValue = static_cast<int>(FixedColors[index - 1]);
        } else if (const std::optional<std::uint32_t> chosen = UserDialogs().AskColor(EffectiveColor())) {
            ColorValue = static_cast<int>(*chosen & 0xFFFFFF);
        }
        SelectColor(ColorValue);
        // A second custom colour keeps the box at its index, which then sends no change.
        WriteEntry();
    });
    // Also changes made by code reach the list: the overview writes what the editor shows.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        // Both signals are needed, because typing in an editable box changes its text without
        // changing its index.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { WriteEntry(); });
        connect(box, &QComboBox::currentTextChanged, this, [this] { WriteEntry(); });
    }
    for (QLineEdit* edit : {UTCDeltaEdit, TBLongEdit, TBLatEdit}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { WriteEntry(); });
    }
    for (QDateEdit* picker : {FromDate, ToDate}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] { WriteEntry(); });
    }
    // Toggling one radio of the pair toggles the other, so this single connection covers both.
    connect(OwnRangeRadio, &QRadioButton::toggled, this, [this] { WriteEntry(); });
    for (TSpinBox* edit : {TBThresholdEdit, TBLengthEdit}) {
        connect(edit, &QSpinBox::valueChanged, this, [this] { WriteEntry(); });
    }
}

// The analysis list is built in this order: for "Rhythm", DFC, Harm. part and the period analyses,
// with explanations as tooltips; then Mean, Median and Count for every type; then, for "Date" and
// "Rhythm", the rest-activity metrics. Index 0 is then selected, so a rhythm series starts on DFC
// and any other type on Mean.
void TDataSeriesFrm::SetSeriesType(const std::string& type) {
    SeriesType = type;
    AnalysisBox->clear();
    if (type == "Rhythm") {
        AnalysisBox->addItems({QStringLiteral("DFC"), QStringLiteral("Harm. part")});
        for (const TPeriodAnalysis& period : PeriodAnalyses) {
            AnalysisBox->addItem(QString::fromUtf8(period.Name));
            AnalysisBox->setItemData(AnalysisBox->count() - 1, QString::fromUtf8(period.Explanation),
                                     Qt::ToolTipRole);
        }
    }
    AnalysisBox->addItems({QStringLiteral("Mean"), QStringLiteral("Median"), QStringLiteral("Count")});
    if (type == "Date" || type == "Rhythm") {
        for (const TRestActivityAnalysis& metric : RestActivityAnalyses) {
            AnalysisBox->addItem(QString::fromLatin1(metric.Name));
            AnalysisBox->setItemData(AnalysisBox->count() - 1, QString::fromUtf8(metric.Explanation),
                                     Qt::ToolTipRole);
        }
    }
    AnalysisBox->setCurrentIndex(0);
    const bool statistics = HasStatisticsOptions(type);
    // Time-budget series show their own panel in place of the statistics panel, even when
    // HasStatisticsOptions is true for them.
    StatPanel->setVisible(statistics && type != "Timebudget");
    BudgetPanel->setVisible(type == "Timebudget");
    auto* form = static_cast<QFormLayout*>(layout());
    // Types without statistics options hide the Y axis and "Display as" rows. UsesRightAxis then
    // also reports the left axis.
    for (QWidget* control : {static_cast<QWidget*>(YAxisBox), static_cast<QWidget*>(DisplayBox)}) {
        form->setRowVisible(control, statistics);
    }
    // Both refreshes follow the new analysis selection and series type.
    UpdateErrorBars();
    UpdateDisplay();
}

void TDataSeriesFrm::SetSeriesList(std::shared_ptr<TSeriesList> list) {
    List = std::move(list);
}

void TDataSeriesFrm::SetSeriesIndex(int index) {
    Index = index;
    PaintColorEntries();
}

std::string TDataSeriesFrm::CustomDescription() const {
    // Empty when no list is set or Index is not below the list's count.
    return List && Index < List->Count() ? (*List)[Index].CustomDescription : std::string();
}

void TDataSeriesFrm::UpdateErrorBars() {
    const QString analysis = AnalysisBox->currentText();
    // Error bars only apply to Mean and Median; for Count or any other analysis, the error-bar,
    // alpha and factor boxes are disabled.
    const bool bars = analysis == QLatin1String("Mean") || analysis == QLatin1String("Median");
    const QString kind = ErrorBarsBox->currentText();
    ErrorBarsBox->setEnabled(bars);
    AlphaBox->setEnabled(bars && kind != QLatin1String("None"));
    FactorBox->setEnabled(AlphaBox->isEnabled());
    auto* form = static_cast<QFormLayout*>(StatPanel->layout());
    // The alpha row shows for "Conf. interval" and "None", and the factor row only for "Std.
    // deviation". "Std. error" shows neither.
    form->setRowVisible(AlphaBox, kind == QLatin1String("Conf. interval") || kind == QLatin1String("None"));
    form->setRowVisible(FactorBox, kind == QLatin1String("Std. deviation"));
}

void TDataSeriesFrm::UpdateDisplay() {
    // The line width row follows "Line" alone, while the dot rows also need a type with statistics
    // options.
    const bool line = DisplayBox->currentIndex() == 0 && HasStatisticsOptions(SeriesType);
    auto* form = static_cast<QFormLayout*>(layout());
    form->setRowVisible(LineWidthBox, DisplayBox->currentIndex() == 0);
    form->setRowVisible(DotShapeBox, line);
    form->setRowVisible(DotSizeBox, line);
}

void TDataSeriesFrm::RefreshDatasets() {
    // After refilling, a dataset that is no longer listed leaves no selection, and then the
    // channel list is emptied too.
    FillDatasetBox(*DatasetBox, Datasets);
    if (DatasetBox->currentIndex() < 0) {
        ChannelBox->clear();
    }
    WriteEntry();
}

const TActivityData* TDataSeriesFrm::Dataset() const {
    // The item data is the dataset's identity, resolved through Datasets; null when nothing is
    // selected.
    return DatasetBox->currentIndex() < 0 ? nullptr
                                          : Datasets->DatasetOfIdentity(DatasetBox->currentData().toInt());
}

void TDataSeriesFrm::Preselect(int identity) {
    // An identity that is not listed leaves the selection as it was and sends nothing.
    const int index = DatasetBox->findData(identity);
    if (index >= 0) {
        DatasetBox->setCurrentIndex(index);
        ChooseDataset(true);
    }
}

void TDataSeriesFrm::ChooseDataset(bool byUser) {
    const TActivityData* dataset = Dataset();
    if (!dataset) {
        return;
    }
    {
        // Blocking keeps the two date changes from calling Changed and WriteEntry one by one;
        // WriteEntry runs once at the end.
        const QSignalBlocker from(FromDate);
        const QSignalBlocker to(ToDate);
        FromDate->setDate(DateOfValue(dataset->FirstTime));
        // With the own range chosen, RangeEnd returns ToDate's own date, so ToDate stays as it
        // was. Otherwise it becomes the day of the dataset's last sample less half an interval.
        ToDate->setDate(DateOfValue(RangeEnd()));
    }
    // A dataset whose channels are named alike keeps the chosen channel.
    QStringList names;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        names.append(QString::fromStdString(SeriesChannelName(dataset, channel, true)));
    }
    QStringList shown;
    for (int i = 0; i < ChannelBox->count(); ++i) {
        shown.append(ChannelBox->itemText(i));
    }
    // The channel list is only rebuilt, and reset to the first channel, when the names differ.
    if (names != shown) {
        ChannelBox->clear();
        ChannelBox->addItems(names);
        ChannelBox->setCurrentIndex(0);
    }
    // A NaN value leaves the field as typed; otherwise it is shown with 2 decimals (UTC) or 5
    // (longitude and latitude).
    if (!std::isnan(dataset->LastUTCOffset)) {
        UTCDeltaEdit->setText(QString::fromStdString(FormatFixed(dataset->LastUTCOffset, 2)));
    }
    if (!std::isnan(dataset->LastLongitude)) {
        TBLongEdit->setText(QString::fromStdString(FormatFixed(dataset->LastLongitude, 5)));
    }
    if (!std::isnan(dataset->LastLatitude)) {
        TBLatEdit->setText(QString::fromStdString(FormatFixed(dataset->LastLatitude, 5)));
    }
    // The list always gets the new entry; Changed is only called for a choice made by the user,
    // not for ReadSettings.
    WriteEntry();
    if (byUser) {
        Changed();
    }
}

TSeriesEntry TDataSeriesFrm::Entry() const {
    TSeriesEntry entry;
    entry.SeriesType = SeriesType;
    entry.Dataset = Dataset();
    // No selected channel is written as channel 0.
    entry.Channel = std::max(0, ChannelBox->currentIndex());
    if (OwnRangeRadio->isChecked()) {
        // Days are counted from SettingsDayBase: a From date whose value is SettingsDayBase + 10
        // gives StartDay 10. With "Same as visible range", StartDay and EndDay are not set here.
        entry.StartDay = CheckedInteger(ValueOfDate(FromDate->date()) - SettingsDayBase);
        entry.EndDay = CheckedInteger(ValueOfDate(ToDate->date()) - SettingsDayBase);
    }
    // UTC, alpha, factor, line width, dot size, longitude and latitude are passed on as the text
    // shown, not parsed.
    entry.UTCDelta = UTCDeltaEdit->text().toStdString();
    entry.Analysis = AnalysisBox->currentText().toStdString();
    entry.ErrorBars = ErrorBarsBox->currentText().toStdString();
    entry.Alpha = AlphaBox->currentText().toStdString();
    entry.Factor = FactorBox->currentText().toStdString();
    entry.CustomDescription = CustomDescription();
    entry.Color = ColorValue;
    entry.Bars = DisplayBox->currentIndex() == 1;
    entry.LineWidth = LineWidthBox->currentText().toStdString();
    entry.DotShape = DotShapeBox->currentIndex();
    entry.DotSize = DotSizeBox->currentText().toStdString();
    entry.Axis = YAxisBox->currentIndex() == 1 ? 1 : 0;
    entry.BudgetCode = TBAnalysisBox->currentData().toString().toStdString();
    entry.PerIndex = TBIntervalBox->currentIndex();
    entry.PerText = TBIntervalBox->currentText().toStdString();
    entry.Percent = TBUnitBox->currentIndex() == 1;
    entry.PeakThreshold = TBThresholdEdit->value();
    entry.ThresholdType = TBThresholdTypeBox->currentIndex();
    entry.MinLengthMinutes = TBLengthEdit->value();
    entry.Longitude = TBLongEdit->text().toStdString();
    entry.Latitude = TBLatEdit->text().toStdString();
    return entry;
}

TColor TDataSeriesFrm::EffectiveColor() const {
    // ColorValue −1 means automatic: the colour comes from SeriesColor for this Index and the hue
    // offset.
    return ColorValue < 0 ? SeriesColor(Index, SeriesHueOffset, 0.5, 1) : static_cast<TColor>(ColorValue);
}

double TDataSeriesFrm::RangeStart() const {
    const TActivityData* dataset = Dataset();
    // The picker date is used with the own range chosen, or when no dataset is selected; otherwise
    // the dataset's first time.
    return OwnRangeRadio->isChecked() || !dataset ? ValueOfDate(FromDate->date()) : dataset->FirstTime;
}

double TDataSeriesFrm::RangeEnd() const {
    const TActivityData* dataset = Dataset();
    // Otherwise the end is LastTime less Interval / 2 / 86400; for an Interval of 60 that is about
    // 0.000347 less.
    return OwnRangeRadio->isChecked() || !dataset ? ValueOfDate(ToDate->date())
                                                  : dataset->LastTime - dataset->Interval / 2.0 / 86400;
}

bool TDataSeriesFrm::UsesRightAxis() const {
    return HasStatisticsOptions(SeriesType) && YAxisBox->currentIndex() == 1;
}

void TDataSeriesFrm::SelectColor(int value) {
    ColorValue = value;
    // −1 selects "Auto". A value equal to a fixed colour selects that colour's entry. Any other
    // value selects "Custom", whose swatch then shows it.
    int entry = CustomColorEntry;
    if (value < 0) {
        entry = 0;
    }
    for (int i = 0; i < 13; ++i) {
        if (value == static_cast<int>(FixedColors[i])) {
            entry = i + 1;
        }
    }
    // A change of index reaches WriteEntry through currentIndexChanged; the repaint after it
    // updates the custom swatch and dot icons.
    ColorBox->setCurrentIndex(entry);
    PaintColorEntries();
}

void TDataSeriesFrm::PaintColorEntries() {
    // The automatic swatch depends on Index, so SetSeriesIndex repaints it.
    ColorBox->setItemIcon(0, Swatch(SeriesColor(Index, SeriesHueOffset, 0.5, 1)));
    for (int i = 0; i < 13; ++i) {
        ColorBox->setItemIcon(i + 1, Swatch(FixedColors[i]));
    }
    ColorBox->setItemIcon(CustomColorEntry, Swatch(EffectiveColor()));
    // The dot shapes are drawn in the effective colour, so they follow the chosen or automatic
    // colour.
    for (int shape = 0; shape < 9; ++shape) {
        DotShapeBox->setItemIcon(shape, DotShapePicture(shape, EffectiveColor()));
    }
}

void TDataSeriesFrm::WriteEntry() {
    if (List) {
        // Without a list nothing is written. The last argument tells whether a channel is
        // selected.
        List->Update(Index, Entry(), ChannelBox->currentIndex() >= 0);
    }
}

void TDataSeriesFrm::ReadSettings(TSettingsHandle& settings) {
    // A series without a stored dataset leaves every control as it is.
    if (!settings.Exists(Keys::SeriesEntry::Dataset)) {
        return;
    }
    RefreshDatasets();
    DatasetBox->setCurrentIndex(DatasetBox->findData(settings.Get(Keys::SeriesEntry::Dataset).AsInteger()));
    // false: loading must not call Changed.
    ChooseDataset(false);
    // The stored channel is clamped to 0 … 2; with no channels listed, the selection is cleared.
    ChannelBox->setCurrentIndex(ChannelBox->count() > 0
                                    ? std::clamp(settings.Get(Keys::SeriesEntry::Channel).AsInteger(), 0, 2)
                                    : -1);
    const int start = settings.Get(Keys::SeriesEntry::StartDate).AsInteger();
    // Only a number other than −1 chooses the own range; a missing or non-number start means "Same
    // as visible range".
    OwnRangeRadio->setChecked(settings.TypeOf(Keys::SeriesEntry::StartDate) == SettingsNumber && start != -1);
    SameRangeRadio->setChecked(!OwnRangeRadio->isChecked());
    if (OwnRangeRadio->isChecked()) {
        FromDate->setDate(DateOfValue(start + SettingsDayBase));
        ToDate->setDate(DateOfValue(settings.Get(Keys::SeriesEntry::EndDate).AsDouble() + SettingsDayBase));
    }
    UTCDeltaEdit->setText(QString::fromStdString(settings.Get(Keys::SeriesEntry::UTCDelta).AsString()));
    // The analysis is a comma list, read in lower case. "mean,alpha,0.05" selects Mean with
    // confidence-interval bars and alpha 0.05; "median,sigma,1.960" selects Median with
    // standard-deviation bars and factor 1.960.
    const QStringList items = QString::fromStdString(settings.Get(Keys::SeriesEntry::Analysis).AsString())
                                  .toLower()
                                  .split(QLatin1Char(','));
    if (SeriesType == "Timebudget") {
        ReadBudget(settings, items);
    }
    const QString first = items.value(0);
    // Only names already in AnalysisBox can be selected, which is why SetSeriesType must run
    // first. An unknown name leaves the current analysis.
    const auto chooseAnalysis = [this](const QString& name) {
        const int index = AnalysisBox->findText(name);
        if (index >= 0) {
            AnalysisBox->setCurrentIndex(index);
        }
    };
    if (first == QLatin1String("count")) {
        chooseAnalysis(QStringLiteral("Count"));
    } else if (first == QLatin1String("dfc")) {
        chooseAnalysis(QStringLiteral("DFC"));
    } else if (first == QLatin1String("harm")) {
        chooseAnalysis(QStringLiteral("Harm. part"));
    } else if (const TPeriodAnalysis* period =
                   FindPeriodAnalysis((first + QLatin1Char(',') + items.value(1)).toStdString())) {
        chooseAnalysis(QString::fromUtf8(period->Name));
    } else if (const TRestActivityAnalysis* metric = FindRestActivityAnalysis(first.toStdString())) {
        // A chart by time of day does not offer it: shown as stored, so that the section is marked.
        if (AnalysisBox->findText(QString::fromLatin1(metric->Name)) < 0) {
            AnalysisBox->addItem(QString::fromLatin1(metric->Name));
        }
        chooseAnalysis(QString::fromLatin1(metric->Name));
    } else if (first == QLatin1String("mean") || first == QLatin1String("median")) {
        chooseAnalysis(first == QLatin1String("mean") ? QStringLiteral("Mean") : QStringLiteral("Median"));
        const QString bars = items.value(1);
        if (bars == QLatin1String("alpha")) {
            ErrorBarsBox->setCurrentIndex(0);
            AlphaBox->setCurrentText(items.value(2));
        } else if (bars == QLatin1String("sigma")) {
            ErrorBarsBox->setCurrentIndex(1);
            FactorBox->setCurrentText(items.value(2));
        } else if (bars == QLatin1String("stderr")) {
            ErrorBarsBox->setCurrentIndex(2);
        } else if (bars == QLatin1String("none")) {
            ErrorBarsBox->setCurrentIndex(3);
        }
    }
    UpdateErrorBars();
    YAxisBox->setCurrentIndex(settings.Get(Keys::SeriesEntry::Axis).AsInteger() == 1 ? 1 : 0);
    // A colour that is no number reads as −1, the automatic colour.
    SelectColor(settings.TypeOf(Keys::SeriesEntry::Color) == SettingsNumber
                    ? settings.Get(Keys::SeriesEntry::Color).AsInteger()
                    : -1);
    const std::string display = settings.Get(Keys::SeriesEntry::Display).AsString();
    // Any other stored display keeps the current choice.
    if (display == "line" || display == "bars") {
        DisplayBox->setCurrentIndex(display == "bars" ? 1 : 0);
    }
    UpdateDisplay();
    LineWidthBox->setCurrentText(
        QString::fromStdString(settings.Get(Keys::SeriesEntry::LineWidth).AsString()));
    if (settings.Exists(Keys::SeriesEntry::DotSize)) {
        DotSizeBox->setCurrentText(
            QString::fromStdString(settings.Get(Keys::SeriesEntry::DotSize).AsString()));
    }
    // The shape is clamped to the nine shapes 0 … 8.
    DotShapeBox->setCurrentIndex(std::clamp(settings.Get(Keys::SeriesEntry::DotShape).AsInteger(), 0, 8));
    const std::string stored = settings.Get(Keys::SeriesEntry::Description).AsString();
    // Writes the loaded entry first, so that the list holds it when the description is set next.
    WriteEntry();
    if (List) {
        // A stored description equal to the automatic one for this entry is kept empty, so it
        // stays automatic.
        List->SetCustomDescription(Index, stored != AutomaticDescription(Entry()) ? stored : std::string());
    }
}

bool TDataSeriesFrm::IsValid() {
    // Each check is a separate statement, so MarkValid marks every control, even after an earlier
    // one has failed.
    const bool dataset = MarkValid(DatasetBox->currentIndex() >= 0, DatasetBox);
    const bool channel = MarkValid(ChannelBox->count() == 0 || ChannelBox->currentIndex() >= 0, ChannelBox);
    const std::string typedUtc = UTCDeltaEdit->text().toStdString();
    // The UTC text must parse as a number and pass IsQuarterHour.
    const bool utc =
        MarkValid(IsNumber(typedUtc, false) && IsQuarterHour(StrToFloatTolerant(typedUtc)), UTCDeltaEdit);
    bool budget = true;
    if (SeriesType == "Timebudget") {
        const TBudgetAnalysis* analysis =
            FindBudgetAnalysis(TBAnalysisBox->currentData().toString().toStdString());
        budget = MarkValid(!analysis->PerShown || TBIntervalBox->currentIndex() >= 0, TBIntervalBox);
        // MarkValid comes first in each && so it always runs. Longitude must lie in −180 … 180 and
        // latitude in −90 … 90, and both are only checked when SunPositions is set.
        budget = MarkValid(!SunPositions || IsNumber(TBLongEdit->text().toStdString(), false, -180, 180),
                           TBLongEdit) &&
                 budget;
        budget = MarkValid(!SunPositions || IsNumber(TBLatEdit->text().toStdString(), false, -90, 90),
                           TBLatEdit) &&
                 budget;
    }
    // A "Time" series rejects a rest-activity metric, which ReadSettings may have added to the
    // list from a stored series.
    const bool analysis =
        MarkValid(SeriesType != "Time" || !FindRestActivityAnalysis(AnalysisBox->currentText().toStdString()),
                  AnalysisBox);
    return dataset && channel && utc && budget && analysis;
}

void TDataSeriesFrm::UpdateBudgetRows() {
    const TBudgetAnalysis* analysis =
        FindBudgetAnalysis(TBAnalysisBox->currentData().toString().toStdString());
    auto* form = static_cast<QFormLayout*>(BudgetPanel->layout());
    // The unit row and the interval row follow the InShown and PerShown flags of the chosen
    // analysis.
    form->setRowVisible(TBUnitBox, analysis->InShown);
    form->setRowVisible(TBIntervalBox, analysis->PerShown);
}

void TDataSeriesFrm::ReadBudget(const TSettingsHandle& settings, const QStringList& items) {
    // The first item is the analysis code. An unknown code selects the first analysis.
    const int analysis = TBAnalysisBox->findData(items.value(0));
    TBAnalysisBox->setCurrentIndex(std::max(analysis, 0));
    UpdateBudgetRows();
    if (items.size() > 1) {
        // The second item is an interval index; one beyond the list clears the selection, which
        // IsValid flags where the interval is shown.
        TBIntervalBox->setCurrentIndex(
            items.value(1).toInt() < TBIntervalBox->count() ? items.value(1).toInt() : -1);
    }
    if (items.size() > 2) {
        // "h" selects hours; any other third item selects percent.
        TBUnitBox->setCurrentIndex(items.value(2) == QLatin1String("h") ? 0 : 1);
    }
    TBThresholdEdit->setValue(settings.Get(Keys::SeriesEntry::PeakThreshold).AsInteger());
    const int type = settings.Get(Keys::SeriesEntry::ThresholdType).AsInteger();
    // Only types 1 and 2 are kept; anything else becomes "absolute value".
    TBThresholdTypeBox->setCurrentIndex(type == 1 || type == 2 ? type : 0);
    // The stored length is divided by 60 into whole minutes: 900 gives 15.
    TBLengthEdit->setValue(settings.Get(Keys::SeriesEntry::MinLength).AsInteger() / 60);
    for (const auto& [key, edit] : {std::pair{Keys::SeriesEntry::Longitude, TBLongEdit},
                                    std::pair{Keys::SeriesEntry::Latitude, TBLatEdit}}) {
        // Only numbers replace the coordinate text, shown with 5 decimals.
        if (settings.TypeOf(key) == SettingsNumber) {
            edit->setText(QString::fromStdString(FormatFixed(settings.Get(key).AsDouble(), 5)));
        }
    }
}

void TDataSeriesFrm::SetIntervalNames(const QStringList& names, const QString& oldName,
                                      const QString& newName) {
    // When the chosen interval is the one being renamed, the selection follows it to the new name.
    QString chosen = TBIntervalBox->currentText();
    if (!oldName.isNull() && chosen == oldName) {
        chosen = newName;
    }
    // "24h" always stays first. With signals blocked, WriteEntry is called explicitly, and a
    // chosen name that is no longer listed clears the selection.
    const QSignalBlocker blocker(TBIntervalBox);
    TBIntervalBox->clear();
    TBIntervalBox->addItem(QStringLiteral("24h"));
    TBIntervalBox->addItems(names);
    TBIntervalBox->setCurrentIndex(TBIntervalBox->findText(chosen));
    WriteEntry();
}

void TDataSeriesFrm::SetSunPositions(bool sunPositions) {
    SunPositions = sunPositions;
    // Without sun positions, the coordinates are disabled and IsValid skips them.
    TBLongEdit->setEnabled(sunPositions);
    TBLatEdit->setEnabled(sunPositions);
}

bool TDataSeriesFrm::UsesDiurnality() const {
    // True only for a time-budget series whose analysis code is "duid".
    return SeriesType == "Timebudget" && TBAnalysisBox->currentData().toString() == QLatin1String("duid");
}
