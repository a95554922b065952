// SPDX-License-Identifier: MIT
// The information box the version box is shown in: a message and an OK button, met by screen
// readers as a modal dialog, and kept whole and alive under the toolkit's own title bar.
#pragma once

#include <QMessageBox>

namespace window {

class InformationBox final : public QMessageBox
{
    Q_OBJECT

public:
    // The message is plain text; a line break in it is one on screen.
    InformationBox(const QString &title, const QString &message, QWidget *parent);
};

} // namespace window
