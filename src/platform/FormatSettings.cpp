/*
 * Keeps the process's single format settings value behind a getter and a setter.
 */
#include "platform/FormatSettings.h"

namespace {
TFormatSettings Current;
}

const TFormatSettings& FormatSettings() {
    return Current;
}

void SetFormatSettings(const TFormatSettings& settings) {
    Current = settings;
}
