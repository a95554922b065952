// SPDX-License-Identifier: MIT
// Tessalu: starts the application, shows the window and runs the event loop.
#include "form1.h"
#include "version.h"
#include "window_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace {

// When it cannot open a window, the toolkit says why and ends with an abort, a core dump and
// advice to reinstall. Its words go out as they are, with one line of advice after them, and the
// program exits with status 1.
QtMessageHandler toolkitHandler = nullptr;

void exitOnStartFailure(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    toolkitHandler(type, context, message);
    if (type != QtFatalMsg)
        return;
    std::fputs("tessalu: the window cannot open, for the reason above; without a desktop session, "
               "start it on a virtual X server: xvfb-run -a tessalu\n",
            stderr);
    std::_Exit(EXIT_FAILURE);
}

// Without a Japanese font every text of the window is a row of empty boxes; say why once.
void checkJapaneseFont()
{
    if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        std::fputs("tessalu: no Japanese font is installed, so the window's texts cannot be "
                   "shown; install one, such as Debian's fonts-ipafont-gothic\n",
                stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    toolkitHandler = qInstallMessageHandler(exitOnStartFailure);
    QApplication app(argc, argv);
    qInstallMessageHandler(toolkitHandler);

    QApplication::setApplicationName(QStringLiteral("Tessalu"));
    QApplication::setApplicationVersion(QString::fromLatin1(form::Version));
    QApplication::setDesktopFileName(QStringLiteral(TESSALU_APP_ID));
    // The one font of the window, its version box and the entries' context menus.
    QApplication::setFont(window::windowFont());
    checkJapaneseFont();

    // The toolkit's own texts (an entry's context menu, the OK button) in the user's language.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    window::Form1 form;
    form.show();
    return app.exec();
}
