// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include "messagecode.h"

namespace kamiro::test {

// A participant as bare bytes on a Qt socket to 127.0.0.1, for loopback tests of the host: it
// sends messages or raw bytes and records what came. It lives on the test's event loop, which
// must run for what it receives to come in.
class EventLoopPeer {
  public:
    // Connects and waits (bounded) until connected.
    bool connectTo(quint16 port);
    void send(MessageCode code, const QString& text = QString());
    // Writes the bytes as they stand.
    void sendBytes(const QByteArray& bytes);
    void close() { socket.disconnectFromHost(); }

    // Everything received so far; the event loop must run for it to grow.
    QByteArray received() { return buffer_ += socket.readAll(); }
    bool hasReceived(MessageCode code, const QString& text = QString());
    // Waits (bounded) until as many bytes as these have come; true when they are these bytes,
    // which are then taken off the front of what was received.
    bool waitFor(const QByteArray& bytes);
    bool disconnected() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;

  private:
    QByteArray buffer_;
};

}  // namespace kamiro::test
