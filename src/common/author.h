// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// Who made the program and where to reach them: settings of the build, read here and nowhere
// else. The chooser's title picture, the contact ticker and the about box all show them.
class Author {
  public:
    static QString name();
    static QString email();
    static QString homePage();
    // The program's version, as the project states it ("1.0.0").
    static QString version();
    // The name the desktop knows the program by: its menu entry and its software centre entry
    // are files of this name.
    static QString desktopId();
};

}  // namespace kamiro
