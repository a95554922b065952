// SPDX-License-Identifier: MIT
// What screen readers learn beyond the toolkit's defaults: the swatches and the picks in words,
// and spoken notices of changes that happen away from the focus.
#pragma once

#include "announcement_pacer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <string>

namespace window {

// Makes the toolkit describe the swatches, and (where notices need it) plain windows, with this
// module's interfaces. Process-wide and idempotent; must run before the first of those widgets is
// described, which Form1 does before it names its controls.
void installAccessibleInterfaces();

// Has screen readers say a text without moving the focus. `about` is the control the text is
// about. Nothing happens while no assistive technology listens.
void announce(QWidget *about, const QString &text);
// Has screen readers say what the window announces (a pick, a text drawn on a swatch), paced so
// that none is dropped for coming too soon after the one before (form::AnnouncementPacer).
class Announcer
{
public:
    Announcer();
    // `about` is the control the text is about.
    void say(QWidget *about, const std::u16string &text);

private:
    void sayDue();

    form::AnnouncementPacer m_pacer;
    QPointer<QWidget> m_about;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace window
