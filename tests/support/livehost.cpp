// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "livehost.h"

#include <QCoreApplication>
#include <QTest>

#include "tcpendpoint.h"
#include "tcplistener.h"
#include "wiremessage.h"

namespace kamiro::test {

// Builds a host session on real TCP classes and joins raw peers to it. Host and peers share one
// thread, so whatever waits must keep the event loop running for the session to accept and read.
LiveHost::LiveHost()
    : session(
          view, [](ListenerEvents& events) { return std::make_unique<TcpListener>(events); },
          [](int index, EndpointEvents& events) {
              return std::make_unique<TcpEndpoint>(index, events, hostKnowsCode);
          },
          [] { QCoreApplication::processEvents(); }) {}

bool LiveHost::start(const QString& handle) {
    return session.startServer(handle, QString::number(port));
}

std::unique_ptr<EventLoopPeer> LiveHost::join(const QString& name) {
    // The count rises on connecting alone, before any name is sent, so a rise over this value
    // shows the host took the peer.
    const qint16 before = session.table().memberCount();
    auto peer = std::make_unique<EventLoopPeer>();
    if (!peer->connectTo(port) ||
        !QTest::qWaitFor([&] { return session.table().memberCount() > before; }, 5000)) {
        return nullptr;
    }
    peer->sendBytes(WireMessage::encode(MSG_JOIN, name));
    return peer;
}

}  // namespace kamiro::test
