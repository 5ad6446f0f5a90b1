// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakelistener.h"

namespace kamiro::test {

// Answers from preset values: listen() returns listenResult if one is set and otherwise turns
// listening on, which makes listenedAddresses() give the preset list until close().
Listener::Result FakeListener::setLocalPort(qint32 port) {
    localPort = port;
    return std::nullopt;
}

Listener::Result FakeListener::listen() {
    if (listenResult) {
        return listenResult;
    }
    listening = true;
    return std::nullopt;
}

QStringList FakeListener::listenedAddresses() const {
    return listening ? addresses : QStringList();
}

void FakeListener::close() {
    ++closeCount;
    listening = false;
}

}  // namespace kamiro::test
