// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tcplistener.h"

#include <unistd.h>

#include "localaddress.h"
#include "portnumber.h"
#include "socketfailure.h"

namespace kamiro {

// Listens for TCP connections on every IPv4 address and passes each on as a raw descriptor, making
// no socket itself. Setup failures come back as return values, while failures to accept arrive
// later through the events object, which must outlive the listener.
TcpListener::TcpListener(ListenerEvents& events) : events_(events) {
    QObject::connect(this, &QTcpServer::acceptError, this,
                     [this](QAbstractSocket::SocketError error) {
                         events_.listenerError(SocketFailure::of(error, errorString()));
                     });
}

QString TcpListener::localIP() const {
    return LocalAddress::shownOnMachine();
}

QStringList TcpListener::listenedAddresses() const {
    return isListening() ? LocalAddress::listenedOnMachine() : QStringList();
}

Listener::Result TcpListener::setLocalPort(qint32 port) {
    if (auto error = PortNumber::check(port)) {
        return error;
    }
    // Only stored: a change made while listening takes effect at the next listen().
    port_ = static_cast<quint16>(port);
    return std::nullopt;
}

Listener::Result TcpListener::listen() {
    if (isListening()) {
        return SocketFailure::wrongState();
    }
    if (!QTcpServer::listen(QHostAddress::AnyIPv4, port_)) {
        return SocketFailure::of(serverError(), errorString());
    }
    return std::nullopt;
}

void TcpListener::close() {
    QTcpServer::close();
}

void TcpListener::incomingConnection(qintptr descriptor) {
    // Overriding this keeps QTcpServer from wrapping the descriptor in a socket of its own, so on
    // refusal nobody else would close it.
    if (!events_.connectionRequest(descriptor)) {
        ::close(static_cast<int>(descriptor));  // refused: the peer sees its connection end
    }
}

}  // namespace kamiro
