// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "messagecode.h"
#include "socketerror.h"
#include "wiremessage.h"

namespace kamiro {

class EndpointEvents {
  public:
    virtual ~EndpointEvents() = default;
    virtual void connected(int index) = 0;
    // One whole message, its text as the bytes that came.
    virtual void messageArrived(int index, const WireMessage& message) = 0;
    // Closed or reset by the peer, or given up by the endpoint.
    virtual void peerClosed(int index) = 0;
    virtual void socketError(int index, const SocketError& error) = 0;
};

}  // namespace kamiro
