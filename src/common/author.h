// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// Who made the program and how to reach them, from build settings read here only; shown by the
// chooser's title picture, the contact ticker and the about box.
class Author {
  public:
    static QString name();
    static QString email();
    static QString homePage();
    // As the project states it ("1.0.0").
    static QString version();
    // The desktop's name for the program, which its menu and software centre entry files bear.
    static QString desktopId();
};

}  // namespace kamiro
