// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <atomic>
#include <thread>

namespace kamiro::test {

// A peer that sends its bytes in one burst: on a thread of its own, a polling peer connects to
// 127.0.0.1:port, writes them as fast as the line takes them, then reads until the other side
// ends the connection. Since it does not share the test's event loop, a long write streams
// without pauses.
class BurstPeer {
  public:
    BurstPeer(quint16 port, QByteArray bytes);
    ~BurstPeer();

    // The other side has ended the connection.
    bool ended() const { return ended_; }

  private:
    void run(quint16 port);

    QByteArray bytes_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

}  // namespace kamiro::test
