/*
 * Shows one colour panel for the fill colour behind the data: GetFragment writes the panel's
 * colour as a number under the background-colour key, and ReadSettings puts the stored number back
 * into the panel.
 */
#include "ui/frames/FrmBackgroundSettings.h"

#include "data/Tools.h"
#include "ui/frames/FrameControls.h"

#include <QFormLayout>

TBackgroundSettingsFrm::TBackgroundSettingsFrm(QWidget* parent) : TSettingsFrame(parent) {
    FillColorPanel = new TColorPanel;
    FillColorPanel->setObjectName(QStringLiteral("FillColorPanel"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Fill color"), FillColorPanel);
}

TSettingsFragment TBackgroundSettingsFrm::GetFragment() {
    return TSettingsFragment().Number(Keys::Axes::BackgroundColor, FillColorPanel->Color());
}

void TBackgroundSettingsFrm::ReadSettings(TSettingsHandle& settings) {
    // The stored value comes as a double, is checked as a 64-bit integer and is then cast to the
    // colour type.
    FillColorPanel->SetColor(static_cast<TColor>(
        CheckedInteger<std::int64_t>(settings.Get(Keys::Axes::BackgroundColor).AsDouble())));
}
