// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "socketerror.h"

namespace kamiro {

// Which ports a socket can use, how a typed port reads, which failures are told.
class PortNumber {
  public:
    static constexpr qint32 kLowest = 1;
    static constexpr qint32 kHighest = 65535;

    // kInvalidValue unless a socket can use the port.
    static std::optional<SocketError> check(qint32 port);

    // Signed decimal digits, blanks around allowed. No number: kTypeMismatch; past 32 bits:
    // kOverflow.
    static std::variant<qint32, SocketError> fromText(QStringView text);

    using SetPort = std::function<std::optional<SocketError>(qint32 port)>;

    // Reads the text, then hands the port to setPort; returns the first failure.
    static std::optional<SocketError> use(QStringView text, const SetPort& setPort);

    // The failures a start tells the user of; others pass silently.
    enum class Told { NotANumber, InUse };
    static std::optional<Told> told(const SocketError& error);
};

}  // namespace kamiro
