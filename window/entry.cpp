// SPDX-License-Identifier: MIT
#include "entry.h"

#include "sunken_border.h"

#include <QPainter>

namespace window {

Entry::Entry(const QString &designText, QWidget *parent)
    : QLineEdit(designText, parent)
{
    // The style's own frame is replaced by the sunken border, drawn over the field's edge.
    setFrame(false);
    setTextMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    setMaxLength(3);
}

void Entry::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    drawSunkenBorder(painter, rect(), palette());
}

} // namespace window
