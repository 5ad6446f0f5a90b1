// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "messagecode.h"
#include "socketerror.h"
#include "wiremessage.h"

namespace kamiro {

// What an endpoint reports to its owner, each event carrying the endpoint's index.
class EndpointEvents {
  public:
    virtual ~EndpointEvents() = default;
    // connect() has succeeded.
    virtual void connected(int index) = 0;
    // One whole message has arrived, its text as the bytes that came.
    virtual void messageArrived(int index, const WireMessage& message) = 0;
    // The peer closed the connection (also by a reset), or it was given up by the endpoint.
    virtual void peerClosed(int index) = 0;
    virtual void socketError(int index, const SocketError& error) = 0;
};

}  // namespace kamiro
