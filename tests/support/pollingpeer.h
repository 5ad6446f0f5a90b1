// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kamiro::test {

// One end of a TCP connection polling its own non-blocking socket from any one thread; needing no
// event loop, it lets the host run meanwhile. Reads are bounded, for slow readers.
class PollingPeer {
  public:
    // Starts connecting without waiting. The receive buffer is set before connecting, so the
    // offered window stays that small.
    explicit PollingPeer(quint16 port, int receiveBuffer = 0);
    ~PollingPeer();
    PollingPeer(const PollingPeer&) = delete;
    PollingPeer& operator=(const PollingPeer&) = delete;

    // Waits up to timeoutMs until connected.
    bool waitConnected(int timeoutMs = 10000);
    // Writes every byte, waiting up to timeoutMs in all for room; false if the connection ended or
    // time ran out.
    bool write(QByteArrayView bytes, int timeoutMs = 30000);
    // Takes up to atMost arrived bytes without waiting. False once the other side closed or reset;
    // ended() then stays true.
    bool pump(qsizetype atMost = qsizetype(1) << 20);
    bool ended() const { return ended_; }
    QByteArray& received() { return received_; }

    // Zero linger, then close.
    void reset();
    void close();

    int descriptor() const { return fd_; }
    quint16 localPort() const;
    // This process's socket at the other end (the host's accepted one when the host runs in the
    // test); -1 if none.
    int otherEndHere() const;

  private:
    int fd_ = -1;
    bool ended_ = false;
    QByteArray received_;
};

// This process's socket at the other end of fd's connection; -1 if none.
int otherEndHere(int fd);

}  // namespace kamiro::test
