// SPDX-License-Identifier: MIT
#include "notice.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

namespace window {

namespace {

// An accessible object with no children and an empty state, whose name is the notice's current
// text and whose role is a notification; its window and parent are its owner's, so it hangs under
// the owner window's interface.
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
        return t == QAccessible::Name ? m_notice->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    Notice *m_notice;
};

// Only a direct child counts, which is where say() makes the notice, so a window gets at most one
// from say().
Notice *noticeOf(QWidget *window)
{
    return window->findChild<Notice *>(QString(), Qt::FindDirectChildrenOnly);
}

// The window with its notice as its last child, so that the tree holds what the events name.
class WindowAccessible final : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window) { }

    int childCount() const override { return QAccessibleWidget::childCount() + (notice() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        // The notice is appended after the widget's own children: with 19 controls the count is 20
        // and index 19 is the notice.
        if (index == QAccessibleWidget::childCount() && notice())
            return QAccessible::queryAccessibleInterface(notice());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The reverse of child(), so index and child agree in both directions.
        if (child && child->object() && child->object() == notice())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    Notice *notice() const { return noticeOf(widget()); }
};

} // namespace

Notice::Notice(QWidget *window) : QObject(window), m_window(window) { }

// The first call makes the notice, registers its interface and announces it as created. Each call
// sets the text before raising the name change and the show, so both events carry the new text.
void Notice::say(QWidget *window, const QString &text)
{
    Notice *notice = noticeOf(window);
    if (!notice) {
        notice = new Notice(window);
        QAccessible::registerAccessibleInterface(new NoticeAccessible(notice));
        QAccessibleEvent created(notice, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
    notice->m_text = text;
    QAccessibleEvent named(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// The notice is looked up on each query, so one made after this interface exists still appears as
// its last child.
QAccessibleInterface *Notice::windowInterface(QWidget *window)
{
    return new WindowAccessible(window);
}

} // namespace window
