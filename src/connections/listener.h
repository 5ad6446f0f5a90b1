// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "socketerror.h"

namespace kamiro {

class ListenerEvents {
  public:
    virtual ~ListenerEvents() = default;
    // requestId goes to Endpoint::accept. Returns whether an endpoint took it; if not, it is closed
    // at once.
    virtual bool connectionRequest(qintptr requestId) = 0;
    // The listener stops.
    virtual void listenerError(const SocketError& error) = 0;
};

class Listener {
  public:
    using Result = std::optional<SocketError>;  // empty on success

    virtual ~Listener() = default;

    // The machine's own address, dotted.
    virtual QString localIP() const = 0;
    // Every address listened on, localIP's first; empty while not listening.
    virtual QStringList listenedAddresses() const = 0;
    virtual Result setLocalPort(qint32 port) = 0;
    virtual Result listen() = 0;
    // Harmless when not listening.
    virtual void close() = 0;
};

using ListenerMaker = std::function<std::unique_ptr<Listener>(ListenerEvents& events)>;

}  // namespace kamiro
