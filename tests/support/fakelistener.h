// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "listener.h"

namespace kamiro::test {

// A scripted listener: it answers listen() as the test has set it up and records what it was
// asked. Requests are raised by the test calling the owner's ListenerEvents directly.
class FakeListener final : public Listener {
  public:
    QString localIP() const override { return QStringLiteral("192.0.2.7"); }
    QStringList listenedAddresses() const override;
    Result setLocalPort(qint32 port) override;
    Result listen() override;
    void close() override;

    // What the test sets up.
    Result listenResult;
    // What listenedAddresses gives while listening.
    QStringList addresses{QStringLiteral("192.0.2.7"), QStringLiteral("127.0.0.1")};

    // What the test reads back.
    bool listening = false;
    int closeCount = 0;
    qint32 localPort = 0;
};

}  // namespace kamiro::test
