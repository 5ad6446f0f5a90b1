// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// The manual lies beside the program file, under a fixed name.
class HelpFile {
  public:
    // Plus one trailing blank, which the help path carries; fileOf() drops it.
    static inline const QString kName = QStringLiteral("KAMIROのヘルプ.qch ");

    // The help path (helpFilePath): kName in the program file's real folder, even when started by a
    // link.
    static QString path();
    static QString pathIn(const QString& programFolder);
    // The help path without its trailing blank.
    static QString fileOf(const QString& helpPath);
};

}  // namespace kamiro
