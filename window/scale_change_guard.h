// SPDX-License-Identifier: MIT
// Keeps a fixed-size top-level window whole and sharp when the scale under it changes.
// Workarounds for Qt versions, as measured:
// - Wayland, Qt 6.4 (Debian 12, Ubuntu 24.04; up to 6.7, where it acts only if needed): the window
//   takes its buffer scale only when it is shown or enters another output, so when the scale of
//   the output it is on changes (display settings, or a compositor that sends only the new scale)
//   it goes on drawing at the old one and the compositor enlarges or shrinks the picture: the
//   strip and the text blurred, presses landing beside the column drawn. The guard gives the
//   window a new surface, which takes the output's scale. Qt 6.8 and 6.11 need none.
// - X11 with screens of different scales, Qt 6.4, 6.8 and 6.11: moving to the other screen, the
//   window keeps its size in device pixels, so at the larger scale only part of the layout shows
//   and at the smaller the layout fills part of the window. The guard applies the fixed size again.
// On Wayland it acts only while the window's scale differs from its output's, on X11 it only sets
// again the size the window is to have.
#pragma once

#include <QObject>

class QScreen;
class QWidget;
class QWindow;

namespace window {

class ScaleChangeGuard final : public QObject
{
public:
    // Guards a top-level widget with a fixed size.
    static void install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScaleChangeGuard(QWidget *window);
    void watch(QWindow *handle);
    void screenChanged(QScreen *screen);
    void watchScreen(QScreen *screen);
    // On Wayland: the window draws at another scale than its output's, has not yet been renewed
    // for that scale, and no modal box is open over it.
    bool stale() const;
    void checkScale();

    QWidget *m_window;
    QWindow *m_handle = nullptr;
    bool m_renewing = false;
    bool m_blocked = false;
    qreal m_renewedFor = 0;
};

} // namespace window
