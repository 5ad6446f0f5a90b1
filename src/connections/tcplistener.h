// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTcpServer>

#include "listener.h"

namespace kamiro {

// The listener over Qt's TCP server, on every IPv4 address. Each descriptor goes to the owner, who
// picks the endpoint, before Qt wraps it.
class TcpListener final : public QTcpServer, public Listener {
    Q_OBJECT

  public:
    explicit TcpListener(ListenerEvents& events);

    QString localIP() const override;
    QStringList listenedAddresses() const override;
    Result setLocalPort(qint32 port) override;
    Result listen() override;
    void close() override;

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    ListenerEvents& events_;
    quint16 port_ = 0;
};

}  // namespace kamiro
