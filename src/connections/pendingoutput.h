// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "endpoint.h"

namespace kamiro {

// The endpoints that have queued output since it was last written, each listed once, from its
// first message queued until it is written: the program's yield has them write it at every
// look, without asking every endpoint whether it holds any. What no look writes leaves at the
// event loop's next pass. The list outlives the endpoints listed in it.
class PendingOutput {
  public:
    // Wraps make: every endpoint it makes lists its queued output here.
    EndpointMaker listing(EndpointMaker make);

    // Has every endpoint listed write what it queued. One that queues more meanwhile is listed
    // again and written in the same call; the list is empty afterwards.
    void writeAll();

  private:
    friend class Endpoint;

    void add(Endpoint& endpoint);
    // An endpoint that goes takes itself off.
    void remove(Endpoint& endpoint);

    std::vector<Endpoint*> endpoints_;
};

}  // namespace kamiro
