// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include "messagecode.h"

namespace kamiro::test {

// A participant as bare bytes on a Qt socket, for host loopback tests. Sends messages or raw bytes
// and records what came. Lives on the test's event loop, which must run for bytes to come in.
class EventLoopPeer {
  public:
    // Connects and waits (bounded) until connected.
    bool connectTo(quint16 port);
    void send(MessageCode code, const QString& text = QString());
    // Writes the bytes unframed.
    void sendBytes(const QByteArray& bytes);
    void close() { socket.disconnectFromHost(); }

    // Everything received so far; grows only while the loop runs.
    QByteArray received() { return buffer_ += socket.readAll(); }
    bool hasReceived(MessageCode code, const QString& text = QString());
    // Waits (bounded) for that many bytes; true when they match. Matching bytes are taken off the
    // front of what was received.
    bool waitFor(const QByteArray& bytes);
    bool disconnected() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;

  private:
    QByteArray buffer_;
};

}  // namespace kamiro::test
