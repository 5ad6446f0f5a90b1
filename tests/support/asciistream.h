// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <optional>

#include "wiremessage.h"

namespace kamiro::test {

// Cuts what a peer received into messages, for streams whose texts are printable ASCII: every
// code's low or high byte lies outside 0x20-0x7E, so a text ends at the first such byte. It
// shares nothing with the program's framer, so the tests do not check that framer with itself.
class AsciiStream {
  public:
    void add(QByteArrayView bytes) { bytes_.append(bytes); }
    // The next whole message. A text is whole once a code follows it; a chat text also once it
    // holds chatTextBytes bytes (for streams whose lines are all that long), and any text when
    // the stream has ended.
    std::optional<WireMessage> next(qsizetype chatTextBytes = -1, bool ended = false);

    // The code of a message that has begun but is not yet known to be whole.
    std::optional<MessageCode> begun() const;

  private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

}  // namespace kamiro::test
