// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "avahiconnection.h"

namespace kamiro {

// Keeps an avahi client for its owner: connectClient makes it, clientChanged passes on each state,
// and after a failure renewLater replaces it from the event loop. changed_ is set before
// connectClient because the library can call back while the client is being made.
AvahiConnection::AvahiConnection(StateChanged changed) : changed_(std::move(changed)) {
    connectClient();
}

AvahiConnection::~AvahiConnection() {
    if (client_) {
        avahi_client_free(client_);
    }
}

bool AvahiConnection::running() const {
    return client_ && avahi_client_get_state(client_) == AVAHI_CLIENT_S_RUNNING;
}

void AvahiConnection::connectClient() {
    client_ = avahi_client_new(poll_.api(), AVAHI_CLIENT_NO_FAIL, &clientChanged, this, &error_);
}

void AvahiConnection::clientChanged(AvahiClient* client, AvahiClientState state, void* self) {
    auto* connection = static_cast<AvahiConnection*>(self);
    // Also called inside avahi_client_new, before it returns.
    connection->client_ = client;
    if (state == AVAHI_CLIENT_FAILURE) {
        // The error is stored before changed_ runs, so the owner can read it there.
        connection->error_ = avahi_client_errno(client);
        connection->renewLater();
    }
    connection->changed_(state);
}

void AvahiConnection::renewLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The state is checked again because an earlier queued call may already have replaced
            // the failed client.
            if (client_ && avahi_client_get_state(client_) == AVAHI_CLIENT_FAILURE) {
                avahi_client_free(client_);
                client_ = nullptr;
                connectClient();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace kamiro
