// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractSocket>

#include "socketerror.h"

namespace kamiro {

// Qt's socket failures under the numbers callers know, for the listener and the connection.
class SocketFailure {
  public:
    static SocketError of(QAbstractSocket::SocketError error, const QString& description);
    static SocketError wrongState();
};

}  // namespace kamiro
