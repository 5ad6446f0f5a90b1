// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wiremessage.h"

#include "cp932.h"

namespace kamiro {

// Builds a message's wire bytes: encode() turns the text into CP932 without controls, and frame()
// puts the code in front.
QByteArray WireMessage::encode(MessageCode code, QStringView text) {
    return frame(code, Cp932::encode(Cp932::withoutControls(text)));
}

QByteArray WireMessage::frame(MessageCode code, QByteArrayView text) {
    // Unsigned, so the shift brings down plain bits: 1000 is 0x03E8 and goes out as E8 03.
    const auto value = static_cast<quint16>(code);
    QByteArray bytes;
    bytes.reserve(2 + text.size());
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(text);
    return bytes;
}

}  // namespace kamiro
