// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "strip.h"
#include "swatch.h"
#include "words.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

namespace window {

namespace {

// A swatch is a picture whose name says what it shows: "端 0 の色 赤 12、緑 34、青 56", with the
// texts drawn on it first ("端 0 の色 エラー。赤 0、緑 0、青 0"). Screen readers read names; the
// value text alone never crosses the AT-SPI bus.
class SwatchAccessible final : public QAccessibleWidget
{
public:
    explicit SwatchAccessible(Swatch *swatch) : QAccessibleWidget(swatch, QAccessible::Graphic) { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? shown() : name + QLatin1Char(' ') + shown();
    }

private:
    QString shown() const
    {
        return QString::fromStdU16String(
                form::swatchShown(static_cast<const Swatch *>(widget())->face()));
    }
};

// The strip is a slider whose value is the column of the last pick and whose value text is what
// that pick says. A value set by an assistive technology picks there, as the keys do.
class StripAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit StripAccessible(Strip *strip) : QAccessibleWidget(strip, QAccessible::Slider) { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::fromStdU16String(strip()->slider().valueText());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return strip()->slider().value(); }
    void setCurrentValue(const QVariant &value) override { strip()->pickColumn(value.toInt()); }
    QVariant maximumValue() const override { return mixer::LastColumn; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    Strip *strip() const { return static_cast<Strip *>(widget()); }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

// Workaround for Qt before 6.8, which cannot announce. Orca 43 speaks a change away from the focus
// only when a notification shows: names, descriptions, values and texts of other objects it
// leaves unsaid, a label's name change it drops by its role. So a window holds a notice that is
// never drawn and takes no focus, and "shows" it with each text.
class Notice final : public QObject
{
public:
    explicit Notice(QWidget *window) : QObject(window), m_window(window) { }

    QWidget *owner() const { return m_window; }
    QString text;

private:
    QWidget *m_window;
};

Notice *noticeOf(const QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *notice = dynamic_cast<Notice *>(child))
            return notice;
    return nullptr;
}

class NoticeAccessible final : public QAccessibleObject
{
public:
    explicit NoticeAccessible(Notice *notice) : QAccessibleObject(notice), m_notice(notice) { }

    QWindow *window() const override { return m_notice->owner()->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_notice->owner());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_notice->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    Notice *m_notice;
};

// The window with its notice, once it has one, as its last child, so that the tree holds what
// the events name.
class WindowAccessible final : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window) { }

    int childCount() const override { return QAccessibleWidget::childCount() + (notice() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        if (index == QAccessibleWidget::childCount() && notice())
            return QAccessible::queryAccessibleInterface(notice());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() && child->object() == notice())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    Notice *notice() const { return noticeOf(widget()); }
};

void say(QWidget *about, const QString &text)
{
    QWidget *window = about->window();
    Notice *notice = noticeOf(window);
    if (!notice) {
        notice = new Notice(window);
        QAccessible::registerAccessibleInterface(new NoticeAccessible(notice));
        QAccessibleEvent created(notice, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
    notice->text = text;
    QAccessibleEvent named(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface *windowInterface(QWidget *window)
{
    return new WindowAccessible(window);
}

#else

void say(QWidget *about, const QString &text)
{
    // Polite: it claims no right to cut in. Orca 48 says each one over what it was saying and
    // drops one that comes within a tenth of a second of the last, so a drag is heard where it
    // pauses and never read out column by column behind the pointer.
    QAccessibleAnnouncementEvent event(about, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
}

// A window holds no notice: the toolkit's own interface serves.
QAccessibleInterface *windowInterface(QWidget *)
{
    return nullptr;
}

#endif

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(Swatch::staticMetaObject.className()))
        return new SwatchAccessible(static_cast<Swatch *>(object));
    if (className == QLatin1String(Strip::staticMetaObject.className()))
        return new StripAccessible(static_cast<Strip *>(object));
    // A plain window, which the toolkit knows by no class of its own, Form1 among them.
    if (className == QLatin1String(QWidget::staticMetaObject.className())
            && static_cast<QWidget *>(object)->isWindow())
        return windowInterface(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void announce(QWidget *about, const QString &text)
{
    if (QAccessible::isActive())
        say(about, text);
}

Announcer::Announcer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        sayDue();
    });
    m_clock.start();
}

void Announcer::say(QWidget *about, const std::u16string &text)
{
    // Nothing is said while nothing listens; a drag would build the words on every move.
    if (!QAccessible::isActive())
        return;
    m_about = about;
    const auto wait = m_pacer.offer(text, static_cast<double>(m_clock.elapsed()));
    if (!wait)
        return;
    if (*wait == 0)
        sayDue();
    else
        m_timer.start(*wait);
}

void Announcer::sayDue()
{
    const QString text =
            QString::fromStdU16String(m_pacer.due(static_cast<double>(m_clock.elapsed())));
    if (m_about)
        announce(m_about, text);
}

} // namespace window
