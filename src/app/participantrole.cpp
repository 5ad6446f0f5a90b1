// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "participantrole.h"

#include "avahibrowser.h"
#include "eventyield.h"
#include "tcpendpoint.h"

namespace kamiro {

// Joins the participant's window to its session, which is built on the window and attached to it
// afterwards. The endpoint maker and the yield share pending_, while the browser maker goes to the
// window, not the session.
ParticipantRole::ParticipantRole(Dialogs& dialogs, const EndpointMaker& makeEndpoint,
                                 const BrowserMaker& makeBrowser)
    : window_(dialogs, makeBrowser),
      session_(std::make_unique<ParticipantSession>(window_, pending_.listing(makeEndpoint),
                                                    EventYield(pending_))) {
    window_.attach(*session_);
}

ParticipantRole::~ParticipantRole() = default;

EndpointMaker ParticipantRole::tcpEndpoint() {
    return [](int index, EndpointEvents& events) -> std::unique_ptr<Endpoint> {
        // The index and events come from whoever calls the maker; only the last argument is fixed
        // here, to the participant's side.
        return std::make_unique<TcpEndpoint>(index, events, participantKnowsCode);
    };
}

BrowserMaker ParticipantRole::networkBrowser() {
    return [](BrowserEvents& events) {
        return std::unique_ptr<ServiceBrowser>(std::make_unique<AvahiBrowser>(events));
    };
}

}  // namespace kamiro
