// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listener.h"

namespace kamiro::test {

// A scripted listener: answers listen() as set up, records requests. The test raises events by
// calling the owner's ListenerEvents.
class FakeListener final : public Listener {
  public:
    QString localIP() const override { return QStringLiteral("192.0.2.7"); }
    QStringList listenedAddresses() const override;
    Result setLocalPort(qint32 port) override;
    Result listen() override;
    void close() override;

    // Set up by the test.
    Result listenResult;
    // What listenedAddresses gives while listening.
    QStringList addresses{QStringLiteral("192.0.2.7"), QStringLiteral("127.0.0.1")};

    // Read back by the test.
    bool listening = false;
    int closeCount = 0;
    qint32 localPort = 0;
};

}  // namespace kamiro::test
