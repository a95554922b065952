// SPDX-License-Identifier: MIT
// An event storm on the real window: a seeded random run of keystrokes, pastes, undos, presses,
// drags and Tabs, with the window's agreement with itself checked after every event.
// TESSALU_STORM_SEED and TESSALU_STORM_EVENTS set the run; a failure prints the seed and the
// shortest failing prefix, which replays with the same two settings. On request, a soak of the
// same window measures its memory over a long run (make soak).
#include "entry.h"
#include "form1.h"
#include "strip.h"
#include "swatch.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <malloc.h>
#include <random>

using window::Form1;

namespace {

constexpr int Border = 2;

struct StormEvent
{
    enum class Kind { Key, Commit, Paste, Press, Release, Move, Tab };
    Kind kind = Kind::Key;
    int entry = 0;
    char character = 0; // a typed character, else key
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held;
    QPoint position;

    QString describe() const
    {
        switch (kind) {
        case Kind::Key:
            return QStringLiteral("key %1 (mods %2) into Text1(%3)")
                    .arg(character ? QStringLiteral("'%1'").arg(QLatin1Char(character))
                                   : QKeySequence(key).toString())
                    .arg(modifiers.toInt(), 0, 16)
                    .arg(entry);
        case Kind::Commit:
            return QStringLiteral("input method commits '%1' into Text1(%2)").arg(text).arg(entry);
        case Kind::Paste:
            return QStringLiteral("paste '%1' into Text1(%2)").arg(text).arg(entry);
        case Kind::Press:
            return QStringLiteral("press button %1 at strip (%2, %3)")
                    .arg(int(button))
                    .arg(position.x())
                    .arg(position.y());
        case Kind::Release:
            return QStringLiteral("release button %1 at strip (%2, %3)")
                    .arg(int(button))
                    .arg(position.x())
                    .arg(position.y());
        case Kind::Move:
            return QStringLiteral("move holding %1 to strip (%2, %3)")
                    .arg(held.toInt())
                    .arg(position.x())
                    .arg(position.y());
        case Kind::Tab:
            return QStringLiteral("Tab");
        }
        return {};
    }
};

class Generator
{
public:
    explicit Generator(quint64 seed) : m_random(seed) { }

    StormEvent next()
    {
        StormEvent event;
        event.entry = pick(6);
        const int roll = pick(100);
        if (roll < 40) {
            static const char ascii[] = "0123456789+-., \ta";
            event.kind = StormEvent::Kind::Key;
            event.character = ascii[pick(sizeof ascii - 1)];
        } else if (roll < 50) {
            static const QString wide = QStringLiteral("０１２３４５６７８９＋－．，　−ａ");
            event.kind = StormEvent::Kind::Commit;
            event.text = wide.mid(pick(int(wide.size())), 1);
        } else if (roll < 62) {
            static const std::pair<int, Qt::KeyboardModifiers> edits[] = {
                { Qt::Key_Backspace, {} },
                { Qt::Key_Delete, {} },
                { Qt::Key_Left, {} },
                { Qt::Key_Right, {} },
                { Qt::Key_Home, {} },
                { Qt::Key_End, {} },
                { Qt::Key_A, Qt::ControlModifier },
                { Qt::Key_Z, Qt::ControlModifier },
                { Qt::Key_Y, Qt::ControlModifier },
                { Qt::Key_X, Qt::ControlModifier },
                { Qt::Key_Left, Qt::ShiftModifier },
                { Qt::Key_End, Qt::ShiftModifier },
            };
            const auto &[key, modifiers] = edits[pick(std::size(edits))];
            event.kind = StormEvent::Kind::Key;
            event.key = key;
            event.modifiers = modifiers;
        } else if (roll < 66) {
            static const QString any = QStringLiteral("0123456789１２５-－.．, 　a");
            event.kind = StormEvent::Kind::Paste;
            for (int n = pick(5); n > 0; --n)
                event.text += any[pick(int(any.size()))];
        } else if (roll < 79) {
            // Buttons as a real pointer reports them: a press adds its button, a release takes it
            // away, and every event carries what is still held.
            const Qt::MouseButton chosen = button();
            event.position = QPoint(range(-6, 210), range(-6, 38));
            if (m_held & chosen) {
                event.kind = StormEvent::Kind::Release;
                event.button = chosen;
                m_held &= ~chosen;
            } else if (roll < 74) {
                event.kind = StormEvent::Kind::Press;
                event.button = chosen;
                m_held |= chosen;
            } else {
                event.kind = StormEvent::Kind::Move;
            }
            event.held = m_held;
        } else if (roll < 98) {
            event.kind = StormEvent::Kind::Move;
            event.held = m_held;
            event.position = pick(4) == 0 ? QPoint(range(-300, 600), range(-300, 300))
                                          : QPoint(range(-4, 208), range(-4, 36));
        } else {
            event.kind = StormEvent::Kind::Tab;
        }
        return event;
    }

private:
    int pick(std::size_t n) { return int(m_random() % n); }
    int range(int low, int high) { return low + pick(std::size_t(high - low + 1)); }
    Qt::MouseButton button()
    {
        static const Qt::MouseButton buttons[] = { Qt::LeftButton, Qt::RightButton,
            Qt::MiddleButton, Qt::BackButton };
        return buttons[pick(std::size(buttons))];
    }

    std::mt19937_64 m_random;
    Qt::MouseButtons m_held;
};

QString half(int n)
{
    return (n == 1 ? QStringLiteral(" ") : QStringLiteral(" %1").arg(n / 2))
            + (n % 2 ? QStringLiteral(".5") : QString());
}

// Sends the event (pointer events to the window, as the platform delivers them); returns the strip
// pixel (X, Y) when it is a pick the window must accept. `stripHeld` follows the toolkit's
// implicit grab: a press makes the control under the pointer take the moves until the release.
std::optional<QPoint> apply(Form1 &form, const StormEvent &event, bool &stripHeld)
{
    QLineEdit *entry = form.Text1[event.entry];
    QWindow *window = form.windowHandle();
    const QPointF inWindow = form.Picture2->mapTo(&form, QPointF(event.position));
    const QPoint pixel = event.position - QPoint(Border, Border);
    // Through the toolkit's own path from the platform (which, from Qt 6.8, also decides on a
    // context menu); the clock runs far enough between events that no two presses pair up into
    // a double click.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        static int clock = 0;
        clock += 1000;
        qt_handleMouseEvent(window, inWindow, window->mapToGlobal(inWindow), held, button, type,
                Qt::NoModifier, clock);
    };
    switch (event.kind) {
    case StormEvent::Kind::Key:
        entry->setFocus();
        if (event.character)
            QTest::keyClick(entry, event.character);
        else
            QTest::keyClick(entry, Qt::Key(event.key), event.modifiers);
        return std::nullopt;
    case StormEvent::Kind::Commit: {
        entry->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(event.text);
        QApplication::sendEvent(entry, &commit);
        return std::nullopt;
    }
    case StormEvent::Kind::Paste:
        entry->setFocus();
        QApplication::clipboard()->setText(event.text);
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
        return std::nullopt;
    case StormEvent::Kind::Press:
        send(QEvent::MouseButtonPress, event.button, event.held);
        // The first button pressed chooses the control; later ones go to the same control.
        if (event.held == event.button)
            stripHeld = form.Picture2->rect().contains(event.position);
        if (stripHeld && pixel.x() >= 0 && pixel.x() <= 200 && pixel.y() >= 0 && pixel.y() <= 28)
            return pixel;
        return std::nullopt;
    case StormEvent::Kind::Release:
        send(QEvent::MouseButtonRelease, event.button, event.held);
        stripHeld = stripHeld && event.held != Qt::NoButton;
        return std::nullopt;
    case StormEvent::Kind::Move: {
        send(QEvent::MouseMove, Qt::NoButton, event.held);
        if (event.held && stripHeld && pixel.x() >= 0 && pixel.x() <= 200 && pixel.y() >= 0
                && pixel.y() <= 29)
            return pixel;
        return std::nullopt;
    }
    case StormEvent::Kind::Tab:
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Tab);
        return std::nullopt;
    }
    return std::nullopt;
}

// Empty when the window agrees with itself, else what disagrees.
QString disagreement(const Form1 &form, std::optional<QPoint> pick)
{
    const auto &mixer = form.colourMixer();
    const QImage &strip = form.Picture2->image();
    for (int end = 0; end < 2; ++end) {
        const auto e = std::size_t(end);
        for (int level : { mixer.EndRed[e], mixer.EndGreen[e], mixer.EndBlue[e] })
            if (level < 0 || level > 255)
                return QStringLiteral("a level of end %1 is %2").arg(end).arg(level);
        const QColor levels(mixer.EndRed[e], mixer.EndGreen[e], mixer.EndBlue[e]);
        if (form.Picture1[end]->colour() != levels)
            return QStringLiteral("swatch %1 is not its levels").arg(end);
        for (int y : { 0, 28 })
            if (strip.pixelColor(end * 200, y) != levels)
                return QStringLiteral("strip column %1 is not end %2").arg(end * 200).arg(end);
    }
    for (const QLineEdit *entry : form.Text1)
        if (entry->text().size() > 3)
            return QStringLiteral("an entry holds '%1'").arg(entry->text());
    if (!pick)
        return {};

    const QColor column = strip.pixelColor(pick->x(), std::min(pick->y(), 28));
    if (form.Picture1[2]->colour() != column)
        return QStringLiteral("blend swatch differs from strip column %1").arg(pick->x());
    const QString levels[] = { QStringLiteral("赤 － %1").arg(column.red()),
        QStringLiteral("緑 － %1").arg(column.green()),
        QStringLiteral("青 － %1").arg(column.blue()) };
    for (int j = 0; j < 3; ++j)
        if (form.Label2[j]->text() != levels[j])
            return QStringLiteral("Label2(%1) reads '%2', not '%3'")
                    .arg(j)
                    .arg(form.Label2[j]->text(), levels[j]);
    const QString shares = half(200 - pick->x()) + QStringLiteral(" ：") + half(pick->x());
    if (form.Label2[4]->text() != shares)
        return QStringLiteral("shares read '%1', not '%2'").arg(form.Label2[4]->text(), shares);
    return {};
}

quint64 setting(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// What the process holds: its resident pages, and the bytes the heap has handed out and not
// taken back (mallinfo2's in-use count, its mapped blocks included).
struct Memory
{
    qint64 resident = 0;
    qint64 heap = 0;
};

Memory memoryNow()
{
    // Counted from the page tables: the kernel's running RSS counters (statm, status) may lag by
    // a few hundred KiB, more than the growth that is looked for.
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    qint64 resident = 0;
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Rss:"))
                resident = line.mid(4).trimmed().split(' ').front().toLongLong() * 1024;
    }
    const struct mallinfo2 heap = mallinfo2();
    return { resident, qint64(heap.uordblks + heap.hblkhd) };
}

QString kib(qint64 bytes)
{
    return QString::number(double(bytes) / 1024, 'f', 0) + QStringLiteral(" KiB");
}

QString growth(qint64 bytes)
{
    return (bytes >= 0 ? QStringLiteral("+") : QString()) + kib(bytes);
}

// A long run of drags with every button and of entries as the user makes them: one entry, then
// a press, nine moves with the button held and a release, over and over. Deterministic: the same
// seed makes the same run.
class Soak
{
public:
    Soak(Form1 &form, quint64 seed) : m_form(form), m_random(seed)
    {
        for (QLineEdit *entry : form.Text1)
            QObject::connect(entry, &QLineEdit::textEdited, &form, [this] {
                ++entries;
            });
    }

    quint64 entries = 0; // edits that reached Text1_Change
    quint64 pointerEvents = 0; // presses and moves with a button held
    quint64 events = 0; // everything sent, releases and entry keys included

    // One entry and one drag, each until its count is reached.
    void round(quint64 entryTarget, quint64 pointerTarget)
    {
        if (entries < entryTarget)
            enter();
        if (pointerEvents < pointerTarget)
            drag();
    }

private:
    int pick(int n) { return int(m_random() % quint64(n)); }

    void enter()
    {
        QLineEdit *entry = m_form.Text1[pick(6)];
        entry->setFocus();
        static const QString wide = QStringLiteral("０１２３４５６７８９");
        static const QString pastes[] = { QStringLiteral("12"), QStringLiteral("２５５"),
            QStringLiteral("3.5"), QStringLiteral("x"), QStringLiteral("200\n") };
        switch (pick(6)) {
        case 0:
            entry->selectAll();
            QTest::keyClick(entry, char('0' + pick(10)));
            break;
        case 1:
            entry->end(false);
            QTest::keyClick(entry, Qt::Key_Backspace);
            break;
        case 2:
            QTest::keyClick(entry, "0123456789.,-a "[pick(15)]);
            break;
        case 3: {
            entry->selectAll();
            QInputMethodEvent commit;
            commit.setCommitString(wide.mid(pick(10), 1));
            QApplication::sendEvent(entry, &commit);
            break;
        }
        case 4:
            entry->selectAll();
            QApplication::clipboard()->setText(pastes[pick(5)]);
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
            break;
        default:
            QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
            break;
        }
        // Keys sent straight to the entry bypass the event loop; run it, as between real keys,
        // so that repaints and anything else deferred happen.
        QCoreApplication::processEvents();
        ++events;
    }

    QPoint windowPoint(int X, int Y) const
    {
        return m_form.Picture2->mapTo(&m_form, QPoint(X + Border, Y + Border));
    }

    void drag()
    {
        static const Qt::MouseButton buttons[] = { Qt::LeftButton, Qt::RightButton,
            Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton };
        QWindow *window = m_form.windowHandle();
        const Qt::MouseButton button = buttons[pick(5)];
        QTest::mousePress(window, button, {}, windowPoint(pick(201), pick(29)));
        for (int i = 0; i < 9; ++i) {
            // Mostly over the strip, now and then off it and over the rest of the window.
            const QPoint to = pick(5) ? windowPoint(pick(201), pick(30))
                                      : QPoint(pick(m_form.width()), pick(m_form.height()));
            QTest::mouseMove(window, to);
        }
        QTest::mouseRelease(window, button, {}, windowPoint(pick(201), pick(29)));
        pointerEvents += 10;
        events += 11;
    }

    Form1 &m_form;
    std::mt19937_64 m_random;
};

} // namespace

class TestStorm : public QObject
{
    Q_OBJECT

private slots:
    void windowAgreesWithItselfThroughout();
    void longRunHoldsNoMoreMemory();
};

void TestStorm::windowAgreesWithItselfThroughout()
{
    const quint64 seed = setting("TESSALU_STORM_SEED", 20261213);
    const quint64 count = setting("TESSALU_STORM_EVENTS", 100000);

    Form1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(disagreement(form, std::nullopt).isEmpty());

    Generator generator(seed);
    QList<StormEvent> events;
    int picks = 0;
    bool stripHeld = false;
    for (quint64 n = 0; n < count; ++n) {
        events.append(generator.next());
        const auto pick = apply(form, events.back(), stripHeld);
        picks += pick.has_value();
        const QString fault = disagreement(form, pick);
        if (fault.isEmpty())
            continue;
        // Checked after every event, so the prefix up to here is the shortest that fails.
        QString report =
                QStringLiteral("seed %1: after event %2 of %3, %4\nshortest failing prefix: "
                               "TESSALU_STORM_SEED=%1 TESSALU_STORM_EVENTS=%2; its last events:")
                        .arg(seed)
                        .arg(n + 1)
                        .arg(count)
                        .arg(fault);
        for (qsizetype i = std::max<qsizetype>(0, events.size() - 12); i < events.size(); ++i)
            report += QStringLiteral("\n  %1. %2").arg(i + 1).arg(events[i].describe());
        QFAIL(qPrintable(report));
    }
    qInfo("storm: seed %llu, %llu events, %d accepted picks, no disagreement", seed, count, picks);
}

// A soak, run by make soak and not by the suite, where it would take minutes: memory after the
// first thousand events, then after a million picks and drags and a hundred thousand entries.
// TESSALU_SOAK_POINTER_EVENTS, TESSALU_SOAK_ENTRIES and TESSALU_SOAK_SEED set the run.
void TestStorm::longRunHoldsNoMoreMemory()
{
    const quint64 pointerEvents = setting("TESSALU_SOAK_POINTER_EVENTS", 0);
    const quint64 entries = setting("TESSALU_SOAK_ENTRIES", pointerEvents / 10);
    if (pointerEvents == 0)
        QSKIP("a soak on request only: make soak");
    constexpr quint64 WarmUp = 1000;
    constexpr qint64 Allowance = 64 * 1024;

    Form1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    Soak soak(form, setting("TESSALU_SOAK_SEED", 20261213));
    while (soak.events < WarmUp)
        soak.round(entries, pointerEvents);
    const Memory start = memoryNow();
    if (start.heap == 0)
        QSKIP("the heap is not the C library's here (a sanitizer build?): nothing to measure");
    qInfo().noquote() << QStringLiteral("soak: after %1 events: resident %2, heap %3")
                                 .arg(soak.events)
                                 .arg(kib(start.resident), kib(start.heap));

    // A line at each tenth of the run, so that a growth shows its pace.
    const quint64 tenth = std::max<quint64>((pointerEvents + entries) / 10, 1);
    quint64 nextReport = tenth;
    while (soak.pointerEvents < pointerEvents || soak.entries < entries) {
        soak.round(entries, pointerEvents);
        if (soak.pointerEvents + soak.entries < nextReport)
            continue;
        nextReport += tenth;
        const Memory now = memoryNow();
        qInfo().noquote() << QStringLiteral("soak: after %1 picks and drags and %2 entries: "
                                            "resident %3 (%4), heap %5 (%6)")
                                     .arg(soak.pointerEvents)
                                     .arg(soak.entries)
                                     .arg(kib(now.resident), growth(now.resident - start.resident),
                                             kib(now.heap), growth(now.heap - start.heap));
    }
    const Memory end = memoryNow();
    QVERIFY(disagreement(form, std::nullopt).isEmpty());

    const QString figures = QStringLiteral("%1 events; resident %2 -> %3 (%4), heap %5 -> %6 (%7)")
                                    .arg(soak.events)
                                    .arg(kib(start.resident), kib(end.resident),
                                            growth(end.resident - start.resident), kib(start.heap),
                                            kib(end.heap), growth(end.heap - start.heap));
    // Picks and drags may leave nothing behind; entries may leave their undo history, which a
    // line edit keeps for as long as it lives. Measured on Qt 6.4, an edit that replaces the whole
    // text, the most an entry here makes, takes 84 bytes of it: 20-byte records, one for each
    // character removed or inserted and one between edits, in a vector that grows by doubling.
    constexpr qint64 UndoBytesPerEntry = 84;
    const qint64 allowance = Allowance + qint64(soak.entries) * UndoBytesPerEntry;
    QVERIFY2(end.resident - start.resident <= allowance, qPrintable(figures));
    QVERIFY2(end.heap - start.heap <= allowance, qPrintable(figures));
    qInfo().noquote() << QStringLiteral("soak: ") + figures;
}

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
