#pragma once

#include <QByteArray>
#include <QTcpSocket>

#include "messagecode.h"

namespace kamiro::test {

// A participant as bare bytes on a socket to 127.0.0.1, for loopback tests of the host.
class RawPeer {
  public:
    // Connects and waits (bounded) until connected.
    bool connectTo(quint16 port);
    void send(MessageCode code, const QString& text = QString());
    void close() { socket.disconnectFromHost(); }

    // Everything received so far; the event loop must run for it to grow.
    QByteArray received() { return buffer_ += socket.readAll(); }
    bool hasReceived(MessageCode code, const QString& text = QString());
    bool disconnected() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;

  private:
    QByteArray buffer_;
};

}  // namespace kamiro::test
