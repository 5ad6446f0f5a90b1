// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace kamiro::test {

// A port for tests that type a port into the program. A probed free port races with parallel tests,
// which may take it in between. This one stays bound on all IPv4 addresses for the object's life,
// with address reuse, never listening: no other socket gets it, the program (Qt's server reuses
// addresses) can still listen on it, and until it does, connections to it are refused.
class ReservedPort {
  public:
    ReservedPort();  // a test without a port cannot go on: a failure here ends the run
    ~ReservedPort();
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    quint16 number() const { return number_; }
    QString text() const { return QString::number(number_); }

  private:
    int socket_ = -1;
    quint16 number_ = 0;
};

}  // namespace kamiro::test
