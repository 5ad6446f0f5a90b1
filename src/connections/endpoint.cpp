// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "endpoint.h"

#include "pendingoutput.h"

namespace kamiro {

// Keeps an endpoint with queued output listed once in a PendingOutput and removes it on
// destruction, so no entry outlives its endpoint.
Endpoint::~Endpoint() {
    if (listed_) {
        pending_->remove(*this);
    }
}

// pending must outlive any endpoint still listed in it, as the destructor calls it.
void Endpoint::listQueuedOutputIn(PendingOutput& pending) {
    pending_ = &pending;
}

void Endpoint::outputQueued() {
    if (pending_ != nullptr && !listed_) {
        listed_ = true;
        pending_->add(*this);
    }
}

}  // namespace kamiro
