// SPDX-License-Identifier: MIT
#include "scale_change_guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace window {

void ScaleChangeGuard::install(QWidget *window)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From Qt 6.8 on the window takes its Wayland output's new scale by itself (measured with
    // Qt 6.8 and 6.11 under sway).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
#endif
    auto *guard = new ScaleChangeGuard(window);
    window->installEventFilter(guard);
    if (window->windowHandle())
        guard->watch(window->windowHandle());
}

ScaleChangeGuard::ScaleChangeGuard(QWidget *window) : QObject(window), m_window(window) { }

void ScaleChangeGuard::watch(QWindow *handle)
{
    if (m_handle == handle)
        return;
    m_handle = handle;
    handle->installEventFilter(this);
    connect(handle, &QWindow::screenChanged, this, &ScaleChangeGuard::screenChanged);
    watchScreen(handle->screen());
}

void ScaleChangeGuard::screenChanged(QScreen *screen)
{
    // Emitted on X11 before the toolkit takes the window's old size in device pixels as its new
    // size in logical ones: the fixed size, set again now, goes out in the new screen's pixels.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_handle->resize(m_window->minimumSize());
    else
        watchScreen(screen);
}

void ScaleChangeGuard::watchScreen(QScreen *screen)
{
    // A new scale changes an output's logical size with some compositors (sway, KWin); with
    // others the size stays and only the window is configured and exposed again (mutter).
    if (screen && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        connect(screen, &QScreen::geometryChanged, this, &ScaleChangeGuard::checkScale,
                Qt::UniqueConnection);
}

bool ScaleChangeGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle())
        watch(m_window->windowHandle());
    else if (watched == m_handle && event->type() == QEvent::Expose)
        checkScale();
    else if (watched == m_handle && event->type() == QEvent::WindowBlocked)
        m_blocked = true;
    else if (watched == m_handle && event->type() == QEvent::WindowUnblocked) {
        m_blocked = false;
        checkScale();
    }
    return false;
}

bool ScaleChangeGuard::stale() const
{
    // Not while a modal box (the version box) is open over the window: the box would go with the
    // old surface. It waits until the box is closed.
    return m_handle && !m_blocked && m_handle->isVisible() && m_handle->screen()
            && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            && m_handle->devicePixelRatio() != m_handle->screen()->devicePixelRatio()
            && m_handle->screen()->devicePixelRatio() != m_renewedFor;
}

void ScaleChangeGuard::checkScale()
{
    if (m_renewing || !stale())
        return;
    // Once the event at hand has been handled, not inside the window's own. The widget keeps its
    // focus child and every control its state; the window is shown again at once, which the user
    // sees as a flicker, and the compositor places it anew. Once for each new scale, whatever
    // comes of it.
    m_renewing = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_renewing = false;
                if (!stale())
                    return;
                m_renewedFor = m_handle->screen()->devicePixelRatio();
                m_window->hide();
                m_handle->destroy();
                m_window->show();
            },
            Qt::QueuedConnection);
}

} // namespace window
