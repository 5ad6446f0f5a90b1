// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "inputdialog.h"

class QLineEdit;

namespace kamiro {

// The connect dialog: handle name, the host's address and port. Its OK acts in two steps, from
// the mouse or Space: the press hands the three texts to the participant logic and the release
// of that press sends the join, unless the press showed a message; Enter and the accessibility
// press are both steps at once. The logic closes the dialog when it is done with it; Cancel and
// the close box discard it.
class ConnectDialog final : public InputDialog {
    Q_OBJECT

  public:
    // True when it showed a message box.
    using Press =
        std::function<bool(const QString& handle, const QString& address, const QString& portText)>;
    using Release = std::function<void(const QString& handle)>;

    ConnectDialog(Press press, Release release, QWidget* parent);

  private:
    void pressed();
    void released();

    Press press_;
    Release release_;
    bool pressShowedMessage_ = false;
    QLineEdit* handleBox_;
    QLineEdit* addressBox_;
    QLineEdit* portBox_;
};

}  // namespace kamiro
