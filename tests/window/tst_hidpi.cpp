// SPDX-License-Identifier: MIT
// The window at any scale (run with QT_SCALE_FACTOR set): the layout scales, the strip
// keeps its 201 columns as crisp blocks of whole device pixels, and a press picks the column
// drawn under the pointer.
#include "entry.h"
#include "form1.h"
#include "strip.h"
#include "swatch.h"

#include <QApplication>
#include <QBackingStore>
#include <QtTest>
#include <algorithm>
#include <array>

using window::Form1;

namespace {

// Worked by hand for each scale the test runs at. Qt fills a logical rectangle on the device
// pixels whose centres lie in it: the window's 388 x 260, and the strip's drawing area from
// (80, 98) to (281, 127), at 1.33 from 106.4 to 373.73 across, device columns 106 to 373. Within
// it unit u of the picture starts u x scale device pixels in, rounded, and the last unit takes
// what the rounding of the ends leaves (at 1.33 device columns 372 and 373).
struct Worked
{
    qreal scale;
    QSize window;
    QRect area; // device pixels, edges included
    // The first and last device column of columns 0, 1, 100, 199 and 200 of the picture.
    std::array<std::pair<int, int>, 5> columns;
};
constexpr std::array<int, 5> SampleColumns{ 0, 1, 100, 199, 200 };
const Worked WorkedScales[] = {
    { 1, { 388, 260 }, QRect(QPoint(80, 98), QPoint(280, 126)),
            { { { 80, 80 }, { 81, 81 }, { 180, 180 }, { 279, 279 }, { 280, 280 } } } },
    { 1.2, { 466, 312 }, QRect(QPoint(96, 118), QPoint(336, 151)),
            { { { 96, 96 }, { 97, 97 }, { 216, 216 }, { 335, 335 }, { 336, 336 } } } },
    { 1.25, { 485, 325 }, QRect(QPoint(100, 123), QPoint(350, 158)),
            { { { 100, 100 }, { 101, 102 }, { 225, 225 }, { 349, 349 }, { 350, 350 } } } },
    { 1.33, { 516, 346 }, QRect(QPoint(106, 130), QPoint(373, 168)),
            { { { 106, 106 }, { 107, 108 }, { 239, 239 }, { 371, 371 }, { 372, 373 } } } },
    { 1.5, { 582, 390 }, QRect(QPoint(120, 147), QPoint(421, 190)),
            { { { 120, 121 }, { 122, 122 }, { 270, 271 }, { 419, 419 }, { 420, 421 } } } },
    { 1.75, { 679, 455 }, QRect(QPoint(140, 172), QPoint(491, 221)),
            { { { 140, 141 }, { 142, 143 }, { 315, 316 }, { 488, 489 }, { 490, 491 } } } },
    { 2, { 776, 520 }, QRect(QPoint(160, 196), QPoint(561, 253)),
            { { { 160, 161 }, { 162, 163 }, { 360, 361 }, { 558, 559 }, { 560, 561 } } } },
};

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutScales();
    void columnsAreCrispBlocks();
    void pickFindsTheColumnUnderThePointer_data();
    void pickFindsTheColumnUnderThePointer();

private:
    QImage windowPicture() const;

    std::unique_ptr<Form1> m_form;
    qreal m_scale = 1;
    const Worked *m_worked = nullptr;
};

void TestHiDpi::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The window's own scale, as the platform divides positions by it (devicePixelRatioF() is it
    // rounded to 1/65536).
    m_scale = m_form->windowHandle()->devicePixelRatio();
    const auto worked =
            std::find_if(std::begin(WorkedScales), std::end(WorkedScales), [this](const Worked &w) {
                return qFuzzyCompare(w.scale, m_scale);
            });
    QVERIFY2(worked != std::end(WorkedScales),
            qPrintable(QStringLiteral("no worked values for scale %1").arg(m_scale)));
    m_worked = &*worked;

    // Column x of the strip gets red level x: every column a colour of its own.
    QLineEdit *red1 = m_form->Text1[3];
    red1->selectAll();
    QTest::keyClicks(red1, QStringLiteral("200"));
    for (QLineEdit *entry : { m_form->Text1[4], m_form->Text1[5] }) {
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("0"));
    }
}

void TestHiDpi::cleanup()
{
    m_form.reset();
}

// What was painted into the window, as the screen has it: not a fresh repaint.
QImage TestHiDpi::windowPicture() const
{
    QCoreApplication::processEvents();
    QPaintDevice *device = m_form->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
}

void TestHiDpi::layoutScales()
{
    const QImage picture = windowPicture();
    QCOMPARE(picture.size(), m_worked->window);
    QCOMPARE(m_form->size(), QSize(388, 260)); // logical size stays
    QCOMPARE(m_form->Picture2->image().size(), QSize(201, 29));
}

void TestHiDpi::columnsAreCrispBlocks()
{
    const QImage picture = windowPicture();
    const QRect area = m_worked->area;
    for (int y : { area.top(), area.center().y(), area.bottom() }) {
        QList<int> widths(201, 0);
        int previous = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Every device pixel is exactly one column's colour (no blending with a neighbour),
            // and the columns run in order.
            QCOMPARE(qGreen(pixel), 0);
            QCOMPARE(qBlue(pixel), 0);
            const int column = qRed(pixel);
            QVERIFY(column >= previous && column <= previous + 1);
            ++widths[column];
            previous = column;
        }
        QCOMPARE(previous, 200);
        for (std::size_t i = 0; i < SampleColumns.size(); ++i) {
            const auto [first, last] = m_worked->columns.at(i);
            const QString where = QStringLiteral("column %1 on device columns %2..%3, row %4")
                                          .arg(SampleColumns.at(i))
                                          .arg(first)
                                          .arg(last)
                                          .arg(y);
            for (int x = first - 1; x <= last + 1; ++x) {
                const bool on = x >= first && x <= last;
                QVERIFY2((picture.pixel(x, y) == qRgb(SampleColumns.at(i), 0, 0)) == on,
                        qPrintable(where + QStringLiteral(": device column %1").arg(x)));
            }
        }
        const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
        QVERIFY2(*narrowest >= 1 && *widest - *narrowest <= 1,
                qPrintable(QStringLiteral("%1..%2").arg(*narrowest).arg(*widest)));
        if (m_scale == 2)
            QCOMPARE(*narrowest, 2);
    }
    // Just outside the area on every side: the border, not a column.
    QVERIFY(qGreen(picture.pixel(area.left() - 1, area.center().y())) != 0);
    QVERIFY(qGreen(picture.pixel(area.right() + 1, area.center().y())) != 0);
    QVERIFY(qGreen(picture.pixel(area.center().x(), area.top() - 1)) != 0);
    QVERIFY(qGreen(picture.pixel(area.center().x(), area.bottom() + 1)) != 0);
}

void TestHiDpi::pickFindsTheColumnUnderThePointer_data()
{
    QTest::addColumn<qreal>("within");
    // X reports whole device pixels; Wayland reports fractions of a logical pixel.
    QTest::newRow("pixel's left edge") << 0.0;
    QTest::newRow("pixel's middle") << 0.5;
    QTest::newRow("pixel's right edge") << 0.99;
}

// Presses go to the window, as the platform delivers them, and take Qt's route to the strip.
void TestHiDpi::pickFindsTheColumnUnderThePointer()
{
    QFETCH(qreal, within);
    const QImage picture = windowPicture();
    const QRect area = m_worked->area;
    QWindow *window = m_form->windowHandle();
    QSet<QRgb> picked;
    for (int y :
            { area.top() - 1, area.top(), area.center().y(), area.bottom(), area.bottom() + 1 }) {
        for (int x = area.left() - 2; x <= area.right() + 2; ++x) {
            const QPointF position((x + within) / m_scale, (y + within) / m_scale);
            const QPointF global = window->mapToGlobal(position);
            const QRgb before = m_form->Picture1[2]->colour().rgb();
            QMouseEvent press(QEvent::MouseButtonPress, position, position, global, Qt::LeftButton,
                    Qt::LeftButton, {});
            QApplication::sendEvent(window, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, position, position, global,
                    Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(window, &release);

            const QRgb after = m_form->Picture1[2]->colour().rgb();
            const QString where = QStringLiteral("device pixel (%1, %2)").arg(x).arg(y);
            if (area.contains(x, y)) {
                // Inside the drawing area: the colour drawn under the pointer.
                QVERIFY2(after == (picture.pixel(x, y) | 0xFF000000u), qPrintable(where));
                picked.insert(after);
            } else {
                QVERIFY2(after == before, qPrintable(where + QStringLiteral(" is on the border")));
            }
        }
    }
    // Every one of the 201 columns can be picked.
    QCOMPARE(picked.size(), 201);
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
