// SPDX-License-Identifier: MIT
#include "strip.h"

#include "colour.h"
#include "strip_grid.h"
#include "sunken_border.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace window {

namespace {

std::optional<form::StripKey> stripKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return form::StripKey::Left;
    case Qt::Key_Right:
        return form::StripKey::Right;
    case Qt::Key_Down:
        return form::StripKey::Down;
    case Qt::Key_Up:
        return form::StripKey::Up;
    case Qt::Key_Home:
        return form::StripKey::Home;
    case Qt::Key_End:
        return form::StripKey::End;
    case Qt::Key_PageDown:
        return form::StripKey::PageDown;
    case Qt::Key_PageUp:
        return form::StripKey::PageUp;
    default:
        return std::nullopt;
    }
}

} // namespace

std::int16_t buttonSet(Qt::MouseButtons buttons)
{
    std::int16_t set = 0;
    if (buttons & Qt::LeftButton)
        set |= 1;
    if (buttons & Qt::RightButton)
        set |= 2;
    if (buttons & Qt::MiddleButton)
        set |= 4;
    if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        set |= 8;
    return set;
}

std::int16_t shiftSet(Qt::KeyboardModifiers modifiers)
{
    std::int16_t set = 0;
    if (modifiers & Qt::ShiftModifier)
        set |= 1;
    if (modifiers & Qt::ControlModifier)
        set |= 2;
    if (modifiers & Qt::AltModifier)
        set |= 4;
    return set;
}

Strip::Strip(QWidget *parent)
    : QWidget(parent),
      // The image is the picture's own words, seen as the toolkit's pixels (0xAARRGGBB).
      m_image(reinterpret_cast<uchar *>(m_picture.units()), mixer::StripColumns, mixer::StripRows,
              mixer::StripColumns * static_cast<int>(sizeof(QRgb)), QImage::Format_RGB32)
{
    m_picture.fill(palette().color(QPalette::Button).rgb());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    // The keyboard's way in; a press leaves the focus where it was, in the entry being typed in.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
}

void Strip::drawLine(int x, int y1, int y2, QRgb colour)
{
    if (!m_picture.drawLine(x, y1, y2, colour | 0xFF000000u))
        return;
    m_deviceImageStale = true;
    update(QRect(BorderWidth, BorderWidth, m_image.width(), m_image.height()));
}

QRect Strip::deviceArea(qreal scale) const
{
    const QPointF from = drawingAreaInWindow();
    const auto at = [scale](qreal logical) {
        return form::deviceEdge(logical, scale);
    };
    return QRect(QPoint(at(from.x()), at(from.y())),
            QPoint(at(from.x() + m_image.width()) - 1, at(from.y() + m_image.height()) - 1));
}

QPointF Strip::drawingAreaInWindow() const
{
    return mapTo(window(), QPointF(BorderWidth, BorderWidth));
}

const QImage &Strip::deviceImage(qreal scale)
{
    const QSize size = deviceArea(scale).size();
    if (!m_deviceImageStale && m_deviceImage.size() == size && m_picture.deviceScale() == scale)
        return m_deviceImage;

    if (m_deviceImage.size() != size)
        m_deviceImage = QImage(size, QImage::Format_RGB32);
    m_picture.setDevice(size.width(), size.height(), scale);
    m_picture.spread(reinterpret_cast<std::uint32_t *>(m_deviceImage.bits()),
            m_deviceImage.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)));
    m_deviceImageStale = false;
    return m_deviceImage;
}

void Strip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A redraw repaints only the drawing area; the border is left as it was painted.
    const QRect area(BorderWidth, BorderWidth, m_image.width(), m_image.height());
    if (!area.contains(event->rect()))
        drawSunkenBorder(painter, rect(), palette());
    const qreal scale = windowScale();
    if (scale == 1.0) {
        painter.drawImage(area.topLeft(), m_image);
        return;
    }
    // On a scaled screen the picture is drawn at device resolution from the pixel grid, so that
    // no column is smoothed into its neighbour and each is as wide as the pointer finds it. The
    // painter is set to device pixels, so the image is copied row by row rather than resampled.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(area.topLeft()));
    const QPoint onGrid(
            static_cast<int>(std::lround(corner.x())), static_cast<int>(std::lround(corner.y())));
    painter.setWorldTransform(toDevice.inverted());
    painter.drawImage(onGrid, deviceImage(scale));
}

qreal Strip::windowScale() const
{
    const QWindow *handle = window()->windowHandle();
    return handle ? handle->devicePixelRatio() : devicePixelRatioF();
}

QPoint Strip::pixelAt(const QPointF &inWindow) const
{
    // The device pixel under the pointer, then the unit drawn there.
    const qreal scale = windowScale();
    const QRect area = deviceArea(scale);
    const QPointF from = drawingAreaInWindow();
    return QPoint(form::unitOnLine(form::devicePixelAt(inWindow.x(), from.x(), scale), area.width(),
                          m_image.width(), scale),
            form::unitOnLine(form::devicePixelAt(inWindow.y(), from.y(), scale), area.height(),
                    m_image.height(), scale));
}

void Strip::mousePressEvent(QMouseEvent *event)
{
    // The strip takes no focus, so a press here does not end a composition in an entry as a click
    // on another control does; it ends it here, before the pick reads the entries.
    QGuiApplication::inputMethod()->commit();
    // Workaround for fcitx5's Qt input context (5.0): its commit does nothing, its reset commits.
    QGuiApplication::inputMethod()->reset();
    const QPoint pixel = pixelAt(event->scenePosition());
    if (!m_image.rect().contains(pixel))
        return;
    m_slider.asking(static_cast<float>(pixel.x()));
    emit mouseDown(buttonSet(event->button()), shiftSet(event->modifiers()),
            static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

void Strip::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = pixelAt(event->scenePosition());
    m_slider.asking(static_cast<float>(pixel.x()));
    emit mouseMove(buttonSet(event->buttons()), shiftSet(event->modifiers()),
            static_cast<float>(pixel.x()), static_cast<float>(pixel.y()));
}

void Strip::keyPressEvent(QKeyEvent *event)
{
    const auto key = stripKey(event->key());
    // With Ctrl, Alt or Meta held a key is a shortcut, not a move along the strip.
    if (!key || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    pickColumn(m_slider.columnAfter(*key), event->modifiers());
}

void Strip::pickColumn(int column, Qt::KeyboardModifiers modifiers)
{
    column = std::clamp(column, 0, mixer::LastColumn);
    m_slider.asking(static_cast<float>(column));
    emit mouseDown(buttonSet(Qt::LeftButton), shiftSet(modifiers), static_cast<float>(column),
            static_cast<float>(form::StripKeyRow));
}

void Strip::picked(const std::u16string &words)
{
    m_slider.picked(words);
    QAccessibleValueChangeEvent changed(this, m_slider.value());
    QAccessible::updateAccessibility(&changed);
}

// The focus ring is drawn by the window around the strip's frame (Form1::paintEvent), outside the
// widget: inside it every pixel is the border's or a column's.
void Strip::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    parentWidget()->update(focusRing());
}

void Strip::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    parentWidget()->update(focusRing());
}

QRect Strip::focusRing() const
{
    return geometry().adjusted(-FocusRingGap - FocusRingWidth, -FocusRingGap - FocusRingWidth,
            FocusRingGap + FocusRingWidth, FocusRingGap + FocusRingWidth);
}

} // namespace window
