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
#include <cmath>

using window::Form1;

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
    // The strip's drawing area in device pixels of the window picture, and that picture.
    QRect deviceArea() const;
    QImage windowPicture() const;

    std::unique_ptr<Form1> m_form;
    qreal m_scale = 1;
};

void TestHiDpi::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The window's own scale, as the platform divides positions by it (devicePixelRatioF() is it
    // rounded to 1/65536).
    m_scale = m_form->windowHandle()->devicePixelRatio();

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

QRect TestHiDpi::deviceArea() const
{
    // The device pixels a fill of the logical area covers: from the rounded start to the rounded
    // end, so that the picture meets its border with no pixel between them.
    const auto at = [this](qreal logical) {
        return int(std::lround(logical * m_scale));
    };
    return QRect(QPoint(at(78 + 2), at(96 + 2)), QPoint(at(78 + 2 + 201) - 1, at(96 + 2 + 29) - 1));
}

void TestHiDpi::layoutScales()
{
    const QImage picture = windowPicture();
    QCOMPARE(picture.size(),
            QSize(int(std::lround(388 * m_scale)), int(std::lround(260 * m_scale))));
    QCOMPARE(m_form->size(), QSize(388, 260)); // logical size stays
    QCOMPARE(m_form->Picture2->image().size(), QSize(201, 29));
}

void TestHiDpi::columnsAreCrispBlocks()
{
    const QImage picture = windowPicture();
    const QRect area = deviceArea();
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
    const QRect area = deviceArea();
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
