// SPDX-License-Identifier: MIT
#include "swatch.h"

#include "colour_value.h"
#include "form.h"
#include "mark_colour.h"
#include "sunken_border.h"

#include <QAccessible>
#include <QPainter>

namespace window {

Swatch::Swatch(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Screen readers know a swatch by a name that tells its colour and texts: every change of either
// is a change of name, which they follow.
void Swatch::nameChanged()
{
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Swatch::setColour(mixer::ColourValue colour)
{
    m_face.setColour(colour);
    update();
    nameChanged();
}

QColor Swatch::colour() const
{
    return m_face.hasColour() ? toQColor(m_face.colour()) : palette().color(QPalette::Button);
}

bool Swatch::drawText(int x, int y, const std::u16string &text)
{
    if (!m_face.drawText(x, y, text))
        return false;
    update();
    nameChanged();
    return true;
}

void Swatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawSunkenBorder(painter, rect(), palette());
    const QRect area = insideBorder(rect());
    const QColor background = colour();
    painter.fillRect(area, background);
    if (m_face.texts().empty())
        return;

    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(toQColor(form::markColour(
            toColourValue(palette().color(QPalette::ButtonText)), toColourValue(background))));
    for (const auto &drawn : m_face.texts()) {
        const QPointF topLeft = QPointF(area.topLeft())
                + QPointF(drawn.x, drawn.y) / static_cast<qreal>(form::TwipsPerPixel);
        // The text's top-left corner at the point; what runs past the area is cut by the clip.
        painter.drawText(QRectF(topLeft, QSizeF(area.size())),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                QString::fromStdU16String(drawn.text));
    }
}

} // namespace window
