// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

namespace kamiro {

// What every window of the program expects of the application: Qt's own texts in Japanese,
// and the font names that the windows ask for mapped to fonts that are installed.
class JapaneseUi {
  public:
    static void install(QApplication& app);
};

}  // namespace kamiro
