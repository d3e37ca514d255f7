#pragma once
// The base of the pages of a chart's settings dialog: one frame per section reads its part of the
// chart's settings, previews single changes on the chart, and writes its whole section when the dialog
// applies. Previews come only from what the user does (Enter, a spin step, a click on a choice), never
// from values set by code, and none is sent before the dialog has filled the frame (`Loaded`). A frame
// knows nothing of its dialog: it asks for previews and reports changes by signals the dialog connects.

#include "settings/SettingsFragment.h"
#include "settings/SettingsManager.h"

#include <QWidget>

#include <functional>
#include <string>

class TSettingsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSettingsFrame(QWidget* parent = nullptr);

    // The whole section; empty when the frame contributes nothing.
    virtual TSettingsFragment GetFragment() = 0;
    // Whether every value shown is acceptable; offending controls are painted pale red.
    virtual bool IsValid() { return true; }
    // Fills the controls from the chart's settings; the handle is at the root and is left there.
    virtual void ReadSettings(TSettingsHandle& settings) = 0;

    // Asks for a preview of the members on the chart; nothing until Loaded.
    void SendPreview(const TSettingsFragment& members);
    // Paints control in the window colour or pale red and returns valid, for checks over several controls.
    static bool MarkValid(bool valid, QWidget* control);

    bool Loaded = false;

signals:
    // The members (a JSON object) to be shown on the chart at once.
    void PreviewRequested(const std::string& json);
    // Validity or another section may have changed.
    void SectionChanged(TSettingsFrame* frame);

protected:
    void Changed();
    // Runs a handler of a user action; an error is reported and the dialog stays as it is.
    void Guarded(const std::function<void()>& action);
};
