// SPDX-License-Identifier: MIT
// The baseline for start-up time and memory: the least a Qt 6 window with the same frame size
// and font can be, a fixed 388 x 260 widget with one label.
#include "window_font.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(window::windowFont()); // as the program does
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(388, 260);
    QLabel label(QStringLiteral("赤"), &window);
    label.setGeometry(8, 16, 81, 17);
    window.show();
    return app.exec();
}
