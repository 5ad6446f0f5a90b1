// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include "inputdialog.h"

class QLineEdit;

namespace kamiro {

// The start-server dialog: handle and port. OK hands both to the host logic, closing once it
// listens; Cancel and the close box discard it.
class StartServerDialog final : public InputDialog {
    Q_OBJECT

  public:
    using Start = std::function<bool(const QString& handleText, const QString& portText)>;

    StartServerDialog(Start start, QWidget* parent);

  private:
    void okClicked();

    Start start_;
    QLineEdit* handleBox_;
    QLineEdit* portBox_;
};

}  // namespace kamiro
