// SPDX-License-Identifier: MIT
#include "entry.h"

#include "sunken_border.h"

#include <QInputMethodEvent>
#include <QPainter>
#include <QValidator>
#include <algorithm>

namespace window {

namespace {

constexpr int MaxCharacters = 3;

// Workaround for Qt's ibus input context (Qt 6.4): when the toolkit ends a composition itself
// (the focus moves, the window is left, a press on the strip), it commits the text and then resets
// the context; the ibus daemon, never told that this client commits (the context's
// ClientCommitPreedit property), commits the same text again on the reset, and that copy reaches
// whichever entry has the focus by then. The text of the composition that a commit just ended is
// held here until the next composition starts: the daemon's copy comes before any later key's.
QString endedComposition;

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
}

// Every change of an entry's text passes here, whatever made it: typing, a paste by key, menu or
// middle button, a drop, an input method's commit, undo and redo. Control characters and line
// separators go first (a cell copied from a spreadsheet ends in a line break), then the text is
// held to three characters as a length limit would hold it: what the change inserted is cut to
// fit, and a change that would insert nothing more, a fourth character typed, is refused.
class EntryText final : public QValidator
{
public:
    EntryText(const QString &text, QObject *parent) : QValidator(parent), m_accepted(text) { }

    State validate(QString &text, int &cursor) const override
    {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (isControl(text.at(i))) {
                text.remove(i, 1);
                if (cursor > i)
                    --cursor;
            }
        }
        if (text.size() > MaxCharacters) {
            // The change kept the start and the end of the text before it; between them lies
            // what it inserted.
            const qsizetype kept = std::min(text.size(), m_accepted.size());
            qsizetype start = 0;
            while (start < kept && text.at(start) == m_accepted.at(start))
                ++start;
            qsizetype end = 0;
            while (end < kept - start
                    && text.at(text.size() - 1 - end) == m_accepted.at(m_accepted.size() - 1 - end))
                ++end;
            const qsizetype room = std::max<qsizetype>(0, MaxCharacters - start - end);
            text = (text.left(start + room) + text.right(end)).left(MaxCharacters);
            cursor = static_cast<int>(std::min<qsizetype>(start + room, text.size()));
            if (text == m_accepted)
                return Invalid;
        }
        // The line edit can leave its cursor one past the end after redoing a paste.
        cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
        m_accepted = text;
        return Acceptable;
    }

private:
    // The text as last accepted: what a change started from.
    mutable QString m_accepted;
};

} // namespace

Entry::Entry(const QString &designText, QWidget *parent) : QLineEdit(designText, parent)
{
    // The style's own frame is replaced by the sunken border, drawn over the field's edge. The
    // text keeps clear of it at the sides; above and below it has the whole height, so that a
    // face with a tall line (Noto Sans CJK JP) still shows the underline of a composition.
    setFrame(false);
    setTextMargins(BorderWidth, 0, BorderWidth, 0);
    setValidator(new EntryText(designText, this));
}

void Entry::inputMethodEvent(QInputMethodEvent *event)
{
    const bool wasComposing = m_composing;
    m_composing = !event->preeditString().isEmpty();
    if (m_composing) {
        endedComposition.clear();
    } else if (!event->commitString().isEmpty()) {
        // The daemon's copy: the same text again, in an entry with no composition of its own.
        if (!wasComposing && event->commitString() == endedComposition
                && event->replacementLength() == 0) {
            endedComposition.clear();
            event->accept();
            return;
        }
        endedComposition = wasComposing ? event->commitString() : QString();
    }
    QLineEdit::inputMethodEvent(event);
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
