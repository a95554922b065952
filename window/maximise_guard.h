// SPDX-License-Identifier: MIT
// Keeps a fixed-size top-level window alive and at its size when the platform maximises it anyway.
// Workaround for the toolkit's own title bar (Qt 6.4 and 6.8 seen): on Wayland compositors that
// leave the title bar to the client, it has a maximise button on every window; the compositor then
// demands the maximised size, and a window that keeps its fixed size instead is cut off with a
// protocol error. The guard lets the window take that size for the moment and asks straight away
// to be restored to its own.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;
class QWindow;

namespace window {

class MaximiseGuard final : public QObject
{
public:
    // Guards a top-level widget with a fixed size; does nothing off Wayland.
    static void install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MaximiseGuard(QWidget *window);
    void watch(QWindow *handle);
    void stateRequested(Qt::WindowState state);
    void stateReported(Qt::WindowStates states);

    QWidget *m_window;
    QWindow *m_handle = nullptr;
    // The fixed size's maximum while it is lifted for a maximise; invalid otherwise.
    QSize m_maximumSize;
    bool m_maximised = false;
};

} // namespace window
