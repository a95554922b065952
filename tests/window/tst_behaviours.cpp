// SPDX-License-Identifier: MIT
// The table of behaviours (tests/behaviours.tsv) against the window: each row's acts on a window
// just opened, and what the user then sees, read from what was painted and from what the window
// tells screen readers. The page runs the same table in three browsers (tests/web).
#include "colour_value.h"
#include "form1.h"
#include "mark_colour.h"
#include "strip.h"
#include "swatch.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using window::Form1;

namespace {

struct Row
{
    QString name;
    QList<QStringList> steps;
};

QString unescaped(QString text)
{
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
            .replace(QStringLiteral("\\r"), QStringLiteral("\r"))
            .replace(QStringLiteral("@VERSION@"), QStringLiteral(TESSALU_VERSION));
}

QList<Row> table()
{
    QFile file(QStringLiteral(TESSALU_BEHAVIOURS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", TESSALU_BEHAVIOURS);
    QList<Row> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        for (QString &field : fields)
            field = unescaped(field);
        if (fields.front() == u"row")
            rows.append({ fields.value(1), {} });
        else if (!rows.isEmpty())
            rows.back().steps.append(fields);
    }
    return rows;
}

// What the screen readers were told since the row began: announcements (Qt 6.8 and later) and
// the notices shown with a text (before).
QStringList said;

void recordAnnouncement(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        said.append(static_cast<QAccessibleAnnouncementEvent *>(event)->message());
#else
    if (event->type() == QAccessible::ObjectShow && event->object()
            && !event->object()->isWidgetType())
        if (QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(event->object()))
            said.append(notice->text(QAccessible::Name));
#endif
}

// qt6ct's "darker" scheme, in its order of the roles.
QPalette darkPalette()
{
    const char *const colours[] = { "#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e",
        "#4a4947", "#ffffff", "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a",
        "#f9f9f9", "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff" };
    const QPalette::ColorRole roles[] = { QPalette::WindowText, QPalette::Button, QPalette::Light,
        QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::Text, QPalette::BrightText,
        QPalette::ButtonText, QPalette::Base, QPalette::Window, QPalette::Shadow,
        QPalette::Highlight, QPalette::HighlightedText, QPalette::Link, QPalette::LinkVisited,
        QPalette::AlternateBase, QPalette::NoRole, QPalette::ToolTipBase, QPalette::ToolTipText };
    QPalette palette;
    for (std::size_t i = 0; i < std::size(roles); ++i)
        palette.setColor(roles[i], QColor(QLatin1String(colours[i])));
    return palette;
}

double luminance(QRgb colour)
{
    return form::luminance(window::toColourValue(QColor(colour)));
}

double contrast(QRgb a, QRgb b)
{
    return form::contrast(window::toColourValue(QColor(a)), window::toColourValue(QColor(b)));
}

QString rgbText(QRgb colour)
{
    return QStringLiteral("%1 %2 %3").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

// Runs a row's steps on a window, each from the event loop, so that a step after one that opens
// the modal version box runs while the box is open. What the user sees is looked for until it
// shows, for up to five seconds (a box takes the focus when the display says so); the first
// failure ends the row.
class Run
{
public:
    Run(Form1 &form, const QList<QStringList> &steps) : m_form(form), m_steps(steps) { }

    QString failure;
    bool done = false;

    void next()
    {
        if (m_next == m_steps.size() || !failure.isEmpty()) {
            if (auto *box = QApplication::activeModalWidget())
                static_cast<QDialog *>(box)->reject();
            done = true;
            return;
        }
        const QStringList step = m_steps.at(m_next);
        if (!m_looking.isValid() && qEnvironmentVariableIsSet("TESSALU_BEHAVIOUR_TRACE"))
            qDebug() << step << QApplication::activeModalWidget() << QApplication::focusWidget();
        if (step.front() == u"see") {
            const QString problem = perform(step);
            if (!problem.isEmpty() && (!m_looking.isValid() || m_looking.elapsed() < 5000)) {
                if (!m_looking.isValid())
                    m_looking.start();
                QTimer::singleShot(20, [this] {
                    next();
                });
                return;
            }
            if (!problem.isEmpty())
                failure = step.join(QLatin1Char(' ')) + QStringLiteral(": ") + problem;
            m_looking.invalidate();
            ++m_next;
            QTimer::singleShot(0, [this] {
                next();
            });
            return;
        }
        // An act that opens the box returns when the box is closed: the next step runs before.
        ++m_next;
        QTimer::singleShot(0, [this] {
            next();
        });
        const QString problem = perform(step);
        if (!problem.isEmpty())
            failure = step.join(QLatin1Char(' ')) + QStringLiteral(": ") + problem;
    }

private:
    QWidget *control(const QString &name) const
    {
        if (name == u"OK") {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box ? box->button(QMessageBox::Ok) : nullptr;
        }
        return m_form.findChild<QWidget *>(name);
    }

    // The control keys go to: the focused one of the active window, else the one the open box
    // or the window gives the focus to when it is active again. (The test's display has no window
    // manager, which would make a box, or the window after it, active.)
    QWidget *focused() const
    {
        if (QWidget *widget = QApplication::focusWidget())
            return widget;
        QWidget *top = QApplication::activeModalWidget();
        if (!top)
            top = &m_form;
        return top->focusWidget() ? top->focusWidget() : top;
    }

    // What the window shows, as painted into its backing store.
    QImage shown() const
    {
        QCoreApplication::processEvents();
        QPaintDevice *device = m_form.backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            return {};
        return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
    }

    QRgb pixel(QPoint inWindow) const
    {
        const QImage image = shown();
        const qreal scale = image.devicePixelRatio();
        return image.pixel(QPoint(qFloor(inWindow.x() * scale), qFloor(inWindow.y() * scale)));
    }

    QString perform(const QStringList &step)
    {
        const QString act = step.value(0);
        const QString what = step.value(1);
        if (act == u"select") {
            auto *entry = static_cast<QLineEdit *>(control(what));
            entry->setFocus(Qt::TabFocusReason);
            entry->selectAll();
            return entry->hasFocus() ? QString() : QStringLiteral("it took no focus");
        }
        if (act == u"type") {
            for (const QChar character : what) {
                if (character.unicode() < 0x80) {
                    QTest::keyClicks(focused(), QString(character));
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(QString(character));
                    QApplication::sendEvent(focused(), &commit);
                }
            }
            return {};
        }
        if (act == u"key") {
            static const QHash<QString, Qt::Key> keys = { { QStringLiteral("Backspace"),
                                                                  Qt::Key_Backspace },
                { QStringLiteral("Enter"), Qt::Key_Return },
                { QStringLiteral("Escape"), Qt::Key_Escape },
                { QStringLiteral("Tab"), Qt::Key_Tab }, { QStringLiteral("Left"), Qt::Key_Left },
                { QStringLiteral("Right"), Qt::Key_Right }, { QStringLiteral("Up"), Qt::Key_Up },
                { QStringLiteral("Down"), Qt::Key_Down }, { QStringLiteral("Home"), Qt::Key_Home },
                { QStringLiteral("End"), Qt::Key_End },
                { QStringLiteral("PageUp"), Qt::Key_PageUp },
                { QStringLiteral("PageDown"), Qt::Key_PageDown } };
            if (!keys.contains(what))
                return QStringLiteral("no such key");
            QTest::keyClick(focused(), keys.value(what));
            return {};
        }
        if (act == u"paste") {
            QGuiApplication::clipboard()->setText(what);
            QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
            return {};
        }
        if (act == u"press" || act == u"click") {
            const QPoint at = act == u"press"
                    ? m_form.Picture2->mapTo(&m_form, QPoint(what.toInt() + 2, 14 + 2))
                    : control(what)->geometry().center();
            QTest::mouseClick(m_form.windowHandle(), Qt::LeftButton, {}, at);
            return {};
        }
        if (act == u"scheme") {
            QApplication::setPalette(darkPalette());
            return {};
        }
        if (act == u"see")
            return see(what, step.mid(2));
        return QStringLiteral("no such act");
    }

    QString see(const QString &what, const QStringList &args)
    {
        const auto differs = [](const QString &seen, const QString &wanted) {
            return seen == wanted ? QString()
                                  : QStringLiteral("saw \"%1\", wanted \"%2\"").arg(seen, wanted);
        };
        if (what == u"focus") {
            QWidget *wanted = control(args.value(0));
            return focused() == wanted
                    ? QString()
                    : QStringLiteral("the focus is on %1").arg(focused()->objectName());
        }
        if (what == u"text") {
            QWidget *widget = control(args.value(0));
            if (auto *entry = qobject_cast<QLineEdit *>(widget))
                return differs(entry->text(), args.value(1));
            return differs(static_cast<QLabel *>(widget)->text(), args.value(1));
        }
        if (what == u"colour") {
            QWidget *swatch = control(args.value(0));
            const QPoint corner = swatch->geometry().bottomRight() - QPoint(2 + 3, 2 + 3);
            return differs(rgbText(pixel(corner)), args.value(1));
        }
        if (what == u"marks") {
            const auto *swatch = static_cast<window::Swatch *>(control(args.value(0)));
            return differs(QString::number(swatch->face().texts().size()), args.value(1));
        }
        if (what == u"name") {
            QAccessibleInterface *face =
                    QAccessible::queryAccessibleInterface(control(args.value(0)));
            return differs(face->text(QAccessible::Name), args.value(1));
        }
        if (what == u"value") {
            // What the accessibility bridge reads: the value interface and the value text.
            QAccessibleInterface *slider =
                    QAccessible::queryAccessibleInterface(control(args.value(0)));
            if (!slider || !slider->valueInterface())
                return QStringLiteral("it is no slider");
            return differs(slider->valueInterface()->currentValue().toString() + u'|'
                            + slider->text(QAccessible::Value),
                    args.value(1) + u'|' + args.value(2));
        }
        if (what == u"said") {
            // Announcements are paced at most 200 ms apart: one more would have come by now.
            if (!m_looking.isValid())
                QTest::qWait(300);
            return differs(QString::number(said.count(args.value(0))), args.value(1))
                    + (said.count(args.value(0))
                                    ? QString()
                                    : QStringLiteral(" (said: %1)").arg(said.join(u'|')));
        }
        if (what == u"box" || what == u"nobox") {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (what == u"nobox")
                return box ? QStringLiteral("a box is open") : QString();
            if (!box)
                return QStringLiteral("no box is open");
            return differs(box->windowTitle() + u'|' + box->text(), args.join(u'|'));
        }
        if (what == u"ring" || what == u"noring") {
            // The middle of each side, two pixels outside the control's box: the focus ring there
            // parts from the face (the window's empty lower left corner) by 3:1, or the face shows.
            const QRect box = control(args.value(0))->geometry();
            const QRgb face = pixel(QPoint(20, 225));
            const QRgb sides[] = { pixel(QPoint(box.left() - 2, box.center().y())),
                pixel(QPoint(box.right() + 2, box.center().y())),
                pixel(QPoint(box.center().x(), box.top() - 2)),
                pixel(QPoint(box.center().x(), box.bottom() + 2)) };
            double parts = 21;
            bool faceShows = true;
            for (const QRgb side : sides) {
                parts = std::min(parts, contrast(side, face));
                faceShows = faceShows && side == face;
            }
            if (what == u"noring")
                return faceShows ? QString() : QStringLiteral("a ring shows");
            return parts >= 3 ? QString()
                              : QStringLiteral("the ring parts from the face by %1:1").arg(parts);
        }
        if (what == u"dark") {
            const QRgb face = pixel(QPoint(20, 225));
            return luminance(face) < 0.2 ? QString()
                                         : QStringLiteral("the face is %1").arg(rgbText(face));
        }
        if (what == u"edge") {
            // The outermost pixels of the control against the face just outside it, at the middle
            // of each side: one side that parts by 1.5:1 is an edge the eye finds.
            const QRect box = control(args.value(0))->geometry();
            const QPoint sides[][2] = { { QPoint(box.left(), box.center().y()),
                                                QPoint(box.left() - 2, box.center().y()) },
                { QPoint(box.right(), box.center().y()),
                        QPoint(box.right() + 2, box.center().y()) },
                { QPoint(box.center().x(), box.top()), QPoint(box.center().x(), box.top() - 2) },
                { QPoint(box.center().x(), box.bottom()),
                        QPoint(box.center().x(), box.bottom() + 2) } };
            double best = 0;
            for (const auto &side : sides)
                best = std::max(best, contrast(pixel(side[0]), pixel(side[1])));
            return best >= 1.5 ? QString()
                               : QStringLiteral("its edge parts by %1:1 at best").arg(best);
        }
        return QStringLiteral("no such sight");
    }

    Form1 &m_form;
    QList<QStringList> m_steps;
    qsizetype m_next = 0;
    QElapsedTimer m_looking;
};

} // namespace

class TestBehaviours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordAnnouncement);
        QAccessible::setActive(true);
    }
    void behaviour_data()
    {
        QTest::addColumn<QList<QStringList>>("steps");
        for (const Row &row : table())
            QTest::newRow(qPrintable(row.name)) << row.steps;
    }
    void behaviour()
    {
        QFETCH(QList<QStringList>, steps);
        const QPalette palette = QApplication::palette();
        said.clear();
        {
            Form1 form;
            form.show();
            // No window manager gives it the focus on the test's display: it takes it itself.
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            Run run(form, steps);
            QTimer::singleShot(0, [&run] {
                run.next();
            });
            // A row stuck with the version box open ends here, not at the test's timeout.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            connect(&watchdog, &QTimer::timeout, [&run] {
                run.failure = QStringLiteral("the row did not end in 15 s");
                if (auto *box = QApplication::activeModalWidget())
                    static_cast<QDialog *>(box)->reject();
            });
            watchdog.start(15000);
            QTRY_VERIFY_WITH_TIMEOUT(run.done, 20000);
            QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        }
        QApplication::setPalette(palette);
    }
};

QTEST_MAIN(TestBehaviours)
#include "tst_behaviours.moc"
