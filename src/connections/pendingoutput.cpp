// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pendingoutput.h"

#include <algorithm>
#include <utility>

namespace kamiro {

EndpointMaker PendingOutput::listing(EndpointMaker make) {
    return [this, make = std::move(make)](int index, EndpointEvents& events) {
        std::unique_ptr<Endpoint> endpoint = make(index, events);
        endpoint->listQueuedOutputIn(*this);
        return endpoint;
    };
}

// By index, not iterator: a write's handlers may queue more (the list grows) or yield (a nested
// call writes the rest and empties it).
void PendingOutput::writeAll() {
    for (size_t i = 0; i < endpoints_.size(); ++i) {
        if (Endpoint* endpoint = std::exchange(endpoints_[i], nullptr)) {
            endpoint->listed_ = false;
            endpoint->writeQueued();
        }
    }
    endpoints_.clear();
}

void PendingOutput::add(Endpoint& endpoint) {
    endpoints_.push_back(&endpoint);
}

void PendingOutput::remove(Endpoint& endpoint) {
    std::replace(endpoints_.begin(), endpoints_.end(), &endpoint, static_cast<Endpoint*>(nullptr));
}

}  // namespace kamiro
