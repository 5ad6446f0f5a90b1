// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clientrole.h"

#include "avahibrowser.h"
#include "eventyield.h"
#include "tcpendpoint.h"

namespace kamiro {

// Joins a window to its session: the session is built on the window, with endpoints made through
// pending_ and a yield over that same pending_, and only then attached to the window. The static
// makers supply the real endpoint and browser.
ClientRole::ClientRole(Dialogs& dialogs, const EndpointMaker& makeEndpoint,
                       const BrowserMaker& makeBrowser)
    : window_(dialogs, makeBrowser),
      session_(std::make_unique<ClientSession>(window_, pending_.listing(makeEndpoint),
                                               EventYield(pending_))) {
    window_.attach(*session_);
}

ClientRole::~ClientRole() = default;

EndpointMaker ClientRole::tcpEndpoint() {
    return [](int index, EndpointEvents& events) -> std::unique_ptr<Endpoint> {
        return std::make_unique<TcpEndpoint>(index, events, participantHandles);
    };
}

BrowserMaker ClientRole::networkBrowser() {
    return [](BrowserEvents& events) {
        // Naming the base type here gives the lambda the return type that the endpoint maker
        // states after its arrow.
        return std::unique_ptr<ServiceBrowser>(std::make_unique<AvahiBrowser>(events));
    };
}

}  // namespace kamiro
