// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "chatrole.h"
#include "endpoint.h"
#include "participantsession.h"
#include "participantwindow.h"
#include "pendingoutput.h"
#include "servicebrowser.h"

namespace kamiro {

class Dialogs;

// The running participant: window, logic over its endpoint (TCP unless a test gives another), and
// the program's yield. The connect dialog finds hosts with the browser given.
class ParticipantRole final : public ChatRole {
  public:
    explicit ParticipantRole(Dialogs& dialogs, const EndpointMaker& makeEndpoint = tcpEndpoint(),
                             const BrowserMaker& makeBrowser = networkBrowser());
    ~ParticipantRole() override;

    // The real TCP endpoint.
    static EndpointMaker tcpEndpoint();
    // Hosts found through the system's responder.
    static BrowserMaker networkBrowser();

    ParticipantWindow& window() override { return window_; }
    ParticipantSession& session() { return *session_; }

  private:
    ParticipantWindow window_;
    // Queued endpoint output, written when the yield looks.
    PendingOutput pending_;
    // Made after its window, destroyed before it: the endpoint may still report while it goes.
    std::unique_ptr<ParticipantSession> session_;
};

}  // namespace kamiro
