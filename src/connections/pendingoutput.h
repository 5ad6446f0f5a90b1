// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "endpoint.h"

namespace kamiro {

// Endpoints with output queued since their last write, each once, so the yield writes them at every
// look without asking every endpoint. What no look writes leaves at the event loop's next pass.
// Outlives the endpoints listed in it.
class PendingOutput {
  public:
    // Wraps make: its endpoints list their output here.
    EndpointMaker listing(EndpointMaker make);

    // One that queues more meanwhile is written in the same call; the list ends empty.
    void writeAll();

  private:
    friend class Endpoint;

    void add(Endpoint& endpoint);
    // Called by an endpoint that goes.
    void remove(Endpoint& endpoint);

    std::vector<Endpoint*> endpoints_;
};

}  // namespace kamiro
