/*
 * Edits the axes section: the font rows, a scale panel that chooses automatic or a custom span of
 * dates, and four margins. ReadSettings fills the controls from a settings handle with the date
 * pickers' signals blocked. GetFragment turns the current controls into a fragment. The font size
 * spin box sends a preview as soon as a value is committed or released. ShowScale and ShowMargins
 * hide panels, and GetFragment then leaves their values out.
 */
#include "ui/frames/FrmAxesSettings.h"

#include "charts/ChrActivity.h"
#include "data/Tools.h"
#include "ui/frames/FrameControls.h"
#include "ui/frames/FrameDates.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// In the order of the spin controls: left, right, bottom, top.
const std::array<TNumberKey, 4> MarginKeys{Keys::Axes::LowMarginX, Keys::Axes::HighMarginX,
                                           Keys::Axes::LowMarginY, Keys::Axes::HighMarginY};
const std::array<const char*, 4> MarginCaptions{"Left", "Right", "Bottom", "Top"};

} // namespace

TAxesSettingsFrm::TAxesSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    auto* font = new QFormLayout;
    Font.AddRows(*font);

    ScalePanel = new QGroupBox(QStringLiteral(" Scale"));

    ScalePanel->setObjectName(QStringLiteral("ScalePanel"));
    AutomaticRadio = new QRadioButton(QStringLiteral("Automatic"));
    AutomaticRadio->setObjectName(QStringLiteral("AutomaticRadio"));
    AutomaticRadio->setChecked(true);
    CustomRadio = new QRadioButton(QStringLiteral("Custom"));
    CustomRadio->setObjectName(QStringLiteral("CustomRadio"));
    FromDate = new QDateEdit(FirstPickerDate());
    FromDate->setObjectName(QStringLiteral("FromDate"));
    ToDate = new QDateEdit(QDate::currentDate());
    ToDate->setObjectName(QStringLiteral("ToDate"));
    auto* scale = new QHBoxLayout(ScalePanel);
    scale->addWidget(AutomaticRadio);
    scale->addWidget(CustomRadio);
    scale->addWidget(new QLabel(QStringLiteral("From")));
    scale->addWidget(FromDate);
    scale->addWidget(new QLabel(QStringLiteral("To")));
    scale->addWidget(ToDate);
    for (QDateEdit* picker : {FromDate, ToDate}) {
        picker->setCalendarPopup(true);
        picker->setMinimumDate(FirstPickerDate());
        // Any date change, typed or picked from the calendar, switches to Custom. ReadSettings
        // blocks these signals so that loading does not.
        connect(picker, &QDateEdit::dateChanged, this, [this] { CustomRadio->setChecked(true); });
    }

    MarginsPanel = new QGroupBox(QStringLiteral(" Margins"));

    MarginsPanel->setObjectName(QStringLiteral("MarginsPanel"));
    auto* margins = new QHBoxLayout(MarginsPanel);
    for (int i = 0; i < 4; ++i) {
        // The spin boxes show percent from 0 to 100, while the settings hold fractions, so 5 here
        // is 0.05.
        MarginUpDowns[i] = new TSpinBox(0, 100, 0);
        MarginUpDowns[i]->setObjectName(QString::fromLatin1(MarginCaptions[i]) +
                                        QStringLiteral("MarginUpDown"));
        margins->addWidget(new QLabel(QString::fromLatin1(MarginCaptions[i])));
        margins->addWidget(MarginUpDowns[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(font);
    layout->addWidget(ScalePanel);
    layout->addWidget(MarginsPanel);
    layout->addStretch(1);

    connect(Font.SizeUpDown, &TSpinBox::Committed, this,
            [this](int value) { SendPreview(TSettingsFragment().Number(Keys::Axes::FontSize, value)); });
    // The preview after an arrow click also carries StopAt set to "Axes", which the Enter preview
    // leaves out.
    connect(Font.SizeUpDown, &TSpinBox::Released, this, [this](int value) {
        SendPreview(TSettingsFragment().Number(Keys::Axes::FontSize, value).String(Keys::StopAt, "Axes"));
    });
}

TSettingsFragment TAxesSettingsFrm::GetFragment() {
    TSettingsFragment fragment;
    Font.WriteNameSizeStyle(fragment);
    fragment.Number(Keys::Axes::FontColor, Font.ColorPanel->Color());
    // isHidden follows ShowMargins even while the frame itself is off screen, where isVisible
    // would be false.
    if (!MarginsPanel->isHidden()) {
        for (int i = 0; i < 4; ++i) {
            fragment.Number(MarginKeys[i], MarginUpDowns[i]->value() / 100.0);
        }
    }
    const bool custom = CustomRadio->isChecked();
    fragment.Boolean(Keys::Axes::CustomDates, custom);
    // The custom flag is written even when the scale panel is hidden, but the dates only when it
    // is shown.
    if (custom && !ScalePanel->isHidden()) {
        const double from = ValueOfDate(FromDate->date());
        const double to = ValueOfDate(ToDate->date());
        // Picker values become settings values by subtracting SettingsDayBase, and ReadSettings
        // adds it back. If From is after To, min and max swap the two.
        fragment.Number(Keys::Axes::StartDate, std::min(from, to) - SettingsDayBase)
            .Number(Keys::Axes::EndDate, std::max(from, to) - SettingsDayBase);
    }
    return fragment;
}

void TAxesSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    Font.Read(settings);
    for (int i = 0; i < 4; ++i) {
        // A stored 0.075 becomes 7.5 and rounds to 8 percent.
        MarginUpDowns[i]->setValue(CheckedInteger(std::round(settings.Get(MarginKeys[i]).AsDouble() * 100)));
    }
    const bool custom = settings.Get(Keys::Axes::CustomDates).AsBoolean();
    // Without the blockers, setting the dates would fire the handler that checks Custom and
    // override an automatic choice.
    const QSignalBlocker from(FromDate);
    const QSignalBlocker to(ToDate);
    if (custom) {
        FromDate->setDate(DateOfValue(settings.Get(Keys::Axes::StartDate).AsDouble() + SettingsDayBase));
        ToDate->setDate(DateOfValue(settings.Get(Keys::Axes::EndDate).AsDouble() + SettingsDayBase));
        CustomRadio->setChecked(true);
    } else {
        // Automatic settings reset the pickers to the first offered date and to today.
        FromDate->setDate(FirstPickerDate());
        ToDate->setDate(QDate::currentDate());
        AutomaticRadio->setChecked(true);
    }
}

void TAxesSettingsFrm::ShowScale(bool shown) {
    ScalePanel->setVisible(shown);
}

void TAxesSettingsFrm::ShowMargins(bool shown) {
    MarginsPanel->setVisible(shown);
}
