// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the address the listener and endpoint take as this machine's, and what the listener
// listens on, from the real routes and interfaces,
// one "key=value" a line, for tests/tst_localaddress_namespaces.sh:
//   localaddressprobe PORT

#include <QCoreApplication>
#include <QTextStream>

#include "tcpendpoint.h"
#include "tcplistener.h"

using namespace kamiro;

namespace {

class NoEvents final : public ListenerEvents, public EndpointEvents {
  public:
    bool connectionRequest(qintptr) override { return false; }
    void listenerError(const SocketError&) override {}
    void connected(int) override {}
    void messageArrived(int, const WireMessage&) override {}
    void peerClosed(int) override {}
    void socketError(int, const SocketError&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    NoEvents events;
    TcpListener listener(events);
    TcpEndpoint endpoint(1, events, [](int) { return false; });
    out << "listening=" << listener.listenedAddresses().join(u',') << '\n';
    if (argc < 2 || listener.setLocalPort(QString::fromLatin1(argv[1]).toInt()) ||
        listener.listen()) {
        out << "error=cannot listen\n";
        return 1;
    }
    out << "shown=" << listener.localIP() << '\n';
    out << "endpoint=" << endpoint.localIP() << '\n';
    out << "listened=" << listener.listenedAddresses().join(u',') << '\n';
    return 0;
}
