// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostrole.h"

#include "avahipublisher.h"
#include "eventyield.h"
#include "tcpendpoint.h"
#include "tcplistener.h"

namespace kamiro {

// Joins the host's window to a session that gets the listener, endpoint and publisher makers.
// Endpoints are made through pending_, and the yield works on that same pending_, so both share
// one queue. The static functions supply the network versions of the three makers.
HostRole::HostRole(Dialogs& dialogs, const ListenerMaker& makeListener,
                   const EndpointMaker& makeEndpoint, const PublisherMaker& makePublisher)
    : window_(dialogs),
      session_(std::make_unique<HostSession>(window_, makeListener, pending_.listing(makeEndpoint),
                                             EventYield(pending_), &EventYield::later,
                                             MessageGate::Order::Turns, makePublisher)) {
    // Comes last because each side needs the other: the session's constructor already takes the
    // window.
    window_.attach(*session_);
}

HostRole::~HostRole() = default;

ListenerMaker HostRole::tcpListener() {
    return [](ListenerEvents& events) -> std::unique_ptr<Listener> {
        return std::make_unique<TcpListener>(events);
    };
}

EndpointMaker HostRole::tcpEndpoints() {
    return [](int index, EndpointEvents& events) -> std::unique_ptr<Endpoint> {
        // Participants use the same TcpEndpoint class; this last argument is what differs.
        return std::make_unique<TcpEndpoint>(index, events, hostKnowsCode);
    };
}

PublisherMaker HostRole::networkPublisher() {
    return [] { return std::unique_ptr<ServicePublisher>(std::make_unique<AvahiPublisher>()); };
}

}  // namespace kamiro
