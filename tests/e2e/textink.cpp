// SPDX-License-Identifier: MIT
// Checks that texts on a screenshot are whole: for each box, the ink found on the screen must be
// the ink of the same text drawn unclipped in the expected face. The size is not assumed: the
// reference is drawn at the pixel size whose ink comes closest to the screen's, and must then be
// as wide and as high, within a pixel (a text cut at the bottom keeps its width and loses
// height, one cut at both sides keeps its height and loses width: no size matches both).
// Usage: textink SCREENSHOT.png FAMILY SCALE < boxes
// The reference is drawn as the window draws: logical pixel sizes on a surface of the screen's
// scale, so that the font engine hints alike. Each line of boxes: X Y WIDTH HEIGHT TEXT, in device pixels of the screenshot; the box is where
// the text's ink must lie, and holds nothing else. Prints each box's finding and the pixel size
// matched; exits 1 when a text is not whole.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Ink
{
    int width = 0;
    int height = 0;
    QRgb background = 0;
    QRgb colour = 0;
};

int distance(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
            std::abs(qBlue(a) - qBlue(b)) });
}

// The extent of the pixels that differ from the box's most common colour by more than 15 % of
// the greatest difference in the box: the strokes and their antialiased edges, without the faintest
// fringe, which the font engine blends differently at different positions.
Ink inkOf(const QImage &image, const QRect &box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int contrast = 0;
    QRgb colour = background;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (distance(image.pixel(x, y), background) > contrast) {
                contrast = distance(image.pixel(x, y), background);
                colour = image.pixel(x, y);
            }
    QRect extent;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (contrast > 0 && distance(image.pixel(x, y), background) * 100 > contrast * 15)
                extent |= QRect(x, y, 1, 1);
    return { extent.width(), extent.height(), background, colour };
}

// The text drawn whole in the screen's colours, which antialiasing blends alike.
Ink referenceInk(
        const QString &family, int pixelSize, qreal scale, const Ink &screen, const QString &text)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    const int side = qCeil(pixelSize * scale);
    QImage image(side * (text.size() + 2), side * 3, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(screen.background);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(screen.colour));
        painter.drawText(QRectF(QPointF(0, 0), image.deviceIndependentSize()),
                Qt::AlignCenter | Qt::TextDontClip, text);
    }
    return inkOf(image, image.rect());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: textink SCREENSHOT.png FAMILY SCALE < boxes\n", stderr);
        return 2;
    }
    const QImage screen =
            QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QString family = QString::fromLocal8Bit(argv[2]);
    const qreal scale = QString::fromLocal8Bit(argv[3]).toDouble();
    if (screen.isNull()) {
        std::fprintf(stderr, "textink: cannot read %s\n", argv[1]);
        return 2;
    }

    bool whole = true;
    QTextStream in(stdin);
    in.setEncoding(QStringConverter::Utf8);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 5)
            continue;
        const QRect box(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
        const QString text = line.section(QLatin1Char(' '), 4);
        const Ink shown = inkOf(screen, box & screen.rect());
        int bestSize = 0;
        Ink best;
        for (int size = 6; size <= 40; ++size) {
            const Ink drawn = referenceInk(family, size, scale, shown, text);
            const auto miss = [&](const Ink &ink) {
                return std::abs(ink.width - shown.width) + std::abs(ink.height - shown.height);
            };
            if (bestSize == 0 || miss(drawn) < miss(best)) {
                best = drawn;
                bestSize = size;
            }
        }
        const bool ok = shown.width > 0 && std::abs(best.width - shown.width) <= 1
                && std::abs(best.height - shown.height) <= 1;
        whole = whole && ok;
        std::printf("%s \"%s\" at %d,%d: shown %dx%d, drawn whole at %d px %dx%d\n",
                ok ? "whole" : "CUT", qPrintable(text), box.x(), box.y(), shown.width, shown.height,
                bestSize, best.width, best.height);
    }
    return whole ? 0 : 1;
}
