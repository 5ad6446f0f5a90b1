// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <optional>

#include "wiremessage.h"

namespace kamiro::test {

// Cuts received bytes into messages, for printable-ASCII texts. Each code has a byte outside
// 0x20-0x7E, so a text ends there. Shares nothing with the program's framer, so no self-check.
class AsciiStream {
  public:
    void add(QByteArrayView bytes) { bytes_.append(bytes); }
    // The next whole message. A text is whole once a code follows; a chat text also at
    // chatTextBytes (all lines that long); any text once the stream has ended.
    std::optional<WireMessage> next(qsizetype chatTextBytes = -1, bool ended = false);

    // The code of a begun message not yet known whole.
    std::optional<MessageCode> begun() const;

  private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

}  // namespace kamiro::test
