// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <map>

#include "endpoint.h"

namespace kamiro::test {

// A scripted endpoint: it records every byte sent through it, and when its output is written,
// and answers each call as the test has set it up. Events are raised by the test calling the
// owner's EndpointEvents directly.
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

    // What the test sets up.
    Result connectResult;
    Result acceptResult;
    bool refuseSends = false;  // sends fail although connected
    // Runs at every send, before the send is taken or refused.
    std::function<void(const QByteArray& message)> onSend;
    // Runs at every close, before the endpoint closes.
    std::function<void()> onClose;

    // What the test reads back.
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
