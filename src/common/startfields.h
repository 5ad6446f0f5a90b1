// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "socketerror.h"

namespace kamiro {

// What both roles do with the fields of the dialog that starts them (the start-server dialog's
// handle and port, the connect dialog's handle, address and port): the check that none is
// empty, the port typed handed on, and what the user is told when that port cannot be used.
class StartFields {
  public:
    using SetPort = std::function<std::optional<SocketError>(qint32 port)>;

    // The message that asks for the first empty field, in the order the dialog shows them; none
    // when every field is filled in.
    static std::optional<QString> missing(const QString& handle, const QString& port);
    static std::optional<QString> missing(const QString& handle, const QString& address,
                                          const QString& port);

    // Converts the port text (see PortNumber) and hands the port to setPort: the failure of
    // either, or none.
    static std::optional<SocketError> usePort(const QString& portText, const SetPort& setPort);

    // What the user is told when a start failed on its port: the text is no number, or the port
    // is in use. Other failures are told elsewhere, or not at all.
    static std::optional<QString> failure(const SocketError& error, const QString& portText);
};

}  // namespace kamiro
