// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "asciistream.h"

namespace kamiro::test {

namespace {

// Splits a growing buffer into messages. next() reads the code at at_, walks over printable bytes
// if a text follows, and moves at_ on only when the message is known whole, so a call that gives
// nothing can be repeated once add() has brought more.
bool printable(char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

std::optional<WireMessage> AsciiStream::next(qsizetype chatTextBytes, bool ended) {
    if (bytes_.size() - at_ < 2) {
        return std::nullopt;
    }
    const MessageCode code = *begun();
    qsizetype end = at_ + 2;
    if (carriesText(code)) {
        while (end < bytes_.size() && printable(bytes_[end])) {
            ++end;
        }
        const qsizetype length = end - at_ - 2;
        const bool whole = end < bytes_.size() || ended ||
                           (code == MSG_CHAT && chatTextBytes >= 0 && length == chatTextBytes);
        if (!whole) {
            return std::nullopt;
        }
    }
    WireMessage message{code, bytes_.mid(at_ + 2, end - at_ - 2)};
    at_ = end;
    // Taken bytes pile up to 64 KiB before they are dropped, so the rest is not moved for every
    // message.
    if (at_ > 64 * 1024) {
        bytes_.remove(0, at_);
        at_ = 0;
    }
    return message;
}

std::optional<MessageCode> AsciiStream::begun() const {
    if (bytes_.size() - at_ < 2) {
        return std::nullopt;
    }
    // Where char is signed, a low byte such as E8 would otherwise sign-extend over the high byte;
    // E8 03 must give 1000.
    return MessageCode(quint8(bytes_[at_]) | quint8(bytes_[at_ + 1]) << 8);
}

}  // namespace kamiro::test
