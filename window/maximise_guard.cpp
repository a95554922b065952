// SPDX-License-Identifier: MIT
#include "maximise_guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace window {

void MaximiseGuard::install(QWidget *window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    auto *guard = new MaximiseGuard(window);
    window->installEventFilter(guard);
    if (window->windowHandle())
        guard->watch(window->windowHandle());
}

MaximiseGuard::MaximiseGuard(QWidget *window) : QObject(window), m_window(window) { }

void MaximiseGuard::watch(QWindow *handle)
{
    if (m_handle == handle)
        return;
    m_handle = handle;
    handle->installEventFilter(this);
    // Emitted as the request leaves, before the compositor can answer it.
    connect(handle, &QWindow::windowStateChanged, this, &MaximiseGuard::stateRequested);
}

bool MaximiseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle())
        watch(m_window->windowHandle());
    // Sent to the window only for a state the compositor has configured.
    else if (watched == m_handle && event->type() == QEvent::WindowStateChange)
        stateReported(m_handle->windowStates());
    return false;
}

void MaximiseGuard::stateRequested(Qt::WindowState state)
{
    if (state != Qt::WindowMaximized || m_maximumSize.isValid()
            || m_window->minimumSize() != m_window->maximumSize())
        return;
    // The compositor's answer will demand its own size, and the window must take it.
    m_maximumSize = m_window->maximumSize();
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void MaximiseGuard::stateReported(Qt::WindowStates states)
{
    if (!m_maximumSize.isValid())
        return;
    if (states & Qt::WindowMaximized) {
        // After the widget has taken the state in, so that it does not overwrite the request.
        m_maximised = true;
        // Only the state: showNormal() would also show the window again, and from Qt 6.8 on a
        // message box answers that by fixing its size before the compositor has restored it.
        QMetaObject::invokeMethod(
                m_window,
                [window = m_window] {
                    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
                },
                Qt::QueuedConnection);
    } else if (m_maximised) {
        // Restored and back at its own size: fixed again. A configure without the maximised
        // state before that may have been sent ahead of the request, so it does not count.
        m_maximised = false;
        m_window->setMaximumSize(m_maximumSize);
        m_maximumSize = QSize();
    }
}

} // namespace window
