// SPDX-License-Identifier: MIT
// The gradient strip: a persistent 201 x 29 picture in a sunken border. Lines are drawn into the
// picture and the widget only shows it, so the strip keeps its picture over any repaint. Presses
// and moves are reported in the picture's pixels with the button and modifier sets of the mixer.
// For the keyboard it is a slider (form::StripSlider): a Tab stop whose arrow, Home, End and page
// keys are reported as presses of the left button on the column they pick.
#pragma once

#include "strip_picture.h"
#include "strip_slider.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

namespace window {

// Button set: 1 left, 2 right, 4 middle, 8 any other button.
std::int16_t buttonSet(Qt::MouseButtons buttons);
// Modifier set: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t shiftSet(Qt::KeyboardModifiers modifiers);

class Strip final : public QWidget
{
    Q_OBJECT

public:
    explicit Strip(QWidget *parent);

    // Draws a vertical line from (x, y1) to (x, y2) in the picture; parts outside it are dropped.
    void drawLine(int x, int y1, int y2, QRgb colour);
    const QImage &image() const { return m_image; }

    // The mixer picked at the column last reported, and said so in `words`: the slider's value
    // and value text follow, for screen readers.
    void picked(const std::u16string &words);
    const form::StripSlider &slider() const { return m_slider; }
    // Picks `column` (held to the strip) as a press of the left button there does.
    void pickColumn(int column, Qt::KeyboardModifiers modifiers = {});

    // The focus ring's box in the parent: FocusRingWidth pixels, FocusRingGap outside the frame,
    // in the gaps the layout leaves round the strip.
    static constexpr int FocusRingGap = 1;
    static constexpr int FocusRingWidth = 2;
    QRect focusRing() const;

signals:
    // A press of any button inside the picture.
    void mouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // Any move over the strip, and while a button pressed on it is held, anywhere.
    void mouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The picture pixel shown under the pointer, from its position in the window (the event's
    // scene position): Qt rounds the position it gives a child widget to whole logical pixels,
    // which on a scaled screen or on Wayland is not the pixel under the pointer. Negative or
    // beyond the picture outside it.
    QPoint pixelAt(const QPointF &inWindow) const;
    // The scale the window is drawn at and its pointer positions are divided by: the window's
    // own, exact. The widget's devicePixelRatioF() is the screen's, rounded to 1/65536: on Qt 6.4
    // under Wayland it follows an output's new scale while the window still draws at the old one,
    // and at a scale such as 1.2 it would land a press on a pixel's left edge in the pixel before.
    qreal windowScale() const;
    // The drawing area in device pixels of the window: on each axis from the rounded start to the
    // rounded end, the pixels a fill of the logical area covers on a scaled screen, so that the
    // picture drawn on them meets the border drawn round it with no pixel between and none shared.
    QRect deviceArea(qreal scale) const;
    // The drawing area's top-left corner in logical pixels of the window.
    QPointF drawingAreaInWindow() const;
    // The picture at the screen's scale, every unit a block of whole device pixels; an image of
    // device pixels, drawn with the painter set to them.
    const QImage &deviceImage(qreal scale);

    form::StripPicture m_picture;
    form::StripSlider m_slider;
    QImage m_image;
    QImage m_deviceImage;
    bool m_deviceImageStale = true;
};

} // namespace window
