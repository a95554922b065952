// SPDX-License-Identifier: MIT
// What screen readers learn beyond the toolkit's defaults: the swatches and the picks in words,
// and spoken notices of changes that happen away from the focus.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

class QWidget;

namespace window {

class Swatch;

// Makes the toolkit describe the swatches, and (where notices need it) plain windows, with this
// module's interfaces. Process-wide and idempotent; must run before the first of those widgets is
// described, which Form1 does before it names its controls.
void installAccessibleInterfaces();

// Has screen readers say a text without moving the focus. `about` is the control the text is
// about. Nothing happens while no assistive technology listens.
void announce(QWidget *about, const QString &text);
// Has screen readers say a text just drawn on a swatch, after the swatch's name: a sighted user
// sees it appear wherever the focus is.
void announceDrawnText(Swatch *swatch, const QString &text);

// The blend's levels as they are said: "赤 12、緑 34、青 56".
QString levelsInWords(const QColor &colour);
// A pick as it is said: the blend's levels and the shares of the two ends in percent,
// "赤 1、緑 1、青 1、2色の比率 99.5 対 0.5".
QString pickInWords(const QColor &blend, float shareOfEnd0, float shareOfEnd1);

// Has screen readers say the picks made on a strip, each once it is shown whole. Orca 48 and
// later drop an announcement that reaches them within a tenth of a second of the program's one
// before, so in a drag every pick after the first would go unsaid, the one where the pointer
// comes to rest included. Picks are said at most once in MinimumGap: at once when the last was
// said longer ago, else the newest when the time is up.
class PickAnnouncer
{
public:
    static constexpr int MinimumGap = 200; // ms

    explicit PickAnnouncer(QWidget *strip);
    void say(const QColor &blend, float shareOfEnd0, float shareOfEnd1);

private:
    void sayPending();

    QWidget *m_strip;
    QString m_pending;
    QTimer m_timer;
    QElapsedTimer m_lastSaid;
};

} // namespace window
