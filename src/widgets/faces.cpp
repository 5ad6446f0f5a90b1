// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "faces.h"

#include <QString>

namespace kamiro::faces {

// Builds fonts from a UTF-8 family name, a size in points and a weight; gothic() is face() with
// kGothic.
QFont face(const char* family, qreal points, bool bold) {
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont gothic(qreal points, bool bold) {
    return face(kGothic, points, bold);
}

}  // namespace kamiro::faces
