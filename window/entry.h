// SPDX-License-Identifier: MIT
// A component entry: a single-line text field of at most three characters in a sunken border.
#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace window {

class Entry final : public QLineEdit
{
    Q_OBJECT

public:
    explicit Entry(const QString &designText, QWidget *parent);

    // The text with its line breaks and other control characters taken out: what an entry holds
    // of a pasted, dropped or committed text.
    static QString withoutControls(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Where the clipboard's text holds control characters, pastes it cleaned, before the
    // three-character limit cuts it, and returns true; otherwise leaves the paste to the toolkit.
    bool pasteClean(QClipboard::Mode mode);
    // Starts the undo history again from the text as it stands.
    void restartUndoHistory();

    int m_editsSinceHistoryStart = 0;
    // An input method's composition is shown in the entry.
    bool m_composing = false;
};

} // namespace window
