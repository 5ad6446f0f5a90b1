// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// A socket layer failure: number and description.
struct SocketError {
    // The numbers that callers tell apart.
    static constexpr int kTypeMismatch = 13;   // a port text that is no number
    static constexpr int kOverflow = 6;        // a number outside 32 bits
    static constexpr int kInvalidValue = 380;  // a value the endpoint refuses
    static constexpr int kAddressInUse = 10048;

    int number = 0;
    QString description;
};

}  // namespace kamiro
