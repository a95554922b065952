// SPDX-License-Identifier: MIT
#include "swatch.h"

#include "luminance.h"
#include "sunken_border.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

namespace window {

namespace {

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor markColour(const QColor &textColour, const QColor &background)
{
    constexpr double Legible = 4.5;
    if (contrast(textColour, background) >= Legible)
        return textColour;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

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

void Swatch::setColour(const QColor &colour)
{
    m_colour = colour;
    m_texts.clear();
    update();
    nameChanged();
}

QColor Swatch::colour() const
{
    return m_colour.value_or(palette().color(QPalette::Button));
}

void Swatch::drawText(const QPoint &twips, const QString &text)
{
    m_texts.append({ twips, text });
    update();
    nameChanged();
}

QStringList Swatch::texts() const
{
    QStringList texts;
    for (const Text &drawn : m_texts)
        texts.append(drawn.text);
    return texts;
}

void Swatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawSunkenBorder(painter, rect(), palette());
    const QRect area = insideBorder(rect());
    const QColor background = colour();
    painter.fillRect(area, background);
    if (m_texts.isEmpty())
        return;

    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(markColour(palette().color(QPalette::ButtonText), background));
    for (const auto &[twips, text] : m_texts) {
        const QPointF topLeft =
                QPointF(area.topLeft()) + QPointF(twips) / static_cast<qreal>(TwipsPerPixel);
        // The text's top-left corner at the point; what runs past the area is cut by the clip.
        painter.drawText(QRectF(topLeft, QSizeF(area.size())),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
}

} // namespace window
