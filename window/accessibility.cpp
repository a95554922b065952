// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "accessible_information_box.h"
#include "form1.h"
#include "strip.h"
#include "swatch.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLabel>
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
        const auto *swatch = static_cast<const Swatch *>(widget());
        if (!swatch->hasColour())
            return QStringLiteral("なし");
        const QString levels = levelsInWords(swatch->colour());
        return swatch->hasText()
                ? swatch->texts().join(QStringLiteral("、")) + QStringLiteral("。") + levels
                : levels;
    }
};

// A dialog in the modal state, where the toolkit would describe a message box as an alert.
class InformationBoxAccessible final : public QAccessibleWidget
{
public:
    explicit InformationBoxAccessible(QWidget *box)
        : QAccessibleWidget(box, QAccessible::Dialog) { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal();
        return state;
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 the toolkit cannot announce. Orca 43 speaks a change away from the focus only
// when a notification shows: names, descriptions, values and texts of other objects it leaves
// unsaid, a label's name change it drops by its role. So the window holds a notice that is never
// drawn and takes no focus, and "shows" it with each text to be said.
const char NoticeName[] = "screenReaderNotice";

class Notice final : public QObject
{
public:
    explicit Notice(QWidget *window) : QObject(window) { setObjectName(QLatin1String(NoticeName)); }
    QString text;
};

Notice *noticeOf(const QWidget *window)
{
    return static_cast<Notice *>(
            window->findChild<QObject *>(QLatin1String(NoticeName), Qt::FindDirectChildrenOnly));
}

class NoticeAccessible final : public QAccessibleObject
{
public:
    explicit NoticeAccessible(Notice *notice) : QAccessibleObject(notice) { }

    QWidget *owner() const { return static_cast<QWidget *>(object()->parent()); }
    QWindow *window() const override { return owner()->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Notice *>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

// The window with its notice as its last child, so that the tree holds what the events name.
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
#endif

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    const auto is = [&className](const QMetaObject &type) {
        return className == QLatin1String(type.className());
    };
    if (is(Swatch::staticMetaObject))
        return new SwatchAccessible(static_cast<Swatch *>(object));
    if (is(AccessibleInformationBox::staticMetaObject))
        return new InformationBoxAccessible(static_cast<QWidget *>(object));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (is(Form1::staticMetaObject))
        return new WindowAccessible(static_cast<QWidget *>(object));
#endif
    return nullptr;
}

// "99.5", ".5" or " 100" as said: no blanks, and a leading zero before the point.
QString shareInWords(QString share)
{
    share = share.trimmed();
    return share.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + share : share;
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
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Polite: it claims no right to cut in. Orca 48 says each one over what it was saying and
    // drops one that comes within a tenth of a second of the last, so a drag is heard where it
    // pauses and never read out column by column behind the pointer.
    QAccessibleAnnouncementEvent event(about, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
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
#endif
}

QString levelsInWords(const QColor &colour)
{
    return QStringLiteral("赤 %1、緑 %2、青 %3")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
}

QString pickInWords(const QColor &blend, const QString &sharesCaption)
{
    const QStringList shares = sharesCaption.split(QChar(u'：'));
    QString words = levelsInWords(blend);
    if (shares.size() == 2)
        words += QStringLiteral("、2色の比率 %1 対 %2")
                         .arg(shareInWords(shares[0]), shareInWords(shares[1]));
    return words;
}

void announcePick(const Form1 &form)
{
    // Nothing is said while nothing listens; a drag would build the words on every move.
    if (!QAccessible::isActive())
        return;
    announce(form.Picture2, pickInWords(form.Picture1[2]->colour(), form.Label2[4]->text()));
}

} // namespace window
