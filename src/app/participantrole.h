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

// A participant as the program runs it: the participant window, the participant logic over the
// endpoint that it is given (a real TCP socket unless a test gives another) and the program's
// yield. The window's connect dialog looks for hosts with the browser that it is given.
class ParticipantRole final : public ChatRole {
  public:
    explicit ParticipantRole(Dialogs& dialogs, const EndpointMaker& makeEndpoint = tcpEndpoint(),
                             const BrowserMaker& makeBrowser = networkBrowser());
    ~ParticipantRole() override;

    // The endpoint of the program: a real TCP socket.
    static EndpointMaker tcpEndpoint();
    // The browser of the program: the hosts the system's responder finds on the network.
    static BrowserMaker networkBrowser();

    ParticipantWindow& window() override { return window_; }
    ParticipantSession& session() { return *session_; }

  private:
    ParticipantWindow window_;
    // The endpoint's queued output, which the program's yield has it write at its looks.
    PendingOutput pending_;
    // Made after the window it shows itself in, and destroyed before it: its endpoint may still
    // report while it goes.
    std::unique_ptr<ParticipantSession> session_;
};

}  // namespace kamiro
