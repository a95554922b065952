// SPDX-License-Identifier: MIT
// Spoken notices where the toolkit cannot announce (Qt before 6.8; built only there). Orca 43
// speaks a change away from the focus only when a notification shows: names, descriptions, values
// and texts of other objects it leaves unsaid, a label's name change it drops by its role. So a
// window holds a notice that is never drawn and takes no focus, and "shows" it with each text.
#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace window {

class Notice final : public QObject
{
    Q_OBJECT

public:
    // Has screen readers say the text, through the window's notice (made on first use).
    static void say(QWidget *window, const QString &text);
    // The window's accessible interface, with its notice, once it has one, as its last child.
    static QAccessibleInterface *windowInterface(QWidget *window);

    QWidget *owner() const { return m_window; }
    const QString &text() const { return m_text; }

private:
    explicit Notice(QWidget *window);

    QWidget *m_window;
    QString m_text;
};

} // namespace window
