// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "accessible_information_box.h"
#include "swatch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include "form1.h"
#include "notice.h"
#endif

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
        return Notice::windowInterface(static_cast<QWidget *>(object));
#endif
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
    Notice::say(about->window(), text);
#endif
}

QString levelsInWords(const QColor &colour)
{
    return QStringLiteral("赤 %1、緑 %2、青 %3")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
}

QString pickInWords(const QColor &blend, float shareOfEnd0, float shareOfEnd1)
{
    return levelsInWords(blend)
            + QStringLiteral("、2色の比率 %1 対 %2")
                      .arg(QString::number(shareOfEnd0), QString::number(shareOfEnd1));
}

PickAnnouncer::PickAnnouncer(QWidget *strip) : m_strip(strip)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        sayPending();
    });
}

void PickAnnouncer::say(const QColor &blend, float shareOfEnd0, float shareOfEnd1)
{
    // Nothing is said while nothing listens; a drag would build the words on every move.
    if (!QAccessible::isActive())
        return;
    m_pending = pickInWords(blend, shareOfEnd0, shareOfEnd1);
    if (m_timer.isActive())
        return;
    const qint64 since = m_lastSaid.isValid() ? m_lastSaid.elapsed() : MinimumGap;
    if (since >= MinimumGap)
        sayPending();
    else
        m_timer.start(static_cast<int>(MinimumGap - since));
}

void PickAnnouncer::sayPending()
{
    announce(m_strip, m_pending);
    m_lastSaid.start();
}

} // namespace window
