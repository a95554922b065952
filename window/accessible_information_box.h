// SPDX-License-Identifier: MIT
// An information box that screen readers meet as a modal dialog. The toolkit describes every
// message box as an alert, which Orca reads out as a warning ("警告"); this kind of box is
// described by its own interface (accessibility.cpp) as a dialog in the modal state.
#pragma once

#include <QMessageBox>

namespace window {

class AccessibleInformationBox final : public QMessageBox
{
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;
};

} // namespace window
