// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakeendpoint.h"

#include "wiremessage.h"

namespace kamiro::test {

// Records what its owner asks of it. A preset connectResult or acceptResult is returned before any
// state changes; accept() sets connected, without which sendEncoded() refuses.
Endpoint::Result FakeEndpoint::setRemoteHost(const QString& host) {
    remoteHost = host;
    return std::nullopt;
}

Endpoint::Result FakeEndpoint::setRemotePort(qint32 port) {
    remotePort = port;
    return std::nullopt;
}

Endpoint::Result FakeEndpoint::connect() {
    if (connectResult) {
        return connectResult;
    }
    // Only the attempt is recorded: connected is untouched, so sends are still refused.
    connecting = true;
    return std::nullopt;
}

Endpoint::Result FakeEndpoint::accept(qintptr requestId) {
    if (acceptResult) {
        return acceptResult;
    }
    acceptedRequest = requestId;
    connected = true;
    return std::nullopt;
}

bool FakeEndpoint::sendEncoded(const QByteArray& message) {
    // Runs before the check, so the hook can still decide this send by changing connected or
    // refuseSends.
    if (onSend) {
        onSend(message);
    }
    if (!connected || refuseSends) {
        return false;
    }
    sent += message;
    messages.append(message);
    outputQueued();
    return true;
}

void FakeEndpoint::writeQueued() {
    ++writes;
    // Copies all that was sent so far, not just the newest part.
    written = sent;
}

void FakeEndpoint::close() {
    if (onClose) {
        onClose();
    }
    ++closeCount;
    connecting = connected = false;
}

}  // namespace kamiro::test
