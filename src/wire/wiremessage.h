// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include "messagecode.h"

namespace kamiro {

// Between the writer's handle and the typed text in a chat line.
inline const QString kChatSeparator = QStringLiteral(">>");

// One message as it crosses the wire: the code and the raw text bytes after it.
struct WireMessage {
    MessageCode code = 0;
    QByteArray text;

    // The code, low byte first, then the text in CP932 without control characters, so no text byte
    // can be taken for a code's high byte.
    static QByteArray encode(MessageCode code, QStringView text = {});
    // For a text already in wire form, such as one relayed unchanged.
    static QByteArray frame(MessageCode code, QByteArrayView text);

    friend bool operator==(const WireMessage&, const WireMessage&) = default;
};

}  // namespace kamiro
