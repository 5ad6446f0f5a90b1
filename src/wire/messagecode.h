// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace kamiro {

// Opens every message: signed 16 bits, little-endian.
using MessageCode = qint16;

inline constexpr MessageCode MSG_JOIN = 1000;
inline constexpr MessageCode MSG_HOST_NAME = 1500;
inline constexpr MessageCode MSG_CHAT = 2500;
inline constexpr MessageCode MSG_ALL_CLOSED = 3000;
// A leave notice's code is its slot number, 1 to 50.
inline constexpr MessageCode MSG_LEFT_FIRST = 1;
inline constexpr MessageCode MSG_LEFT_LAST = 50;

constexpr bool isLeftCode(int code) {
    return code >= MSG_LEFT_FIRST && code <= MSG_LEFT_LAST;
}

// Codes followed by a text; the others are two bytes alone.
constexpr bool carriesText(int code) {
    return code == MSG_JOIN || code == MSG_HOST_NAME || code == MSG_CHAT;
}

constexpr bool hostKnowsCode(int code) {
    return code == MSG_JOIN || code == MSG_CHAT;
}

constexpr bool participantKnowsCode(int code) {
    return isLeftCode(code) || code == MSG_JOIN || code == MSG_HOST_NAME || code == MSG_CHAT ||
           code == MSG_ALL_CLOSED;
}

}  // namespace kamiro
