/*
 * Chooses which dialog implementation answers: the calling thread's own one first, then the
 * process-wide one, then a scripted default that echoes to standard error.
 */
#include "platform/UserDialogs.h"

#include "platform/ScriptedDialogs.h"

#include <iostream>

namespace {

IUserDialogs& DefaultDialogs() {
    // Created on first call, so nothing is built while another implementation stays installed.
    static TScriptedDialogs dialogs(&std::cerr);
    return dialogs;
}

IUserDialogs* Installed = nullptr;
// Work on other threads (studies) answers its own questions, never the window's.
thread_local IUserDialogs* InstalledForThread = nullptr;

} // namespace

IUserDialogs& UserDialogs() {
    if (InstalledForThread) {
        return *InstalledForThread;
    }
    return Installed ? *Installed : DefaultDialogs();
}

IUserDialogs* SetThreadUserDialogs(IUserDialogs* dialogs) {
    IUserDialogs* previous = InstalledForThread;
    InstalledForThread = dialogs;
    return previous;
}

IUserDialogs* SetUserDialogs(IUserDialogs* dialogs) {
    IUserDialogs* previous = Installed;
    Installed = dialogs;
    return previous;
}
