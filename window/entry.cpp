// SPDX-License-Identifier: MIT
#include "entry.h"

#include "sunken_border.h"

#include <QPainter>
#include <QValidator>
#include <algorithm>

namespace window {

namespace {

constexpr int MaxCharacters = 3;

// The line edit can leave its cursor one past the end after redoing a paste; the next character
// then lands beyond the end, padded with a space, and past the limit. A validator sees every
// change, redo included: it keeps the cursor inside the text and the text within the limit.
class LengthLimit final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &text, int &cursor) const override
    {
        if (text.size() > MaxCharacters)
            text.truncate(MaxCharacters);
        cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
        return Acceptable;
    }
};

} // namespace

Entry::Entry(const QString &designText, QWidget *parent) : QLineEdit(designText, parent)
{
    // The style's own frame is replaced by the sunken border, drawn over the field's edge.
    setFrame(false);
    setTextMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    setMaxLength(MaxCharacters);
    setValidator(new LengthLimit(this));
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
