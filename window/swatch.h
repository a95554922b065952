// SPDX-License-Identifier: MIT
// A colour swatch: a background colour in a sunken border, and the texts drawn on it since the
// colour was last set. Text positions are in twips, 15 to a pixel.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace window {

constexpr int TwipsPerPixel = 15;

// The colour a text drawn on a swatch takes: the usual text colour where it is legible on the
// background (contrast of at least 4.5:1), otherwise whichever of black and white contrasts more.
QColor markColour(const QColor &textColour, const QColor &background);

class Swatch final : public QWidget
{
    Q_OBJECT

public:
    explicit Swatch(QWidget *parent);

    // Fills the swatch with a colour and removes every text drawn on it.
    void setColour(const QColor &colour);
    // The colour shown: the one set last, else the button face.
    QColor colour() const;
    // Draws a text with its top-left corner at a point given in twips. It stays, over repaints,
    // until the colour is next set.
    void drawText(const QPoint &twips, const QString &text);
    bool hasColour() const { return m_colour.has_value(); }
    bool hasText() const { return !m_texts.isEmpty(); }
    // The texts drawn since the colour was last set, in the order drawn.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nameChanged();

    struct Text
    {
        QPoint twips;
        QString text;
    };
    std::optional<QColor> m_colour;
    QList<Text> m_texts;
};

} // namespace window
