#pragma once
// Reaches the controls of frames, editors and dialogs by object name, and the sections of a settings
// dialog by their caption, as a user finds them on screen.

#include "ui/dialogs/DlgSettings.h"

#include <QComboBox>
#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The named control inside parent; a missing one fails the test instead of crashing it.
template <class TControl> TControl* Control(const QObject* parent, const char* name) {
    auto* control = parent->findChild<TControl*>(QString::fromLatin1(name));
    if (!control) {
        throw std::runtime_error(std::string("No control named ") + name);
    }
    return control;
}

template <class TFrame> TFrame* Section(const TSettingsDialog& dialog, const char* name) {
    auto* frame = qobject_cast<TFrame*>(dialog.FindFrame(QString::fromLatin1(name)));
    if (!frame) {
        throw std::runtime_error(std::string("No section named ") + name);
    }
    return frame;
}

// Chooses the entry as a click in the list does: the index changes, then `activated` is sent.
inline void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}
