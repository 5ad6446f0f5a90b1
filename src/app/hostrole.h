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

// The running host: window, host logic over its 50 endpoints (TCP unless a test gives others), its
// publisher, and the program's yield.
class HostRole final : public ChatRole {
  public:
    explicit HostRole(Dialogs& dialogs, const ListenerMaker& makeListener = tcpListener(),
                      const EndpointMaker& makeEndpoint = tcpEndpoints(),
                      const PublisherMaker& makePublisher = networkPublisher());
    ~HostRole() override;

    // The real TCP listener and endpoints.
    static ListenerMaker tcpListener();
    static EndpointMaker tcpEndpoints();
    // Announces the host through the system's responder.
    static PublisherMaker networkPublisher();

    HostWindow& window() override { return window_; }
    HostSession& session() { return *session_; }

  private:
    HostWindow window_;
    // Queued endpoint output, written when the yield looks.
    PendingOutput pending_;
    // Made after its window, destroyed before it: the endpoints may still report while they go.
    std::unique_ptr<HostSession> session_;
};

}  // namespace kamiro
