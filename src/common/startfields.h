// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

#include "socketerror.h"

namespace kamiro {

// The fields of both roles' start dialogs:
// which one is empty, and the words for a port that cannot be used.
class StartFields {
  public:
    // Asks for the first empty field, in dialog order; none when every field is filled in.
    static std::optional<QString> missing(const QString& handle, const QString& port);
    static std::optional<QString> missing(const QString& handle, const QString& address,
                                          const QString& port);

    // The message for a failure PortNumber::told tells; none for the others.
    static std::optional<QString> failure(const SocketError& error, const QString& portText);
};

}  // namespace kamiro
