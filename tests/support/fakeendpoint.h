// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <map>

#include "endpoint.h"

namespace kamiro::test {

// A scripted endpoint: records every byte sent and each output write, and answers calls as the test
// set up. The test raises events by calling the owner's EndpointEvents directly.
class FakeEndpoint final : public Endpoint {
  public:
    explicit FakeEndpoint(int index) : index_(index) {}

    QString localIP() const override { return QStringLiteral("192.0.2.7"); }
    Result setRemoteHost(const QString& host) override;
    Result setRemotePort(qint32 port) override;
    Result connect() override;
    Result accept(qintptr requestId) override;
    bool sendEncoded(const QByteArray& message) override;
    void writeQueued() override;
    void holdInput(bool held) override { inputHeld = held; }
    void close() override;

    int index() const { return index_; }

    // Set up by the test.
    Result connectResult;
    Result acceptResult;
    bool refuseSends = false;  // sends fail although connected
    // Runs at every send, before it is taken or refused.
    std::function<void(const QByteArray& message)> onSend;
    // Runs at every close, before the endpoint closes.
    std::function<void()> onClose;

    // Read back by the test.
    QByteArray sent;             // every byte, as it would go on the wire
    QList<QByteArray> messages;  // the same, one entry per send
    QByteArray written;          // what had been sent when the output was last written
    int writes = 0;              // writeQueued calls
    bool connecting = false;
    bool connected = false;
    int closeCount = 0;
    bool inputHeld = false;
    qint32 remotePort = 0;
    QString remoteHost;
    qintptr acceptedRequest = -1;

  private:
    int index_;
};

}  // namespace kamiro::test
