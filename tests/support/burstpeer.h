// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <atomic>
#include <thread>

namespace kamiro::test {

// Sends its bytes in one burst from a thread of its own, then reads until the other side ends the
// connection. Off the test's event loop, so a long write streams without pauses.
class BurstPeer {
  public:
    BurstPeer(quint16 port, QByteArray bytes);
    ~BurstPeer();

    // The other side ended the connection.
    bool ended() const { return ended_; }

  private:
    void run(quint16 port);

    QByteArray bytes_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

}  // namespace kamiro::test
