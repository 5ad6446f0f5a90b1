// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace kamiro::test {

// A port for a test that hands the program a port as a person types it. Probing for a free port
// and letting it go races with the other tests of a parallel run, whose listeners and outgoing
// connections may take it in between. This port stays bound on every IPv4 address for the
// object's life, with address reuse but never listening: the system gives it to no other socket
// meanwhile, the program's listener (Qt's server reuses addresses) can still listen on it, and
// while nobody does, a connection to it is refused.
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
