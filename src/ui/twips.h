#pragma once

#include <QRect>

namespace kamiro::twips {

// 15 twips are one logical pixel; Qt scales logical pixels to the screen.
constexpr int toPixels(int twips) {
    return (twips * 2 + 15) / 30;
}

// A rectangle given as left, top, width and height in twips. The edges are rounded, not the
// sizes, so regions that meet in twips meet in pixels too.
constexpr QRect rect(int left, int top, int width, int height) {
    const int x = toPixels(left);
    const int y = toPixels(top);
    return QRect(x, y, toPixels(left + width) - x, toPixels(top + height) - y);
}

}  // namespace kamiro::twips
