// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <functional>

namespace kamiro {

// Commands for a program on a LAN test machine: one per stdin line, run on the event loop. At end
// of input "quit" runs, once.
class InputCommands {
  public:
    using Run = std::function<void(const QString& line)>;

    explicit InputCommands(Run run);

  private:
    void readable();

    Run run_;
    QSocketNotifier input_;
    QByteArray pending_;
};

}  // namespace kamiro
