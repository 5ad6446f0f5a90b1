// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <cmath>

namespace kamiro::twips {

// 15 twips are one logical pixel. Qt scales logical pixels to the screen.
constexpr int toPixels(int twips) {
    return (twips * 2 + 15) / 30;
}

// A coordinate moving in sub-pixel steps, in twips. Shown at the nearest logical pixel (halves
// round up, as for whole twips).
inline int toPixels(float twips) {
    return static_cast<int>(std::floor(twips / 15.0f + 0.5f));
}

// A measured size in logical pixels, given in twips.
constexpr int fromPixels(int pixels) {
    return pixels * 15;
}

// Left, top, width, height in twips. Edges are rounded, not sizes: regions that meet in twips meet
// in pixels too.
constexpr QRect rect(int left, int top, int width, int height) {
    const int x = toPixels(left);
    const int y = toPixels(top);
    return QRect(x, y, toPixels(left + width) - x, toPixels(top + height) - y);
}

}  // namespace kamiro::twips
