// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "endpointevents.h"
#include "messagecode.h"
#include "socketerror.h"
#include "wiremessage.h"

namespace kamiro {

class PendingOutput;

// An event-driven TCP endpoint that connects out or carries one accepted connection. Each message
// comes as one messageArrived.
class Endpoint {
  public:
    using Result = std::optional<SocketError>;  // empty on success

    virtual ~Endpoint();

    // The machine's own address as dotted text.
    virtual QString localIP() const = 0;

    virtual Result setRemoteHost(const QString& host) = 0;
    virtual Result setRemotePort(qint32 port) = 0;
    // Returns at once; connected() or socketError() follows.
    virtual Result connect() = 0;

    // Takes a listener's connectionRequest.
    virtual Result accept(qintptr requestId) = 0;

    // Queues one message in wire form (WireMessage::encode or frame); false when not connected.
    virtual bool sendEncoded(const QByteArray& message) = 0;
    bool send(MessageCode code, const QString& text = QString()) {
        return sendEncoded(WireMessage::encode(code, text));
    }

    // Hands the queue to the kernel now; otherwise it leaves at the loop's next pass, in one write
    // however many messages were queued.
    virtual void writeQueued() = 0;
    // Lists itself in pending at its first message queued since the last write, so a writer asks
    // only endpoints holding output.
    void listQueuedOutputIn(PendingOutput& pending);

    // While held, nothing more is read: the bytes wait in the kernel and TCP slows the peer.
    // Messages already read still come; a new connection starts unheld.
    virtual void holdInput(bool held) = 0;

    // Harmless on a closed endpoint.
    virtual void close() = 0;

  protected:
    // Implementations call this on every message queued.
    void outputQueued();

  private:
    friend class PendingOutput;

    PendingOutput* pending_ = nullptr;
    bool listed_ = false;  // in pending_, waiting for its writeAll
};

using EndpointMaker = std::function<std::unique_ptr<Endpoint>(int index, EndpointEvents& events)>;

}  // namespace kamiro
