// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kamiro::test {

// One end of a TCP connection to 127.0.0.1 that polls its own non-blocking POSIX socket, usable
// from any one thread: it never needs the test's event loop, so the host can run meanwhile or
// the peer can run on a thread of its own. Its reads are bounded, for peers that read slowly.
class PollingPeer {
  public:
    // Starts connecting without waiting. A receive buffer, when given, is set before connecting,
    // so that the window this end offers stays that small.
    explicit PollingPeer(quint16 port, int receiveBuffer = 0);
    ~PollingPeer();
    PollingPeer(const PollingPeer&) = delete;
    PollingPeer& operator=(const PollingPeer&) = delete;

    // Waits, at most timeoutMs, until connected.
    bool waitConnected(int timeoutMs = 10000);
    // Writes every byte, waiting (at most timeoutMs in all) for room; false when the
    // connection ended first or the time ran out.
    bool write(QByteArrayView bytes, int timeoutMs = 30000);
    // Takes what has arrived, at most atMost bytes, without waiting. False once the other side
    // has ended the connection, by its close or a reset; ended() then stays true.
    bool pump(qsizetype atMost = qsizetype(1) << 20);
    bool ended() const { return ended_; }
    QByteArray& received() { return received_; }

    // Ends the connection with a reset: no lingering, then close.
    void reset();
    void close();

    int descriptor() const { return fd_; }
    quint16 localPort() const;
    // The socket of this process at the other end of this connection (the host's accepted
    // socket when the host runs in the test), found among the process's descriptors; -1 when
    // there is none.
    int otherEndHere() const;

  private:
    int fd_ = -1;
    bool ended_ = false;
    QByteArray received_;
};

// The socket of this process at the other end of the TCP connection on fd, -1 when there is
// none.
int otherEndHere(int fd);

}  // namespace kamiro::test
