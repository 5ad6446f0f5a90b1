// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-client/client.h>

#include <QObject>
#include <functional>

#include "avahiqtpoll.h"

namespace kamiro {

// A responder client on Qt's event loop, waiting for a missing responder; after a bus failure a new
// client is made at the loop's next turn, never inside the library's call. Every state change
// reaches the owner's function, even while a client is being made.
class AvahiConnection final : public QObject {
    Q_OBJECT

  public:
    using StateChanged = std::function<void(AvahiClientState state)>;

    explicit AvahiConnection(StateChanged changed);
    ~AvahiConnection() override;

    // Null if no client could be made; error() says why.
    AvahiClient* client() const { return client_; }
    int error() const { return error_; }
    bool running() const;

  private:
    static void clientChanged(AvahiClient* client, AvahiClientState state, void* self);
    void connectClient();
    void renewLater();

    StateChanged changed_;
    AvahiQtPoll poll_;
    AvahiClient* client_ = nullptr;
    int error_ = 0;
};

}  // namespace kamiro
