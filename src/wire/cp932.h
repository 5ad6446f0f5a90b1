// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace kamiro {

// Code page 932 (Microsoft's Shift_JIS table), used by every text that leaves the program.
class Cp932 {
  public:
    // A character without a CP932 form becomes "?".
    static QByteArray encode(QStringView text);
    // A byte sequence that is not valid CP932 becomes U+FFFD.
    static QString decode(QByteArrayView bytes);
    // Drops U+0000 to U+001F and U+007F, which the wire cannot carry.
    static QString withoutControls(QStringView text);
};

}  // namespace kamiro
