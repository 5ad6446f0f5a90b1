// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-client/client.h>

#include <QObject>
#include <functional>

#include "avahiqtpoll.h"

namespace kamiro {

// A client of the system's responder on Qt's event loop. Where no responder runs it waits for
// one; where the bus itself failed, a new client is made at the event loop's next turn (never
// from inside the library's own call). Each change of state reaches the owner's function, also
// from inside the making of a client.
class AvahiConnection final : public QObject {
    Q_OBJECT

  public:
    using StateChanged = std::function<void(AvahiClientState state)>;

    explicit AvahiConnection(StateChanged changed);
    ~AvahiConnection() override;

    // Null where no client could be made: then the error is that of the last try.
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
