// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

namespace kamiro {

// What every window needs of the application: Qt's texts in Japanese, and the windows' fonts mapped
// to installed ones.
class JapaneseUi {
  public:
    static void install(QApplication& app);
};

}  // namespace kamiro
