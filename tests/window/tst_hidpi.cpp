// SPDX-License-Identifier: MIT
// The window on a scaled screen (run with QT_SCALE_FACTOR set): the layout scales, the strip
// keeps its 201 columns as crisp blocks of whole device pixels, and a press picks the column
// drawn under the pointer.
#include "entry.h"
#include "form1.h"
#include "strip.h"
#include "swatch.h"

#include <QApplication>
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
    m_scale = m_form->devicePixelRatioF();
    QVERIFY2(m_scale > 1, "run with QT_SCALE_FACTOR above 1");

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

QImage TestHiDpi::windowPicture() const
{
    return m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect TestHiDpi::deviceArea() const
{
    const auto at = [this](qreal logical) {
        return int(std::lround(logical * m_scale));
    };
    return QRect(QPoint(at(78 + 2), at(96 + 2)), QSize(at(201), at(29)));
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
    // Just outside the area: the border, not a column.
    QVERIFY(qGreen(picture.pixel(area.left() - 1, area.center().y())) != 0);
    QVERIFY(qGreen(picture.pixel(area.right() + 1, area.center().y())) != 0);
}

void TestHiDpi::pickFindsTheColumnUnderThePointer()
{
    const QImage picture = windowPicture();
    const QRect area = deviceArea();
    const int y = area.center().y();
    for (int x = area.left(); x <= area.right(); ++x) {
        // The pointer in the middle of device pixel x, as the toolkit reports it: logical and
        // relative to the strip.
        const QPointF position =
                QPointF((x + 0.5) / m_scale, (y + 0.5) / m_scale) - QPointF(78, 96);
        QMouseEvent press(QEvent::MouseButtonPress, position,
                m_form->Picture2->mapToGlobal(position), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(m_form->Picture2, &press);
        QCOMPARE(m_form->Picture1[2]->colour().rgb(), picture.pixel(x, y) | 0xFF000000u);
        QMouseEvent release(QEvent::MouseButtonRelease, position,
                m_form->Picture2->mapToGlobal(position), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(m_form->Picture2, &release);
    }
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
