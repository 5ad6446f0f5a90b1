// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractSocket>

#include "socketerror.h"

namespace kamiro {

// The failures of Qt's socket classes under the numbers and texts that the callers know them by,
// shared by the listener and the connection.
class SocketFailure {
  public:
    static SocketError of(QAbstractSocket::SocketError error, const QString& description);
    static SocketError invalidPort();
    static SocketError wrongState();
    static bool isPort(qint32 port) { return port > 0 && port <= 65535; }
};

}  // namespace kamiro
