// SPDX-License-Identifier: MIT
// Tessalu: starts the application, shows the window and runs the event loop.
#include "form1.h"
#include "window_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString variable(const char *name)
{
    return qEnvironmentVariable(name);
}

// What the toolkit could not open, in the user's terms: the displays the environment names.
QString displayProblem()
{
    const QString x = variable("DISPLAY");
    const QString wayland = variable("WAYLAND_DISPLAY");
    const QString platform = variable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return QStringLiteral("cannot open a window on the platform \"%1\" (QT_QPA_PLATFORM)")
                .arg(platform);
    if (!x.isEmpty() && !wayland.isEmpty())
        return QStringLiteral("cannot open the Wayland display \"%1\" (WAYLAND_DISPLAY) nor the "
                              "X display \"%2\" (DISPLAY)")
                .arg(wayland, x);
    if (!x.isEmpty())
        return QStringLiteral("cannot open the X display \"%1\" (DISPLAY): is its server "
                              "running, and may this user use it?")
                .arg(x);
    if (!wayland.isEmpty())
        return QStringLiteral("cannot open the Wayland display \"%1\" (WAYLAND_DISPLAY), and "
                              "DISPLAY is not set")
                .arg(wayland);
    return QStringLiteral("there is no display to open the window on (DISPLAY is not set); "
                          "start it from a desktop session, or under a virtual X server: "
                          "xvfb-run -a tessalu");
}

// While the application object is made, the toolkit's messages are held back: when it cannot
// open a display it ends with an abort, a core dump and advice to reinstall, after warnings that
// say the same in its own terms. Instead, one line names the display, and the exit status is 1.
QStringList heldMessages;
QtMessageHandler toolkitHandler = nullptr;

void holdStartMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        heldMessages.append(qFormatLogMessage(type, context, message));
        return;
    }
    const QByteArray line = QStringLiteral("tessalu: %1\n").arg(displayProblem()).toLocal8Bit();
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.constData(), line.size());
    ::_exit(EXIT_FAILURE);
}

void releaseStartMessages()
{
    qInstallMessageHandler(toolkitHandler);
    for (const QString &message : std::as_const(heldMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldMessages.clear();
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
    toolkitHandler = qInstallMessageHandler(holdStartMessages);
    QApplication app(argc, argv);
    releaseStartMessages();

    QApplication::setApplicationName(QStringLiteral("Tessalu"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral(TESSALU_APP_ID));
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
