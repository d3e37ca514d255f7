// lumeroc: the desktop program.
#include "platform/UserDialogs.h"
#include "platform/Version.h"
#include "ui/LocaleFormats.h"
#include "ui/MainWindow.h"
#include "ui/QtTimer.h"
#include "ui/QtUserDialogs.h"

#include <QApplication>
#include <QLocale>

#include <cstring>
#include <iostream>
#include <stdexcept>

int main(int argc, char* argv[]) {
    // Answered before the application starts, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "lumeroc " << VersionText() << '\n';
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeroc"));
    // `dialogs` lives on main's stack, so it is unregistered on each return path after startup,
    // before it is destroyed.
    TQtUserDialogs dialogs;
    SetUserDialogs(&dialogs);
    // Number and date formats follow the system locale.
    SetFormatSettings(FormatSettingsFromLocale(QLocale::system()));
    UseShortDateFormatInDatePickers(application);
    SetTimerFactory(CreateQtTimer);

    TMainWindow window;
    try {
        // The arguments after the program name go to StartUp. A runtime_error from it is shown,
        // and the program exits with 1 before the window appears.
        window.StartUp(QApplication::arguments().mid(1));
    } catch (const std::runtime_error& error) {
        UserDialogs().ShowMessage(error.what(), "", TMessageKind::Error);
        SetUserDialogs(nullptr);
        return 1;
    }
    window.show();
    const int result = QApplication::exec();
    SetUserDialogs(nullptr);
    return result;
}
