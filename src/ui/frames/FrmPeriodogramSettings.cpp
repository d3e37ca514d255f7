/*
 * Builds the periodogram form and turns it into TPeriodogramSettings through Shown, which reads
 * the periods as minutes and parses the bin and alpha texts. IsValid runs PeriodogramSettingsError
 * for each sampling interval given by SetSamplingIntervals, paints the offending controls and
 * shows the first reason under the form. Commit runs on Enter, a spin step or a method choice: it
 * reports the change and sends a preview only when the section is valid. Typing alone only reports
 * the change. GetFragment writes the method and four numbers under the periodogram object.
 * ReadSettings splits stored minute periods back into hours and minutes.
 */
#include "ui/frames/FrmPeriodogramSettings.h"

#include "data/Tools.h"
#include "ui/editors/SpinBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// Hours of a leap year: the longest period a key holds.
constexpr int MaxHours = 8784;

TSpinBox* NumberEdit(const QString& name, int maximum, int value) {
    // Ranges from 0 to maximum and starts at value.
    auto* edit = new TSpinBox(0, maximum, value);
    edit->setObjectName(name);
    return edit;
}

QWidget* HoursAndMinutes(TSpinBox* hours, TSpinBox* minutes) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hours);
    layout->addWidget(new QLabel(QStringLiteral("h")));
    layout->addWidget(minutes);
    layout->addWidget(new QLabel(QStringLiteral("min")));
    layout->addStretch();
    return row;
}

} // namespace

TPeriodogramSettingsFrm::TPeriodogramSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    MethodBox = new QComboBox;
    MethodBox->setObjectName(QStringLiteral("MethodBox"));
    // Shown tests the item data ("chi2" or "lombscargle"), GetFragment writes it as Method, and
    // ReadSettings looks it up.
    MethodBox->addItem(QStringLiteral("Chi-square (Enright, Sokolove & Bushell)"), QStringLiteral("chi2"));
    MethodBox->addItem(QString::fromUtf8("Lomb\u2013Scargle"), QStringLiteral("lombscargle"));
    // The default range is 16 h to 32 h.
    MinHoursEdit = NumberEdit(QStringLiteral("MinHoursEdit"), MaxHours, 16);
    MinMinutesEdit = NumberEdit(QStringLiteral("MinMinutesEdit"), 59, 0);
    MaxHoursEdit = NumberEdit(QStringLiteral("MaxHoursEdit"), MaxHours, 32);
    MaxMinutesEdit = NumberEdit(QStringLiteral("MaxMinutesEdit"), 59, 0);
    BinEdit = new QLineEdit(QStringLiteral("0"));
    BinEdit->setObjectName(QStringLiteral("BinEdit"));
    BinEdit->setToolTip(QStringLiteral("Whole minutes, a whole multiple of the sampling interval; 0: the "
                                       "smallest such bin for chi-square, the samples themselves for "
                                       "Lomb\u2013Scargle"));
    AlphaEdit = new QLineEdit(QStringLiteral("0.05"));
    AlphaEdit->setObjectName(QStringLiteral("AlphaEdit"));
    ReasonLabel = new QLabel;
    ReasonLabel->setObjectName(QStringLiteral("ReasonLabel"));
    ReasonLabel->setWordWrap(true);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Method"), MethodBox);
    form->addRow(QStringLiteral("Minimum period"), HoursAndMinutes(MinHoursEdit, MinMinutesEdit));
    form->addRow(QStringLiteral("Maximum period"), HoursAndMinutes(MaxHoursEdit, MaxMinutesEdit));
    form->addRow(QStringLiteral("Bin [min]"), BinEdit);
    form->addRow(QStringLiteral("Alpha"), AlphaEdit);
    form->addRow(ReasonLabel);

    connect(MethodBox, &QComboBox::activated, this, [this] { Commit(); });
    for (TSpinBox* edit : {MinHoursEdit, MinMinutesEdit, MaxHoursEdit, MaxMinutesEdit}) {
        connect(edit, &TSpinBox::Committed, this, [this] { Commit(); });
        connect(edit, &TSpinBox::Stepped, this, [this] { Commit(); });
        // A value typed into a spin box only reports the change. It is previewed once committed or
        // stepped, not on every keystroke.
        connect(edit, &QSpinBox::valueChanged, this, [this] { Changed(); });
    }
    for (QLineEdit* edit : {BinEdit, AlphaEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { Commit(); });
        connect(edit, &QLineEdit::textEdited, this, [this] { Changed(); });
    }
}

void TPeriodogramSettingsFrm::SetSamplingIntervals(std::vector<int> intervals) {
    Intervals = std::move(intervals);
}

bool TPeriodogramSettingsFrm::Shown(TPeriodogramSettings& settings) const {
    settings.Method = MethodBox->currentData().toString() == QLatin1String("chi2")
                          ? TPeriodogramMethod::ChiSquare
                          : TPeriodogramMethod::LombScargle;
    // Periods are in minutes: 16 h 0 min gives 960, and 32 h 0 min gives 1920.
    settings.MinPeriod = MinHoursEdit->value() * 60.0 + MinMinutesEdit->value();
    settings.MaxPeriod = MaxHoursEdit->value() * 60.0 + MaxMinutesEdit->value();
    const std::string bin = BinEdit->text().trimmed().toStdString();
    const std::string alpha = AlphaEdit->text().trimmed().toStdString();
    // The bin must pass IsNumber with the bounds 0 and 1440, and alpha with no bounds. On failure,
    // settings keeps the method and periods already set, but not Bin or Alpha.
    if (!IsNumber(bin, false, 0, 1440) || !IsNumber(alpha, false)) {
        return false;
    }
    settings.Bin = StrToFloatTolerant(bin);
    settings.Alpha = StrToFloatTolerant(alpha);
    return true;
}

bool TPeriodogramSettingsFrm::IsValid() {
    TPeriodogramSettings settings;
    const bool numbers = Shown(settings);
    // Without a series, the checks that hold for any whole-minute sampling.
    const std::vector<int> intervals = Intervals.empty() ? std::vector<int>{60} : Intervals;
    std::string reason = numbers ? std::string() : "The bin must be a number of minutes and alpha a number.";
    // When a number fails to parse, bin and alpha start false so that both edits are painted, and
    // the loop below stops at once.
    bool bin = numbers, alpha = numbers, periods = true;
    for (const int interval : intervals) {
        if (!numbers) {
            break;
        }
        // Each control is judged with acceptable values in the others.
        TPeriodogramSettings binOnly = settings;
        binOnly.Alpha = 0.05;
        binOnly.MinPeriod = 100000;
        binOnly.MaxPeriod = 200000;
        bin = bin && PeriodogramSettingsError(binOnly, interval).empty();
        // Only Alpha is taken from the form. Every other member keeps its default.
        TPeriodogramSettings alphaOnly;
        alphaOnly.Alpha = settings.Alpha;
        alpha = alpha && PeriodogramSettingsError(alphaOnly, interval).empty();
        const std::string error = PeriodogramSettingsError(settings, interval);
        // The period spin boxes are blamed only when the full check fails while the bin and alpha
        // pass on their own, so a bad bin or alpha does not also paint the periods. Because bin
        // and alpha accumulate over intervals, once either has failed, later errors no longer mark
        // the periods.
        periods = periods && (error.empty() || !bin || !alpha);
        // Only the first error over the intervals is shown.
        if (reason.empty()) {
            reason = error;
        }
    }
    MarkValid(alpha, AlphaEdit);
    MarkValid(bin, BinEdit);
    for (TSpinBox* edit : {MinHoursEdit, MinMinutesEdit, MaxHoursEdit, MaxMinutesEdit}) {
        MarkValid(periods, edit);
    }
    ReasonLabel->setText(QString::fromStdString(reason));
    return reason.empty();
}

void TPeriodogramSettingsFrm::Commit() {
    // Changed comes first so the dialog re-checks validity even when the preview is withheld.
    Changed();
    if (IsValid()) {
        SendPreview(GetFragment());
    }
}

TSettingsFragment TPeriodogramSettingsFrm::GetFragment() {
    TPeriodogramSettings settings;
    // An unparsable bin or alpha contributes nothing, rather than writing partial settings.
    if (!Shown(settings)) {
        return {};
    }
    return TSettingsFragment().Json(Keys::Data::Periodogram::Object,
                                    TSettingsFragment()
                                        .String("Method", MethodBox->currentData().toString().toStdString())
                                        .Number("MinPeriod", settings.MinPeriod)
                                        .Number("MaxPeriod", settings.MaxPeriod)
                                        .Number("Bin", settings.Bin)
                                        .Number("Alpha", settings.Alpha)
                                        .Object());
}

void TPeriodogramSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    if (!settings.IsObject(Keys::Data::Periodogram::Object)) {
        return;
    }
    const int method =
        MethodBox->findData(QString::fromStdString(settings.Get(Keys::Data::Periodogram::Method).AsString()));
    // A missing or unknown method makes findData return -1, which falls back to the first entry,
    // chi-square.
    MethodBox->setCurrentIndex(std::max(method, 0));
    const auto period = [&settings](const TNumberKey& key, TSpinBox* hours, TSpinBox* minutes) {
        // A stored 1450.4 rounds to 1450 minutes and shows as 24 h 10 min. Hours are clamped to
        // 0..MaxHours.
        const long long total = std::llround(settings.Get(key).AsDouble());
        hours->setValue(static_cast<int>(std::clamp(total / 60, 0LL, static_cast<long long>(MaxHours))));
        minutes->setValue(static_cast<int>(total % 60));
    };
    period(Keys::Data::Periodogram::MinPeriod, MinHoursEdit, MinMinutesEdit);
    period(Keys::Data::Periodogram::MaxPeriod, MaxHoursEdit, MaxMinutesEdit);
    // The stored values become text, which Shown parses again like typed input.
    BinEdit->setText(QString::fromStdString(settings.Get(Keys::Data::Periodogram::Bin).AsString()));
    AlphaEdit->setText(QString::fromStdString(settings.Get(Keys::Data::Periodogram::Alpha).AsString()));
}
