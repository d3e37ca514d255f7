/*
 * Shared behaviour of settings frames: previews gated on Loaded, validity painting, change
 * signals, and error messages for exceptions thrown by user actions.
 */
#include "ui/frames/FrmSettings.h"

#include "platform/UserDialogs.h"

#include <QPalette>
#include <QStyle>

#include <exception>

namespace {
const QColor InvalidColor(255, 187, 187);
}

TSettingsFrame::TSettingsFrame(QWidget* parent) : QWidget(parent) {}

void TSettingsFrame::SendPreview(const TSettingsFragment& members) {
    if (Loaded && !members.Empty()) {
        emit PreviewRequested(members.Object());
    }
}

bool TSettingsFrame::MarkValid(bool valid, QWidget* control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base,
                     valid ? control->style()->standardPalette().color(QPalette::Base) : InvalidColor);
    control->setPalette(palette);
    // The dynamic property mirrors the painted state, so it can be read back without comparing
    // colours.
    control->setProperty("invalid", !valid);
    return valid;
}

void TSettingsFrame::Changed() {
    emit SectionChanged(this);
}

void TSettingsFrame::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
    }
}
