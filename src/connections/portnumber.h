// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <variant>

#include "socketerror.h"

namespace kamiro {

// The port typed into a dialog, as a signed 32-bit number.
class PortNumber {
  public:
    // An optionally signed run of decimal digits with blanks around it converts; text that is
    // no number fails with kTypeMismatch, a number outside 32 bits with kOverflow.
    static std::variant<qint32, SocketError> fromText(QStringView text);
};

}  // namespace kamiro
