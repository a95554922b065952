// SPDX-License-Identifier: MIT
// The sunken border under the palettes users meet. On the toolkit's own palette it keeps the
// classic roles; under the colour schemes qt6ct ships it reads as sunken: each ring darker at the
// top and left than at the bottom and right, and its top and left no lighter than the face.
// (The end-to-end colour test runs the program under the "darker" and "airy" schemes and a
// high-contrast one.)
#include "colour_value.h"
#include "mark_colour.h"
#include "sunken_border.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QtTest>
#include <tuple>

namespace {

// Checks window::drawSunkenBorder by painting it on a small square filled with the palette's
// Button colour and sampling the middle of each side of the outer two rings. One test holds the
// toolkit's own palette to fixed roles: Dark then Shadow at top and left, Light then Midlight at
// bottom and right. A data-driven test builds a palette from each row's five roles and requires
// each ring to be darker, by form::luminance, at top than bottom and at left than right, with top
// and left no lighter than the face.
double luminance(const QColor &colour)
{
    return form::luminance(window::toColourValue(colour));
}

// Twenty pixels leaves two rings on each side and a face between; sampling at index 10 keeps each
// sample clear of the corners.
constexpr int Size = 20;

// Filling with Button first makes any pixel the border leaves unpainted show the face; RGB32 has
// no alpha, so every sample is opaque.
QImage bordered(const QPalette &palette)
{
    QImage image(Size, Size, QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Button));
    QPainter painter(&image);
    window::drawSunkenBorder(painter, image.rect(), palette);
    return image;
}

QColor at(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace

class TestSunkenBorder : public QObject
{
    Q_OBJECT

private slots:
    void defaultPaletteKeepsItsRoles();
    void readsAsSunken_data();
    void readsAsSunken();
};

// Ring 0 is the outermost row or column (index 0 or 19), ring 1 the next in (1 or 18); comparing
// rgb() ignores alpha.
void TestSunkenBorder::defaultPaletteKeepsItsRoles()
{
    const QPalette palette = QGuiApplication::palette();
    const QImage image = bordered(palette);
    const int middle = Size / 2;
    const int last = Size - 1;
    for (const auto &[ring, topLeft, bottomRight] :
            { std::tuple{ 0, QPalette::Dark, QPalette::Light },
                    std::tuple{ 1, QPalette::Shadow, QPalette::Midlight } }) {
        QCOMPARE(at(image, middle, ring).rgb(), palette.color(topLeft).rgb());
        QCOMPARE(at(image, ring, middle).rgb(), palette.color(topLeft).rgb());
        QCOMPARE(at(image, middle, last - ring).rgb(), palette.color(bottomRight).rgb());
        QCOMPARE(at(image, last - ring, middle).rgb(), palette.color(bottomRight).rgb());
    }
}

// Hex literals pass through QColor's QRgb constructor, which makes them opaque; the row names mark
// where a scheme breaks the usual light-to-dark order of the roles.
void TestSunkenBorder::readsAsSunken_data()
{
    QTest::addColumn<QColor>("button");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("midlight");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("shadow");
    const auto row = [](const char *name, QColor button, QColor light, QColor midlight, QColor dark,
                             QColor shadow) {
        QTest::newRow(name) << button << light << midlight << dark << shadow;
    };
    const QPalette standard = QGuiApplication::palette();
    row("toolkit default", standard.color(QPalette::Button), standard.color(QPalette::Light),
            standard.color(QPalette::Midlight), standard.color(QPalette::Dark),
            standard.color(QPalette::Shadow));
    // qt6ct's schemes, active colours.
    row("dusk: Dark is the face", 0x7f7f7f, 0xffffff, 0xcbc7c4, 0x7f7f7f, 0x707070);
    row("ia_ora", 0xeff3f7, 0xffffff, 0xe9e7e3, 0xc7cbce, 0xb8bbbe);
    row("sand: Midlight darker than Shadow", 0xffffdc, 0x979797, 0x5e5c5b, 0x302f2e, 0xe7e4e0);
    row("simple", 0xefebe7, 0xffffff, 0xcbc7c4, 0x9f9d9a, 0xb1aeab);
    row("waves: Dark and Shadow lighter than the face", 0x010b2c, 0x979797, 0x5e5c5b, 0x302f2e,
            0xb0b0b0);
}

void TestSunkenBorder::readsAsSunken()
{
    QFETCH(QColor, button);
    QFETCH(QColor, light);
    QFETCH(QColor, midlight);
    QFETCH(QColor, dark);
    QFETCH(QColor, shadow);
    QPalette palette;
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Light, light);
    palette.setColor(QPalette::Midlight, midlight);
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Shadow, shadow);

    const QImage image = bordered(palette);
    const int middle = Size / 2;
    const int last = Size - 1;
    for (int ring : { 0, 1 }) {
        const QColor top = at(image, middle, ring);
        const QColor left = at(image, ring, middle);
        const QColor bottom = at(image, middle, last - ring);
        const QColor right = at(image, last - ring, middle);
        const QString seen = QStringLiteral("ring %1: top %2, left %3, bottom %4, right %5")
                                     .arg(ring)
                                     .arg(top.name(), left.name(), bottom.name(), right.name());
        // Strict on the sides, so a ring drawn in a single colour fails; the face check allows
        // equality, as dusk needs, where Dark equals Button at 0x7f7f7f.
        QVERIFY2(luminance(top) < luminance(bottom), qPrintable(seen));
        QVERIFY2(luminance(left) < luminance(right), qPrintable(seen));
        QVERIFY2(luminance(top) <= luminance(button), qPrintable(seen));
        QVERIFY2(luminance(left) <= luminance(button), qPrintable(seen));
    }
}

QTEST_MAIN(TestSunkenBorder)
#include "tst_sunken_border.moc"
