// SPDX-License-Identifier: MIT
// What screen readers learn beyond the toolkit's defaults: the accessible interfaces of the
// window's own kinds of control, and spoken notices of changes that happen away from the focus.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace window {

// Makes the toolkit describe the swatches, the information box and (where notices need it) the
// window with this module's interfaces. Process-wide and idempotent; must run before the first
// of those widgets is described, which Form1 does before it names its controls.
void installAccessibleInterfaces();

// Has screen readers say a text without moving the focus. `about` is the control the text is
// about. Nothing happens while no assistive technology listens.
void announce(QWidget *about, const QString &text);

// The blend's levels as they are said: "赤 12、緑 34、青 56".
QString levelsInWords(const QColor &colour);
// A pick as it is said: the blend's levels and the shares of the two ends in percent,
// "赤 1、緑 1、青 1、2色の比率 99.5 対 0.5".
QString pickInWords(const QColor &blend, float shareOfEnd0, float shareOfEnd1);

// Has screen readers say a pick made on `strip`, once it is shown whole.
void announcePick(QWidget *strip, const QColor &blend, float shareOfEnd0, float shareOfEnd1);

} // namespace window
