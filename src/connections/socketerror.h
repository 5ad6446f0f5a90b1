// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// A failure of the socket layer, by number, with Qt's description when Qt reported it.
struct SocketError {
    // The numbers callers tell apart.
    static constexpr int kTypeMismatch = 13;   // a port text that is no number
    static constexpr int kOverflow = 6;        // a number outside 32 bits
    static constexpr int kInvalidValue = 380;  // a value the endpoint refuses
    static constexpr int kWrongState = 10022;  // not possible in the socket's state
    static constexpr int kAddressInUse = 10048;

    int number = 0;
    QString description;
};

}  // namespace kamiro
