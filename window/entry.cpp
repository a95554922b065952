// SPDX-License-Identifier: MIT
#include "entry.h"

#include "sunken_border.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QValidator>
#include <algorithm>

namespace window {

namespace {

constexpr int MaxCharacters = 3;
// The toolkit keeps every edit for undo as long as the entry lives, some 60 bytes an entry and
// without end; past this many edits the history starts again.
constexpr int UndoEdits = 20;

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

// The line edit can leave its cursor one past the end after redoing a paste; the next character
// then lands beyond the end, padded with a space, and past the limit. A validator sees every
// change, redo included: it keeps the cursor inside the text and the text within the limit.
class LengthLimit final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &text, int &cursor) const override
    {
        // No path may leave a control character in the entry; the entry points below clean what
        // they insert first, so this only catches what they do not know of.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (isControl(text.at(i))) {
                text.remove(i, 1);
                if (cursor > i)
                    --cursor;
            }
        }
        if (text.size() > MaxCharacters)
            text.truncate(MaxCharacters);
        cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
        return Acceptable;
    }
};

} // namespace

Entry::Entry(const QString &designText, QWidget *parent) : QLineEdit(designText, parent)
{
    // The style's own frame is replaced by the sunken border, drawn over the field's edge. The
    // text keeps clear of it at the sides; above and below it has the whole height, so that a
    // face with a tall line (Noto Sans CJK JP) still shows the underline of a composition.
    setFrame(false);
    setTextMargins(BorderWidth, 0, BorderWidth, 0);
    setMaxLength(MaxCharacters);
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Not from inside the edit, which the toolkit is still finishing.
        if (++m_editsSinceHistoryStart == UndoEdits)
            QMetaObject::invokeMethod(this, &Entry::restartUndoHistory, Qt::QueuedConnection);
    });
}

void Entry::restartUndoHistory()
{
    m_editsSinceHistoryStart = 0;
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    // The same text again: no change, so no entry; only the history goes.
    setText(text());
    if (start >= 0)
        setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
    else
        setCursorPosition(cursor);
}

QString Entry::withoutControls(const QString &text)
{
    QString clean = text;
    clean.removeIf(isControl);
    return clean;
}

bool Entry::pasteClean(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QString clean = withoutControls(text);
    if (clean.size() == text.size())
        return false; // the toolkit's own paste, with its own undo step
    if (!isReadOnly()) {
        // The selection's paste (the middle button) deselects first, as the toolkit's does.
        if (mode == QClipboard::Selection)
            deselect();
        insert(clean);
    }
    return true;
}

void Entry::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste && pasteClean(QClipboard::Clipboard)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Entry::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the system has one (X11).
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
            && !isReadOnly() && pasteClean(QClipboard::Selection)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void Entry::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste is known by its text, which the toolkit makes with this same translation.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(pasteText)) {
            action->setObjectName(QStringLiteral("edit-paste"));
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] {
                if (!pasteClean(QClipboard::Clipboard))
                    paste();
            });
        }
    }
    menu->popup(event->globalPos());
}

void Entry::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData clean;
    clean.setText(withoutControls(event->mimeData()->text()));
    QDropEvent cleaned(event->position(), event->possibleActions(), &clean, event->buttons(),
            event->modifiers(), event->type());
    cleaned.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cleaned);
    event->setDropAction(cleaned.dropAction());
    event->setAccepted(cleaned.isAccepted());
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
    const QString commit = withoutControls(event->commitString());
    if (commit.size() == event->commitString().size()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cleaned(event->preeditString(), event->attributes());
    cleaned.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cleaned);
    event->setAccepted(cleaned.isAccepted());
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
