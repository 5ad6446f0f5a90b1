// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "chatrole.h"
#include "endpoint.h"
#include "hostsession.h"
#include "hostwindow.h"
#include "pendingoutput.h"
#include "servicepublisher.h"

namespace kamiro {

class Dialogs;

// The host as the program runs it: the host window, the host logic over its 50 endpoints
// (real TCP sockets unless a test gives others), the publisher that announces it, and the
// program's yield.
class HostRole final : public ChatRole {
  public:
    explicit HostRole(Dialogs& dialogs, const ListenerMaker& makeListener = tcpListener(),
                      const EndpointMaker& makeEndpoint = tcpEndpoints(),
                      const PublisherMaker& makePublisher = networkPublisher());
    ~HostRole() override;

    // The listener and the endpoints of the program: real TCP sockets.
    static ListenerMaker tcpListener();
    static EndpointMaker tcpEndpoints();
    // The program's announcement of the host on the network: through the system's responder.
    static PublisherMaker networkPublisher();

    HostWindow& window() override { return window_; }
    HostSession& session() { return *session_; }

  private:
    HostWindow window_;
    // The endpoints' queued output, which the program's yield has them write at its looks.
    PendingOutput pending_;
    // Made after the window it shows itself in, and destroyed before it: its endpoints may
    // still report while they go.
    std::unique_ptr<HostSession> session_;
};

}  // namespace kamiro
