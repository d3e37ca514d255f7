/*
 * Edits the font of the axis titles and the text of the four titles. Each control previews only
 * its own key when it is committed, and GetFragment gathers every key at once. ShowTitles decides
 * which title rows can be seen, and a hidden row's title is written as empty. ReadSettings fills
 * the font controls and the four edits from the stored settings.
 */
#include "ui/frames/FrmLabelSettings.h"

#include "ui/frames/FrameControls.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// In the order the section writes them.
const std::array<const char*, 4> TitleNames{"left", "right", "top", "bottom"};
// Indexed like TitleNames, TitleCaptions and TitleEdits, so index 2 holds the top title's key and
// caption.
const std::array<const char*, 4> TitleKeys{"Axes.Left.Label", "Axes.Right.Label", "Axes.Top.Label",
                                           "Axes.Bottom.Label"};
const std::array<const char*, 4> TitleCaptions{"Left label", "Right label", "Top label", "Bottom label"};

} // namespace

TLabelSettingsFrm::TLabelSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    auto* form = new QFormLayout(this);
    Font.AddRows(*form);
    // The form shows them top, left, right, bottom.
    for (int i : {2, 0, 1, 3}) {
        TitleEdits[i] = new QLineEdit;
        TitleEdits[i]->setObjectName(QString::fromLatin1(TitleNames[i]) + QStringLiteral("TitleEdit"));
        form->addRow(QString::fromLatin1(TitleCaptions[i]), TitleEdits[i]);
        const std::string key = TitleKeys[i];
        // A title is previewed only when Return is pressed, so typing alone sends nothing to the
        // chart. The key is captured by value for the lambda.
        connect(TitleEdits[i], &QLineEdit::returnPressed, this, [this, i, key] {
            SendPreview(TSettingsFragment().String(key, TitleEdits[i]->text().toStdString()));
        });
    }

    connect(Font.NameBox, &QComboBox::activated, this, [this] {
        SendPreview(
            TSettingsFragment().String("AxisLabel.FontName", Font.NameBox->currentText().toStdString()));
    });
    connect(Font.StyleBox, &QComboBox::activated, this, [this] {
        SendPreview(
            TSettingsFragment().String("AxisLabel.FontStyle", Font.StyleBox->currentText().toStdString()));
    });
    connect(Font.ColorPanel, &TColorPanel::ColorChosen, this,
            [this](TColor color) { SendPreview(TSettingsFragment().Number("AxisLabel.FontColor", color)); });
}

void TLabelSettingsFrm::ShowTitles(const QStringList& names) {
    auto* form = qobject_cast<QFormLayout*>(layout());
    for (int i = 0; i < 4; ++i) {
        // Matching ignores case, so "Left" or "LEFT" shows the left edit. A title not in names has
        // its row both hidden and disabled.
        const bool shown = names.contains(QString::fromLatin1(TitleNames[i]), Qt::CaseInsensitive);
        TitleEdits[i]->setEnabled(shown);
        form->setRowVisible(TitleEdits[i], shown);
    }
}

TSettingsFragment TLabelSettingsFrm::GetFragment() {
    TSettingsFragment fragment;
    Font.WriteNameSizeStyle(fragment);
    for (int i = 0; i < 4; ++i) {
        // A disabled, and so hidden, title is written as an empty string, which clears a title the
        // chart no longer shows instead of keeping its old text.
        fragment.String(TitleKeys[i], TitleEdits[i]->isEnabled() ? TitleEdits[i]->text().toStdString() : "");
    }
    return fragment.Number("AxisLabel.FontColor", Font.ColorPanel->Color());
}

void TLabelSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    Font.Read(settings);
    for (int i = 0; i < 4; ++i) {
        // A plain read of a missing key gives the number 0; a title the chart was not given is empty.
        TitleEdits[i]->setText(settings.Exists(TitleKeys[i])
                                   ? QString::fromStdString(settings.Get(TitleKeys[i]).AsString())
                                   : QString());
    }
}
