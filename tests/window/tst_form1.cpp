// SPDX-License-Identifier: MIT
// The real window under the offscreen platform: what it shows at start, and how typing, the
// pointer and the keyboard drive it.
#include "entry.h"
#include "form1.h"
#include "strip.h"
#include "swatch.h"
#include "window_font.h"

#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

using window::Form1;

namespace {

constexpr int Border = 2;

QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

QRgb grey(int level)
{
    return qRgb(level, level, level);
}

// A worked pick (tests/picks.tsv, which the mixer's, the page's, the end-to-end and the AT-SPI
// tests read too) on the ends the window starts with, black to white: the column pressed, the
// blend and its levels as the table writes them, and Label2(4)'s text.
struct WorkedPick
{
    int X;
    QRgb blend;
    QString levels, shares;
};

QList<WorkedPick> workedPicks()
{
    QFile file(QStringLiteral(TESSALU_PICKS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", TESSALU_PICKS);
    QList<WorkedPick> picks;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || f.front() == u"end0")
            continue;
        const QStringList levels = f.value(3).split(QLatin1Char(' '));
        bool ok = f.size() == 6 && levels.size() == 3;
        int level[3] = {};
        for (int k = 0; ok && k < 3; ++k)
            level[k] = levels[k].toInt(&ok);
        if (!ok)
            qFatal("not a pick in %s: %s", TESSALU_PICKS, qPrintable(line));
        if (f[0] == u"0 0 0" && f[1] == u"255 255 255")
            picks.append({ f[2].toInt(), qRgb(level[0], level[1], level[2]), f[3], f[4] });
    }
    if (picks.isEmpty())
        qFatal("no pick of black to white in %s", TESSALU_PICKS);
    return picks;
}

// What the control shows on screen: the part of the window's backing store it was painted into,
// once the pending repaints have run. Not a fresh rendering, so a missing repaint shows.
QImage shown(QWidget *control)
{
    QCoreApplication::processEvents();
    QWidget *top = control->window();
    QPaintDevice *device = top->backingStore() ? top->backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || !top->isVisible())
        return {};
    const QRect area(control->mapTo(top, QPoint(0, 0)), control->size());
    return static_cast<QImage *>(device)->copy(area).convertToFormat(QImage::Format_RGB32);
}

// A pixel of a surface's drawing area, inside its border.
QRgb areaPixel(QWidget *surface, int x, int y)
{
    return shown(surface).pixel(x + Border, y + Border) | 0xFF000000u;
}

QPoint stripPoint(int X, int Y)
{
    return QPoint(X + Border, Y + Border);
}

// Where a point of the strip is in the window: pointer events go to the window, as the platform
// delivers them, and take Qt's route to the strip.
QPoint inWindow(const Form1 &form, QPoint inStrip)
{
    return form.Picture2->mapTo(&form, inStrip);
}

// Types one character as the user would: a key for ASCII, and for anything else the commit of
// an input method, which is how full-width characters arrive.
void typeCharacter(QWidget *entry, QChar character)
{
    if (character.unicode() < 0x80) {
        QTest::keyClicks(entry, QString(character));
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(QString(character));
    QApplication::sendEvent(entry, &commit);
}

// Runs action, which opens a modal box, and returns what the box showed; the box is closed, by
// its OK button where it has one.
struct BoxSeen
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

template <typename Action>
BoxSeen openAndClose(Action action)
{
    BoxSeen seen;
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        found = true;
        seen = { box->windowTitle(), box->text(), box->icon(), {} };
        for (const QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text());
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject(); // the comparison of the buttons then says what was wrong
    });
    action();
    if (!found)
        qWarning("no modal box was open");
    return seen;
}

// The window's readouts: the three levels and the shares.
QStringList readouts(const Form1 &form)
{
    return { form.Label2[0]->text(), form.Label2[1]->text(), form.Label2[2]->text(),
        form.Label2[4]->text() };
}

// The readouts a pick of column X shows on the start-up strip, black to white.
QStringList readoutsOfGrey(int level, const char *shares)
{
    const QString number = QLatin1Char(' ') + QString::number(level);
    return { QStringLiteral("赤 －") + number, QStringLiteral("緑 －") + number,
        QStringLiteral("青 －") + number, QString::fromUtf8(shares) };
}

// The decimal separator this run's locale must give the window: ',' in the run under a German
// LC_NUMERIC (CMakeLists.txt), else '.'.
QChar expectedDecimalSeparator()
{
    const QString separator = qEnvironmentVariable("TESSALU_TEST_DECIMAL_SEPARATOR");
    return separator.isEmpty() ? QLatin1Char('.') : separator.front();
}

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void windowFrameAndFont();
    void textsFitTheirBoxes();
    void startUpPicture();
    void typingFollowsEachKeystroke_data();
    void typingFollowsEachKeystroke();
    void fourthCharacterIsRefused();
    void undoGoesBackThroughEveryEdit();
    void everyEditByTheUserEntersTheEnd();
    void redoOfAPasteKeepsTheLimit();
    void insertedTextLosesLineBreaks_data();
    void insertedTextLosesLineBreaks();
    void designTextsRaiseNoChange_data();
    void designTextsRaiseNoChange();
    void decimalSeparatorIsTheLocales_data();
    void decimalSeparatorIsTheLocales();
    void failureMarkIsLegibleAndStays_data();
    void failureMarkIsLegibleAndStays();
    void pickWithAnyButton_data();
    void pickWithAnyButton();
    void dragWithEachButton_data();
    void dragWithEachButton();
    void pressOnTheBorderIsNoPick();
    void dragOutOfTheRightEdge();
    void moveWithoutButtonChangesNothing();
    void tabOrderRunsThroughTheStripToCommand1AndWraps();
    void versionBox_data();
    void versionBox();
    void stripSurvivesHideAndShow();

private:
    std::unique_ptr<Form1> m_form;
};

// The program's font is the application's (main.cpp): the window, its version box and the
// entries' context menus share it.
void TestForm1::initTestCase()
{
    QApplication::setFont(window::windowFont());
}

void TestForm1::init()
{
    m_form = std::make_unique<Form1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm1::cleanup()
{
    m_form.reset();
}

void TestForm1::controlsSitWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, QRect geometry, const QString &text = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << text;
    };
    row("Label1_0", { 8, 16, 81, 17 }, QStringLiteral("赤"));
    row("Label1_1", { 8, 40, 81, 17 }, QStringLiteral("緑"));
    row("Label1_2", { 8, 64, 81, 17 }, QStringLiteral("青"));
    row("Text1_0", { 104, 8, 113, 25 }, QStringLiteral("0"));
    row("Text1_1", { 104, 32, 113, 25 }, QStringLiteral("0"));
    row("Text1_2", { 104, 56, 113, 25 }, QStringLiteral("0"));
    row("Text1_3", { 256, 8, 113, 25 }, QStringLiteral("255"));
    row("Text1_4", { 256, 32, 113, 25 }, QStringLiteral("255"));
    row("Text1_5", { 256, 56, 113, 25 }, QStringLiteral("255"));
    row("Picture1_0", { 8, 96, 65, 33 });
    row("Picture1_1", { 288, 96, 81, 33 });
    row("Picture2", { 78, 96, 205, 33 });
    row("Label2_2", { 112, 216, 121, 17 }, QStringLiteral("青"));
    row("Label2_1", { 112, 192, 121, 17 }, QStringLiteral("緑"));
    row("Label2_0", { 112, 168, 121, 17 }, QStringLiteral("赤"));
    row("Picture1_2", { 16, 176, 81, 41 });
    row("Label2_3", { 48, 136, 129, 17 }, QStringLiteral("2色の比率"));
    row("Command1", { 256, 176, 113, 33 }, QStringLiteral("バージョン情報"));
    row("Label2_4", { 168, 136, 113, 17 }, QString());
}

void TestForm1::controlsSitWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto *control = m_form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else if (auto *entry = qobject_cast<QLineEdit *>(control)) {
        QCOMPARE(entry->text(), text);
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
    } else if (control == m_form->Picture2) {
        // A Tab stop that a press leaves the focus out of.
        QCOMPARE(control->focusPolicy(), Qt::TabFocus);
    } else {
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }
    // 12 point at the layout's 96 dots per inch; only the button may take less, to fit its text.
    if (control == m_form->Command1)
        QVERIFY(control->font().pixelSize() <= 16);
    else
        QCOMPARE(control->font().pixelSize(), 16);
    QCOMPARE(control->font().weight(), QFont::Normal);
}

void TestForm1::windowFrameAndFont()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tessalu v" TESSALU_VERSION));
    QCOMPARE(m_form->size(), QSize(388, 260));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const auto flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The icon is built into the program: every size as the PNG of the same size shows.
    const QIcon icon = m_form->windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>({ QSize(16, 16), QSize(32, 32), QSize(48, 48) }));
    for (int size : { 16, 32, 48 }) {
        const QImage png(QStringLiteral(TESSALU_ICON_DIR "/%1/tessalu.png").arg(size));
        QVERIFY2(!png.isNull(), qPrintable(QStringLiteral("no PNG of size %1").arg(size)));
        QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32),
                QPixmap::fromImage(png).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // Where the first faces are missing, the next proportional Japanese Gothic serves, never a
    // Latin face with borrowed kanji.
    const QFontInfo resolved(m_form->Text1[0]->font());
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("ＭＳ Ｐゴシック"))
            && !families.contains(QStringLiteral("MS PGothic")))
        QCOMPARE(resolved.family(), QStringLiteral("IPAPGothic"));
    QVERIFY(!resolved.fixedPitch());
    QCOMPARE(resolved.pixelSize(), 16);
}

void TestForm1::textsFitTheirBoxes()
{
    const QFontMetrics metrics(m_form->Label2[0]->font());
    const auto fits = [&](QWidget *box, const QString &text, int border = 0) {
        const QSize room = box->size() - QSize(2 * border, 2 * border);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };
    for (const char *caption : { "赤 － 255", "緑 － 255", "青 － 255" })
        QVERIFY2(fits(m_form->Label2[0], QString::fromUtf8(caption)), caption);
    for (const char *shares : { " 99.5 ： .5", " .5 ： 99.5", " 100 ： 0", " 0 ： 100" })
        QVERIFY2(fits(m_form->Label2[4], QString::fromUtf8(shares)), shares);
    QVERIFY(fits(m_form->Label2[3], QStringLiteral("2色の比率")));
    QVERIFY(fits(m_form->Label1[0], QStringLiteral("赤")));
    QVERIFY(fits(m_form->Picture1[0], QStringLiteral("エラー"), 2)); // the narrowest swatch
    QVERIFY(m_form->Command1->sizeHint().width() <= m_form->Command1->width());
    QVERIFY(fits(m_form->Text1[0], QStringLiteral("888"), 4));
}

void TestForm1::startUpPicture()
{
    const Form1 &form = *m_form;
    // Black to white: the worked columns, and what holds for every column of any blend (grey
    // from top to bottom, never darker than the column before, at most 2 lighter).
    const QImage strip = shown(form.Picture2);
    const auto level = [&](int x, int y) {
        const QRgb pixel = strip.pixel(x + Border, y + Border) | 0xFF000000u;
        return pixel == grey(qRed(pixel)) ? qRed(pixel) : -1;
    };
    for (const WorkedPick &pick : workedPicks())
        QCOMPARE(strip.pixel(pick.X + Border, Border) | 0xFF000000u, pick.blend);
    for (int x = 0; x <= 200; ++x) {
        const int top = level(x, 0);
        QVERIFY2(top >= 0, qPrintable(QStringLiteral("column %1 is not grey").arg(x)));
        for (int y = 1; y <= 28; ++y)
            QCOMPARE(level(x, y), top);
        if (x > 0) {
            const int step = top - level(x - 1, 0);
            QVERIFY2(step >= 0 && step <= 2,
                    qPrintable(QStringLiteral("column %1 steps by %2").arg(x).arg(step)));
        }
    }
    QCOMPARE(areaPixel(form.Picture1[0], 0, 0), grey(0));
    QCOMPARE(areaPixel(form.Picture1[0], 60, 28), grey(0));
    QCOMPARE(areaPixel(form.Picture1[1], 0, 0), grey(255));
    QCOMPARE(areaPixel(form.Picture1[1], 76, 28), grey(255));
    QCOMPARE(areaPixel(form.Picture1[2], 40, 20), form.palette().color(QPalette::Button).rgb());
    QCOMPARE(form.Label2[0]->text(), QStringLiteral("赤"));
    QCOMPARE(form.Label2[4]->text(), QString());
    QCOMPARE(QApplication::focusWidget(), form.Text1[0]);
    const auto &mixer = form.colourMixer();
    QCOMPARE(mixer.EndRed[1] + mixer.EndGreen[1] + mixer.EndBlue[1], 3 * 255);
}

void TestForm1::typingFollowsEachKeystroke_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QRgb>>("column0AfterEachKey");
    QTest::addColumn<QList<QRgb>>("column200AfterEachKey");

    QTest::newRow("green of end 0: 1, 12, 128")
            << 1 << QStringLiteral("128")
            << QList<QRgb>{ rgb(0, 1, 0), rgb(0, 12, 0), rgb(0, 128, 0) }
            << QList<QRgb>{ grey(255), grey(255), grey(255) };
    QTest::newRow("red of end 1: 3, 30, 300 -> 255")
            << 3 << QStringLiteral("300") << QList<QRgb>{ grey(0), grey(0), grey(0) }
            << QList<QRgb>{ rgb(3, 255, 255), rgb(30, 255, 255), rgb(255, 255, 255) };
    QTest::newRow("full width: １２８")
            << 2 << QStringLiteral("１２８")
            << QList<QRgb>{ rgb(0, 0, 1), rgb(0, 0, 12), rgb(0, 0, 128) }
            << QList<QRgb>{ grey(255), grey(255), grey(255) };
}

void TestForm1::typingFollowsEachKeystroke()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QList<QRgb>, column0AfterEachKey);
    QFETCH(QList<QRgb>, column200AfterEachKey);

    QLineEdit *entry = m_form->Text1[index];
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    const int end = index / 3;
    QVERIFY(m_form->Picture1[end]->hasText()); // an empty entry is no number

    for (int i = 0; i < typed.size(); ++i) {
        typeCharacter(entry, typed[i]);
        QCOMPARE(entry->text(), typed.left(i + 1));
        QCOMPARE(areaPixel(m_form->Picture2, 0, 10), column0AfterEachKey[i]);
        QCOMPARE(areaPixel(m_form->Picture2, 200, 10), column200AfterEachKey[i]);
        const QRgb swatch = end == 0 ? column0AfterEachKey[i] : column200AfterEachKey[i];
        QCOMPARE(areaPixel(m_form->Picture1[end], 30, 14), swatch);
        QVERIFY(!m_form->Picture1[end]->hasText());
    }
}

void TestForm1::fourthCharacterIsRefused()
{
    for (QLineEdit *entry : m_form->Text1) {
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("1234"));
        QCOMPARE(entry->text(), QStringLiteral("123"));
    }
    QCOMPARE(areaPixel(m_form->Picture1[0], 5, 5), grey(123));

    // Refused anywhere in the text, with no change raised.
    QLineEdit *entry = m_form->Text1[0];
    QSignalSpy edits(entry, &QLineEdit::textEdited);
    for (int cursor : { 0, 1, 3 }) {
        entry->setCursorPosition(cursor);
        QTest::keyClick(entry, Qt::Key_4);
        QCOMPARE(entry->text(), QStringLiteral("123"));
    }
    QCOMPARE(edits.count(), 0);
}

// Undo reaches back through every edit, however many there were.
void TestForm1::undoGoesBackThroughEveryEdit()
{
    QLineEdit *entry = m_form->Text1[3];
    entry->setFocus();
    for (int i = 0; i < 50; ++i) {
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_1);
        QTest::keyClick(entry, Qt::Key_Backspace);
    }
    for (int i = 0; i < 150 && entry->isUndoAvailable(); ++i)
        QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("255"));
    QCOMPARE(m_form->Picture1[1]->colour(), QColor(255, 255, 255));
}

void TestForm1::everyEditByTheUserEntersTheEnd()
{
    QLineEdit *entry = m_form->Text1[4];
    window::Swatch *swatch = m_form->Picture1[1];
    entry->setFocus();

    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_X, Qt::ControlModifier); // cut
    QCOMPARE(entry->text(), QString());
    QVERIFY(swatch->hasText());

    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier); // undo
    QCOMPARE(entry->text(), QStringLiteral("255"));
    QVERIFY(!swatch->hasText());

    QApplication::clipboard()->setText(QStringLiteral("64"));
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier); // paste
    QCOMPARE(swatch->colour(), QColor(255, 64, 255));

    // An input method's composition shows in the entry but is no text yet; its commit is.
    QInputMethodEvent composing(QStringLiteral("１"), {});
    QApplication::sendEvent(entry, &composing);
    QCOMPARE(swatch->colour(), QColor(255, 64, 255));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("８"));
    QApplication::sendEvent(entry, &commit);
    QCOMPARE(entry->text(), QStringLiteral("64８"));
    QCOMPARE(swatch->colour(), QColor(255, 255, 255));
}

// Found by the event storm: the toolkit's redo of a paste left the cursor past the end, and the
// next character made the text '02 2'.
void TestForm1::redoOfAPasteKeepsTheLimit()
{
    QLineEdit *entry = m_form->Text1[0];
    entry->setFocus();
    entry->end(false);
    QApplication::clipboard()->setText(QStringLiteral("2"));
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(entry, QStringLiteral("2"));
    QCOMPARE(entry->text(), QStringLiteral("022"));
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("02"));
    QVERIFY(entry->cursorPosition() <= 2);
    QTest::keyClicks(entry, QStringLiteral("2"));
    QCOMPARE(entry->text(), QStringLiteral("022"));
    QCOMPARE(m_form->Picture1[0]->colour(), QColor(22, 0, 0));
}

void TestForm1::insertedTextLosesLineBreaks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("red");

    QTest::newRow("Ctrl+V a spreadsheet cell 42\\n -> 42") << "keys"
                                                           << "42\n"
                                                           << "42" << 42;
    QTest::newRow("Ctrl+V a Windows line 9\\r\\n -> 9") << "keys"
                                                        << "9\r\n"
                                                        << "9" << 9;
    QTest::newRow("Ctrl+V \\r\\n128 -> 128, cleaned before the limit") << "keys"
                                                                       << "\r\n128"
                                                                       << "128" << 128;
    QTest::newRow("Ctrl+V 1\\t2\\u2028 3 -> '12 '") << "keys"
                                                    << "1\t2\u2028 3"
                                                    << "12 " << 12;
    QTest::newRow("context menu paste 42\\n -> 42") << "menu"
                                                    << "42\n"
                                                    << "42" << 42;
    QTest::newRow("input method commit ４２\\n -> ４２") << "commit"
                                                         << "４２\n"
                                                         << "４２" << 42;
    QTest::newRow("drop 7\\n -> 7") << "drop"
                                    << "7\n"
                                    << "7" << 7;
}

// Text that is not typed (a paste, a drop, an input method's commit) never brings a line break
// or another control character into an entry.
void TestForm1::insertedTextLosesLineBreaks()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, entered);
    window::Entry *entry = m_form->Text1[3];
    entry->setFocus();
    entry->selectAll();

    if (how == QLatin1String("keys")) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("menu")) {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent open(
                QContextMenuEvent::Mouse, QPoint(5, 5), entry->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(entry, &open);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The item a user picks by its label (Qt 6.4 gives the menu's actions no names).
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else if (how == QLatin1String("commit")) {
        entry->clear();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(entry, &commit);
    } else {
        entry->clear();
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(entry, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(entry, &drop);
    }
    QFETCH(int, red);
    QCOMPARE(entry->text(), entered);
    QVERIFY(!m_form->Picture1[1]->hasText());
    QCOMPARE(m_form->Picture1[1]->colour(), QColor(red, 255, 255));
}

void TestForm1::designTextsRaiseNoChange_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("Text1(1) set to '' by the program -> no mark") << 1 << QString();
    QTest::newRow("Text1(3) set to 128 by the program -> end 1 stays white")
            << 3 << QStringLiteral("128");
}

// Only the user's edits enter an end. Start-up entered each end once and nothing else, and a
// text the program sets is no entry either, even one that would fail or change a colour.
void TestForm1::designTextsRaiseNoChange()
{
    QFETCH(int, index);
    QFETCH(QString, text);

    for (auto *swatch : m_form->Picture1)
        QVERIFY(!swatch->hasText());
    QCOMPARE(m_form->Label2[1]->text(), QStringLiteral("緑"));
    QCOMPARE(m_form->Picture1[2]->colour(), m_form->palette().color(QPalette::Button));

    const QImage strip = shown(m_form->Picture2);
    m_form->Text1[index]->setText(text);
    QCOMPARE(m_form->Text1[index]->text(), text);
    for (auto *swatch : m_form->Picture1)
        QVERIFY(!swatch->hasText());
    QCOMPARE(m_form->Picture1[0]->colour(), QColor(Qt::black));
    QCOMPARE(m_form->Picture1[1]->colour(), QColor(Qt::white));
    QCOMPARE(shown(m_form->Picture2), strip);
}

void TestForm1::decimalSeparatorIsTheLocales_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("green"); // -1: no number, the mark shows

    // The run's locale is what this table is about: the rows swap with the separator.
    const bool comma = expectedDecimalSeparator() == QLatin1Char(',');
    const QString ours = comma ? QStringLiteral(",") : QStringLiteral(".");
    const QString other = comma ? QStringLiteral(".") : QStringLiteral(",");
    const QString oursWide = comma ? QStringLiteral("，") : QStringLiteral("．");
    const QString otherWide = comma ? QStringLiteral("．") : QStringLiteral("，");
    const auto row = [](const QString &typed, int green) {
        const QString result = green < 0 ? QStringLiteral("mark") : QString::number(green);
        QTest::newRow(qPrintable(typed + QStringLiteral(" -> ") + result)) << typed << green;
    };
    row(QStringLiteral("2") + ours + QStringLiteral("5"), 2);
    row(QStringLiteral("3") + ours + QStringLiteral("5"), 4);
    row(QStringLiteral("２") + oursWide + QStringLiteral("５"), 2);
    row(QStringLiteral("2") + other + QStringLiteral("5"), -1);
    row(QStringLiteral("２") + otherWide + QStringLiteral("５"), -1);
}

// The window takes the decimal separator from the user's locale; a readout keeps '.' whatever
// it is (pickWithAnyButton runs in both locales).
void TestForm1::decimalSeparatorIsTheLocales()
{
    QFETCH(QString, typed);
    QFETCH(int, green);
    QCOMPARE(QLocale::system().decimalPoint(), QString(expectedDecimalSeparator()));

    QLineEdit *entry = m_form->Text1[1];
    entry->setFocus();
    entry->selectAll();
    for (QChar character : typed)
        typeCharacter(entry, character);
    QCOMPARE(entry->text(), typed);
    if (green < 0) {
        // The end keeps what the 2 before the separator entered.
        QVERIFY(m_form->Picture1[0]->hasText());
        QCOMPARE(areaPixel(m_form->Picture2, 0, 10), rgb(0, 2, 0));
    } else {
        QVERIFY(!m_form->Picture1[0]->hasText());
        QCOMPARE(areaPixel(m_form->Picture1[0], 30, 14), rgb(0, green, 0));
        QCOMPARE(areaPixel(m_form->Picture2, 0, 10), rgb(0, green, 0));
    }
}

void TestForm1::failureMarkIsLegibleAndStays_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("lightMark");
    QTest::newRow("emptied Text1(0) -> light mark on black") << 0 << true;
    QTest::newRow("emptied Text1(4) -> dark mark on white") << 4 << false;
}

void TestForm1::failureMarkIsLegibleAndStays()
{
    QFETCH(int, index);
    QFETCH(bool, lightMark);

    const int end = index / 3;
    window::Swatch *swatch = m_form->Picture1[end];
    QRgb background = swatch->colour().rgb();
    const QImage strip = shown(m_form->Picture2);

    QLineEdit *entry = m_form->Text1[index];
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);

    // The mark sits at the top-left of the drawing area: count the pixels it changed there and
    // how many of them stand out, in the right direction, from the background.
    const auto markPixels = [&] {
        const QImage image = shown(swatch);
        int changed = 0, legible = 0;
        for (int y = Border; y < image.height() - Border; ++y)
            for (int x = Border; x < image.width() - Border; ++x) {
                const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
                if (pixel == background)
                    continue;
                ++changed;
                if (lightMark ? qGray(pixel) > 160 : qGray(pixel) < 96)
                    ++legible;
            }
        return std::pair{ changed, legible };
    };
    const auto [changed, legible] = markPixels();
    QVERIFY2(changed > 20, qPrintable(QString::number(changed)));
    QVERIFY(legible > changed / 3);
    QCOMPARE(areaPixel(swatch, 2, 27), background); // below the text: untouched
    QCOMPARE(shown(m_form->Picture2), strip); // nothing else changed

    // A repaint keeps it; the next good entry of the end removes it.
    m_form->hide();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    swatch->repaint();
    QCOMPARE(markPixels().first, changed);

    QTest::keyClicks(entry, QStringLiteral("9"));
    background = swatch->colour().rgb();
    QVERIFY(background != grey(0) && background != grey(255));
    QCOMPARE(markPixels().first, 0);
}

void TestForm1::pickWithAnyButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("X");
    QTest::addColumn<QRgb>("blend");
    QTest::addColumn<QString>("shares");

    const QList<WorkedPick> picks = workedPicks();
    const std::pair<Qt::MouseButton, const char *> buttons[] = { { Qt::LeftButton, "left" },
        { Qt::RightButton, "right" }, { Qt::MiddleButton, "middle" }, { Qt::BackButton, "back" },
        { Qt::ForwardButton, "forward" } };
    for (const auto &[button, buttonName] : buttons)
        for (const auto &pick : picks)
            QTest::addRow("%s at %d -> %s", buttonName, pick.X, qPrintable(pick.levels))
                    << button << pick.X << pick.blend << pick.shares;
}

void TestForm1::pickWithAnyButton()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, X);
    QFETCH(QRgb, blend);
    QFETCH(QString, shares);

    QWindow *window = m_form->windowHandle();
    QTest::mousePress(window, button, {}, inWindow(*m_form, stripPoint(X, 14)));
    const auto number = [](int level) {
        return QLatin1Char(' ') + QString::number(level);
    };
    QCOMPARE(m_form->Label2[0]->text(), QStringLiteral("赤 －") + number(qRed(blend)));
    QCOMPARE(m_form->Label2[1]->text(), QStringLiteral("緑 －") + number(qGreen(blend)));
    QCOMPARE(m_form->Label2[2]->text(), QStringLiteral("青 －") + number(qBlue(blend)));
    QCOMPARE(m_form->Label2[4]->text(), shares);
    QCOMPARE(areaPixel(m_form->Picture1[2], 40, 18), blend);
    QCOMPARE(areaPixel(m_form->Picture1[2], 40, 18), areaPixel(m_form->Picture2, X, 14));
    QTest::mouseRelease(window, button, {}, inWindow(*m_form, stripPoint(X, 14)));
    QCOMPARE(m_form->Label2[4]->text(), shares); // release changes nothing
}

void TestForm1::dragWithEachButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::MouseButton>("added"); // pressed during the drag, or none

    const std::pair<Qt::MouseButton, const char *> buttons[] = { { Qt::LeftButton, "left" },
        { Qt::RightButton, "right" }, { Qt::MiddleButton, "middle" }, { Qt::BackButton, "back" },
        { Qt::ForwardButton, "forward" } };
    for (const auto &[button, name] : buttons)
        QTest::addRow("%s drag 1 -> 100 -> 199 -> 1, 127, 253", name) << button << Qt::NoButton;
    QTest::newRow("left drag, right pressed on the way -> 1, 127, 253")
            << Qt::LeftButton << Qt::RightButton;
    QTest::newRow("back drag, left pressed on the way -> 1, 127, 253")
            << Qt::BackButton << Qt::LeftButton;
}

// A drag with any button, through the window as a pointer delivers it: press on column 1, move
// over columns 100 and 199, off the strip below it, release, and move on without a button.
void TestForm1::dragWithEachButton()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::MouseButton, added);

    QWindow *window = m_form->windowHandle();
    const auto at = [&](int X, int Y) {
        return inWindow(*m_form, stripPoint(X, Y));
    };
    QList<std::pair<const char *, QStringList>> seen;
    QTest::mousePress(window, button, {}, at(1, 5));
    seen.append({ "the press on column 1", readouts(*m_form) });
    QTest::mouseMove(window, at(100, 14));
    if (added != Qt::NoButton)
        QTest::mousePress(window, added, {}, at(100, 14));
    seen.append({ "the move over column 100", readouts(*m_form) });
    QTest::mouseMove(window, at(199, 28));
    seen.append({ "the move over column 199", readouts(*m_form) });
    const QRgb blend = areaPixel(m_form->Picture1[2], 40, 18);
    QTest::mouseMove(window, at(150, 40));
    seen.append({ "the move off the strip", readouts(*m_form) });
    if (added != Qt::NoButton)
        QTest::mouseRelease(window, added, {}, at(150, 40));
    QTest::mouseRelease(window, button, {}, at(150, 40));
    QTest::mouseMove(window, at(20, 10));
    seen.append({ "the release and a move without a button", readouts(*m_form) });

    // Compared once every button is up again, so that a failure leaves none held.
    const QStringList expected[] = { readoutsOfGrey(1, " 99.5 ： .5"),
        readoutsOfGrey(127, " 50 ： 50"), readoutsOfGrey(253, " .5 ： 99.5"),
        readoutsOfGrey(253, " .5 ： 99.5"), readoutsOfGrey(253, " .5 ： 99.5") };
    for (qsizetype i = 0; i < seen.size(); ++i) {
        const auto &[step, readout] = seen[i];
        QVERIFY2(readout == expected[i],
                qPrintable(QStringLiteral("after %1 the readouts are '%2', not '%3'")
                                   .arg(QLatin1String(step), readout.join(QStringLiteral("', '")),
                                           expected[i].join(QStringLiteral("', '")))));
    }
    QCOMPARE(blend, grey(253));
}

void TestForm1::pressOnTheBorderIsNoPick()
{
    QWindow *window = m_form->windowHandle();
    for (QPoint border :
            { QPoint(0, 10), QPoint(1, 10), QPoint(203, 10), QPoint(100, 31), QPoint(100, 0) }) {
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(*m_form, border));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(*m_form, border));
    }
    QCOMPARE(m_form->Label2[0]->text(), QStringLiteral("赤"));
    QCOMPARE(m_form->Label2[4]->text(), QString());
}

void TestForm1::dragOutOfTheRightEdge()
{
    QWindow *window = m_form->windowHandle();
    const auto at = [&](int X, int Y) {
        return inWindow(*m_form, stripPoint(X, Y));
    };
    QTest::mousePress(window, Qt::LeftButton, {}, at(150, 10));
    QCOMPARE(m_form->Label2[4]->text(), QStringLiteral(" 25 ： 75"));
    // Out past the window's edge too: the strip keeps the pointer while the button is held.
    for (int X : { 170, 199, 200, 201, 230, 400 })
        QTest::mouseMove(window, at(X, 10));
    QCOMPARE(m_form->Label2[0]->text(), QStringLiteral("赤 － 255"));
    QCOMPARE(m_form->Label2[4]->text(), QStringLiteral(" 0 ： 100"));
    QCOMPARE(areaPixel(m_form->Picture1[2], 1, 1), grey(255));

    // Back inside with the button still held, then released: picks follow, release is silent.
    QTest::mouseMove(window, at(100, 40)); // below: ignored
    QCOMPARE(m_form->Label2[4]->text(), QStringLiteral(" 0 ： 100"));
    QTest::mouseMove(window, at(100, 29)); // the row below the last
    QCOMPARE(m_form->Label2[4]->text(), QStringLiteral(" 50 ： 50"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(100, 29));
    QTest::mouseMove(window, at(10, 10));
    QCOMPARE(m_form->Label2[4]->text(), QStringLiteral(" 50 ： 50"));
}

void TestForm1::moveWithoutButtonChangesNothing()
{
    for (int X : { 0, 50, 100, 200 })
        QTest::mouseMove(m_form->windowHandle(), inWindow(*m_form, stripPoint(X, 10)));
    QCOMPARE(m_form->Label2[0]->text(), QStringLiteral("赤"));
    QCOMPARE(m_form->Label2[4]->text(), QString());
    QCOMPARE(m_form->Picture1[2]->colour(), m_form->palette().color(QPalette::Button));
}

void TestForm1::tabOrderRunsThroughTheStripToCommand1AndWraps()
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->Text1[0]->setFocus();
    QList<QWidget *> visited;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    const QList<QWidget *> expected{ m_form->Text1[1], m_form->Text1[2], m_form->Text1[3],
        m_form->Text1[4], m_form->Text1[5], m_form->Picture2, m_form->Command1, m_form->Text1[0] };
    QCOMPARE(visited, expected);
    // The strip between them (M6). And back: Shift+Tab from the first entry wraps to the button, then the strip.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_form->Command1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_form->Picture2);
}

void TestForm1::versionBox_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("click") << 0;
    QTest::newRow("Space on the focused button") << 1;
    QTest::newRow("Enter on the focused button") << 2;
}

void TestForm1::versionBox()
{
    QFETCH(int, how);
    QPushButton *button = m_form->Command1;
    const BoxSeen seen = openAndClose([&] {
        if (how == 0) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        button->setFocus();
        QTest::keyClick(button, how == 1 ? Qt::Key_Space : Qt::Key_Return);
    });
    QCOMPARE(seen.title, QStringLiteral("バージョン情報"));
    QCOMPARE(seen.text, QStringLiteral("Tessalu v" TESSALU_VERSION "\n        by ＱＵＶＡ"));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, QStringList{ QStringLiteral("OK") });
    QVERIFY(!QApplication::activeModalWidget());
}

void TestForm1::stripSurvivesHideAndShow()
{
    m_form->Text1[5]->setFocus();
    m_form->Text1[5]->selectAll();
    QTest::keyClicks(m_form->Text1[5], QStringLiteral("0"));
    const QImage before = shown(m_form->Picture2);
    QCOMPARE(areaPixel(m_form->Picture2, 200, 0), rgb(255, 255, 0));

    m_form->showMinimized();
    m_form->hide();
    m_form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(shown(m_form->Picture2), before);
    QCOMPARE(m_form->Picture2->image().pixel(100, 5) | 0xFF000000u, rgb(127, 127, 0));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
