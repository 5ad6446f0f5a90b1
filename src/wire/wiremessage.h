// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include "messagecode.h"

namespace kamiro {

// A chat line is the writer's handle, this separator and the typed text.
inline const QString kChatSeparator = QStringLiteral(">>");

// One message as it crosses the wire: the code and the raw text bytes that followed it.
struct WireMessage {
    MessageCode code = 0;
    QByteArray text;

    // The bytes of one message: the code, low byte first, then the text in CP932 with its
    // control characters removed, so that no text byte can be mistaken for a code's high byte.
    static QByteArray encode(MessageCode code, QStringView text = {});
    // The bytes of one message whose text is already in its wire form, such as a text that
    // came in and goes out again unchanged.
    static QByteArray frame(MessageCode code, QByteArrayView text);

    friend bool operator==(const WireMessage&, const WireMessage&) = default;
};

}  // namespace kamiro
