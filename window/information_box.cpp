// SPDX-License-Identifier: MIT
#include "information_box.h"

#include "maximise_guard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QGuiApplication>

namespace window {

namespace {

// A dialog in the modal state. The toolkit describes every message box as an alert, which Orca
// reads out as a warning ("警告"); this box warns of nothing. Our description, on every Qt.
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
    if (className == QLatin1String(InformationBox::staticMetaObject.className()))
        return new InformationBoxAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

InformationBox::InformationBox(const QString &title, const QString &message, QWidget *parent)
    : QMessageBox(QMessageBox::Information, title, message, QMessageBox::Ok, parent)
{
    // Installed with the first box, before it is shown and described.
    static const bool described = [] {
        QAccessible::installFactory(accessibleInterface);
        return true;
    }();
    Q_UNUSED(described);

    setTextFormat(Qt::PlainText);
    // Static text, as in the message boxes of other desktops, on every Qt. Selectable by the mouse
    // (the toolkit's default) the message takes clicks to focus, and a screen reader that reads a
    // dialog's unfocused labels (Orca 51) then skips it as a control of its own.
    setTextInteractionFlags(Qt::NoTextInteraction);

    // Only on Wayland does the toolkit draw the title bar itself (where the compositor leaves it
    // to the client, as weston does); elsewhere the window manager draws it.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // Workaround for the toolkit's own title bar (seen with Qt 6.4 under weston; no Qt since is
    // known to differ): a message box takes the width of its two short lines, and the title bar,
    // which centres the title and keeps it clear of its three buttons, then cuts it to "バージョン".
    // QMessageBox keeps room for the title only by a fixed margin, so a spacer across its layout
    // leaves room for the title and the buttons' 80 px on each side.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        constexpr int TitleBarExtras = 160;
        const int width = fontMetrics().horizontalAdvance(windowTitle()) + TitleBarExtras;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Workaround for the same title bar's maximise button (Qt 6.4 and 6.8; maximise_guard.h).
    MaximiseGuard::install(this);
}

} // namespace window
