// SPDX-License-Identifier: MIT
// Tessalu: starts the application, shows the window and runs the event loop.
#include "form1.h"
#include "quit_on_signal.h"
#include "window_font.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace {

bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

// Without a display the toolkit would abort with its own diagnostics; say what to do instead.
bool displayAvailable()
{
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return true;
    std::fputs("tessalu: there is no display to open the window on (DISPLAY is not set).\n"
               "Start it from a desktop session, or under a virtual X server:\n"
               "    xvfb-run -a make run\n",
            stderr);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable())
        return EXIT_FAILURE;

    // Qt's own event dispatcher instead of glib's: nothing in this window needs glib's main loop
    // (input methods and the screen reader bridge talk D-Bus), and it starts lighter without it.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessalu"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral(TESSALU_APP_ID));
    QApplication::setFont(window::windowFont());

    // The toolkit's own texts (an entry's context menu, the OK button) in the user's language.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    QuitOnSignal quitOnSignal;
    window::Form1 form;
    form.show();
    return app.exec();
}
