// SPDX-License-Identifier: MIT
// A component entry: a single-line text field of at most three characters in a sunken border.
#pragma once

#include <QLineEdit>

namespace window {

class Entry final : public QLineEdit
{
    Q_OBJECT

public:
    explicit Entry(const QString &designText, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // An input method's composition is shown in the entry.
    bool m_composing = false;
};

} // namespace window
