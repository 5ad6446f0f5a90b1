// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <functional>

namespace kamiro {

// The commands a test gives a program that it runs on one of its machines: a line each on the
// standard input, run on the event loop. When the input ends, "quit" is run, once.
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
