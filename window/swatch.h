// SPDX-License-Identifier: MIT
// A colour swatch: a background colour in a sunken border, and the texts drawn on it since the
// colour was last set. Text positions are in twips, 15 to a pixel.
#pragma once

#include "swatch_face.h"

#include <QColor>
#include <QWidget>

namespace window {

class Swatch final : public QWidget
{
    Q_OBJECT

public:
    explicit Swatch(QWidget *parent);

    // Fills the swatch with a colour and removes every text drawn on it.
    void setColour(mixer::ColourValue colour);
    // Draws a text with its top-left corner at (x, y) twips. It stays, over repaints, until the
    // colour is next set. False where the same text is already drawn there: nothing changes.
    bool drawText(int x, int y, const std::u16string &text);
    // The colour shown: the one set last, else the button face.
    QColor colour() const;
    bool hasText() const { return !m_face.texts().empty(); }
    const form::SwatchFace &face() const { return m_face; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nameChanged();

    form::SwatchFace m_face;
};

} // namespace window
