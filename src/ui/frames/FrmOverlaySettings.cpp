/*
 * Edits three chart overlays: the day grid, the hour grid and the sun lines. Each one has a
 * visibility check, a colour, an opacity and a data text that its own dialog edits, and the sun
 * lines also need a latitude and a longitude. Each overlay's controls sit in Overlays, indexed
 * like OverlayNames, OverlayCaptions and OverlayKeys. Most changes preview their own key at once.
 * Sun-line visibility instead goes through Changed and IsValid, and GetFragment writes it as true
 * only with a valid location. ReadSettings fills every control without sending previews.
 */
#include "ui/frames/FrmOverlaySettings.h"

#include "data/ActivityData.h"
#include "data/Tools.h"
#include "ui/editors/DlgDayGrid.h"
#include "ui/editors/DlgHourGrid.h"
#include "ui/editors/DlgSunOverlay.h"
#include "ui/frames/FrameControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

const std::array<const char*, 3> OverlayNames{"DayGrid", "HourGrid", "SunLines"};
const std::array<const char*, 3> OverlayCaptions{"Day grid", "Hour grid", "Sun lines"};
// These are indexes into Overlays and into the three arrays here.
enum { DayGrid = 0, HourGrid = 1, SunLines = 2 };

// The four setting keys of one overlay, held as references to the Keys objects.
struct TOverlayKeys {
    const TBooleanKey& Visible;
    const TNumberKey& Color;
    const TNumberKey& Opacity;
    const TTextKey& Data;
};
const std::array<TOverlayKeys, 3> OverlayKeys{{
    {Keys::Overlay::DayGridVisible, Keys::Overlay::DayGridColor, Keys::Overlay::DayGridOpacity,
     Keys::Overlay::DayGridData},
    {Keys::Overlay::HourGridVisible, Keys::Overlay::HourGridColor, Keys::Overlay::HourGridOpacity,
     Keys::Overlay::HourGridData},
    {Keys::Overlay::SunLinesVisible, Keys::Overlay::SunLinesColor, Keys::Overlay::SunLinesOpacity,
     Keys::Overlay::SunLinesData},
}};

// The text is parsed with -limit and limit as bounds: 90 for latitude and 180 for longitude. An
// empty result marks the coordinate as invalid.
std::optional<double> Coordinate(const QLineEdit* edit, double limit) {
    return ParseNumber(edit->text().toStdString(), -limit, limit);
}

} // namespace

TOverlaySettingsFrm::TOverlaySettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    auto* layout = new QVBoxLayout(this);
    // Digits, one decimal separator of either kind, a minus sign only first.
    const QRegularExpression coordinate(QStringLiteral("-?[0-9]*[.,]?[0-9]*"));
    for (int i = 0; i < 3; ++i) {
        TOverlayControls& o = Overlays[i];
        o.Check = new QCheckBox(QString::fromLatin1(OverlayCaptions[i]));
        o.Check->setObjectName(QString::fromLatin1(OverlayNames[i]) + QStringLiteral("Check"));
        o.Color = new TColorPanel;
        o.Color->setObjectName(QString::fromLatin1(OverlayNames[i]) + QStringLiteral("ColorPanel"));
        // The spin box and the slider show the same opacity, 0 to 100. The slider appears only
        // while one of the two has the focus.
        o.Opacity = new TSpinBox(0, 100, 30);
        o.Opacity->setObjectName(QString::fromLatin1(OverlayNames[i]) + QStringLiteral("Opacity"));
        o.Slider = new QSlider(Qt::Horizontal);
        o.Slider->setObjectName(QString::fromLatin1(OverlayNames[i]) + QStringLiteral("Slider"));
        o.Slider->setRange(0, 100);
        // Strong focus lets a click on the slider take the focus, so the focusChanged handler
        // keeps the slider visible while it is used.
        o.Slider->setFocusPolicy(Qt::StrongFocus);
        o.Slider->hide();
        o.Edit = new QPushButton(QStringLiteral("Edit\u2026"));
        o.Edit->setObjectName(QString::fromLatin1(OverlayNames[i]) + QStringLiteral("EditBtn"));
        auto* box = new QGroupBox;
        auto* grid = new QGridLayout(box);
        grid->addWidget(o.Check, 0, 0, 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("Color")), 1, 0);
        grid->addWidget(o.Color, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Opacity")), 1, 2);
        grid->addWidget(o.Opacity, 1, 3);
        grid->addWidget(o.Slider, 1, 4);
        grid->addWidget(o.Edit, 1, 5);
        if (i == SunLines) {
            LatitudeEdit = new QLineEdit;
            LatitudeEdit->setObjectName(QStringLiteral("LatitudeEdit"));
            LongitudeEdit = new QLineEdit;
            LongitudeEdit->setObjectName(QStringLiteral("LongitudeEdit"));
            auto* location = new QHBoxLayout;
            for (QLineEdit* edit : {LatitudeEdit, LongitudeEdit}) {
                // The validator accepts partial input such as "-", "" or "12.", so IsValid checks
                // each edit again through Coordinate.
                edit->setValidator(new QRegularExpressionValidator(coordinate, edit));
                // Typing and finishing an edit both report the change through Changed.
                connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
                connect(edit, &QLineEdit::editingFinished, this, [this] { Changed(); });
            }
            location->addWidget(new QLabel(QStringLiteral("Latitude")));
            location->addWidget(LatitudeEdit);
            location->addWidget(new QLabel(QStringLiteral("\u00b0  Longitude")));
            location->addWidget(LongitudeEdit);
            location->addWidget(new QLabel(QStringLiteral("\u00b0")));
            grid->addLayout(location, 2, 0, 1, 6);
        }
        layout->addWidget(box);

        // The lambda captures o, a reference into the Overlays member, so it stays usable after
        // this loop iteration ends.
        const auto enable = [&o](bool on) {
            for (QWidget* widget : {static_cast<QWidget*>(o.Color), static_cast<QWidget*>(o.Opacity),
                                    static_cast<QWidget*>(o.Slider)}) {
                widget->setEnabled(on);
            }
        };
        // The controls start disabled. The toggled connection then makes them follow the check
        // box, including when ReadSettings sets it.
        enable(false);
        connect(o.Check, &QCheckBox::toggled, this, enable);
        // clicked, unlike toggled, fires only on a user's click, so ReadSettings sends no preview
        // from here.
        connect(o.Check, &QCheckBox::clicked, this, [this, i](bool checked) {
            // Sun lines need a valid location, which the section's validity tells.
            if (i != SunLines) {
                SendPreview(TSettingsFragment().Boolean(OverlayKeys[i].Visible, checked));
            }
            Changed();
        });
        connect(o.Edit, &QPushButton::clicked, this, [this, i] { EditOverlay(i); });
        connect(o.Opacity, &TSpinBox::Committed, this, [this, i](int value) {
            // Each side blocks the other's signals while copying the value across, so the slider
            // and the spin box do not echo back and forth.
            const QSignalBlocker blocker(Overlays[i].Slider);
            Overlays[i].Slider->setValue(value);
        });
        connect(o.Slider, &QSlider::valueChanged, this, [this, i](int value) {
            const QSignalBlocker blocker(Overlays[i].Opacity);
            Overlays[i].Opacity->setValue(value);
        });
    }
    layout->addStretch(1);

    // An opacity's slider is shown while its edit or the slider itself has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (const TOverlayControls& o : Overlays) {
            // isAncestorOf also covers a widget inside the spin box, such as its text field,
            // taking the focus.
            o.Slider->setVisible(now &&
                                 (now == o.Slider || o.Opacity->isAncestorOf(now) || now == o.Opacity));
        }
    });
}

void TOverlaySettingsFrm::EditOverlay(int overlay) {
    // A reference, so an accepted dialog writes straight into the overlay's stored data and a
    // cancelled one leaves it as it was.
    std::string& data = Overlays[overlay].Data;
    if (overlay == DayGrid) {
        TDayGridDialog dialog(this);
        // Only the day grid dialog is given FirstDay.
        dialog.FirstDay = FirstDay;
        dialog.SetData(data);
        if (dialog.exec() == QDialog::Accepted) {
            data = dialog.GetData();
        }
    } else if (overlay == HourGrid) {
        THourGridDialog dialog(this);
        dialog.SetData(data);
        if (dialog.exec() == QDialog::Accepted) {
            data = dialog.GetData();
        }
    } else {
        TSunDialog dialog(this);
        dialog.SetLines(data);
        if (dialog.exec() == QDialog::Accepted) {
            data = dialog.Lines();
        }
    }
}

void TOverlaySettingsFrm::SetLocation(const TActivityData& dataset) {
    // A NaN coordinate leaves the edit with its current text. A known one is shown with five
    // decimals.
    if (!std::isnan(dataset.LastLatitude)) {
        LatitudeEdit->setText(QString::fromStdString(FormatFixed(dataset.LastLatitude, 5)));
    }
    if (!std::isnan(dataset.LastLongitude)) {
        LongitudeEdit->setText(QString::fromStdString(FormatFixed(dataset.LastLongitude, 5)));
    }
}

bool TOverlaySettingsFrm::IsValid() {
    // With sun lines off, no location is needed, so both edits are marked valid whatever they
    // hold.
    if (!Overlays[SunLines].Check->isChecked()) {
        MarkValid(true, LatitudeEdit);
        return MarkValid(true, LongitudeEdit);
    }
    // Both checks run before they are combined, so each edit gets its own mark even when the first
    // one is invalid.
    const bool latitude = MarkValid(Coordinate(LatitudeEdit, 90).has_value(), LatitudeEdit);
    const bool longitude = MarkValid(Coordinate(LongitudeEdit, 180).has_value(), LongitudeEdit);
    return latitude && longitude;
}

TSettingsFragment TOverlaySettingsFrm::GetFragment() {
    TSettingsFragment fragment;
    for (int i = 0; i < 3; ++i) {
        const TOverlayControls& o = Overlays[i];
        fragment.Number(OverlayKeys[i].Color, o.Color->Color())
            .Number(OverlayKeys[i].Opacity, o.Opacity->value())
            .String(OverlayKeys[i].Data, o.Data);
        // Sun-line visibility is written after the loop, once the location has been checked.
        if (i != SunLines) {
            fragment.Boolean(OverlayKeys[i].Visible, o.Check->isChecked());
        }
    }
    const std::optional<double> latitude = Coordinate(LatitudeEdit, 90);
    const std::optional<double> longitude = Coordinate(LongitudeEdit, 180);
    // Sun lines count as visible only when checked and both coordinates parse within range. A
    // checked box with latitude 95 is written as false.
    fragment.OptionalNumber(Keys::Data::Latitude, LatitudeEdit->text().toStdString())
        .OptionalNumber(Keys::Data::Longitude, LongitudeEdit->text().toStdString())
        .Boolean(OverlayKeys[SunLines].Visible,
                 Overlays[SunLines].Check->isChecked() && latitude.has_value() && longitude.has_value());
    return fragment;
}

void TOverlaySettingsFrm::ReadSettings(TSettingsHandle& settings) {
    for (int i = 0; i < 3; ++i) {
        TOverlayControls& o = Overlays[i];
        // setChecked emits toggled when the state changes, which enables or disables the overlay's
        // controls.
        o.Check->setChecked(settings.Get(OverlayKeys[i].Visible).AsBoolean());
        o.Color->SetColor(
            static_cast<TColor>(CheckedInteger<std::int64_t>(settings.Get(OverlayKeys[i].Color).AsDouble())));
        o.Opacity->setValue(settings.Get(OverlayKeys[i].Opacity).AsInteger());
        // The slider takes its value from the spin box after the spin box's 0 to 100 range has
        // clamped it, so a stored 150 shows as 100. Blocking the slider keeps it from writing
        // back.
        const QSignalBlocker blocker(o.Slider);
        o.Slider->setValue(o.Opacity->value());
        o.Data = settings.Get(OverlayKeys[i].Data).AsString();
    }
    // Blocked, so filling the two edits does not call Changed.
    const QSignalBlocker latitude(LatitudeEdit);
    const QSignalBlocker longitude(LongitudeEdit);
    for (const auto& [edit, key] :
         {std::pair{LatitudeEdit, Keys::Data::Latitude}, std::pair{LongitudeEdit, Keys::Data::Longitude}}) {
        // Only a stored number is shown. Any other type, such as a missing coordinate, leaves the
        // edit empty.
        edit->setText(settings.TypeOf(key) == SettingsNumber
                          ? QString::fromStdString(FormatFixed(settings.Get(key).AsDouble(), 5))
                          : QString());
    }
}
