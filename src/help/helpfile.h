// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// Where the program's manual lies: beside the program file, under one fixed name.
class HelpFile {
  public:
    // The manual's name, followed by the one blank that the path handed to the help viewer
    // has always carried.
    static inline const QString kName = QStringLiteral("KAMIROのヘルプ.qch ");

    // The program's help path (helpFilePath): the folder of the program file (its real path,
    // also when started through a link) and the name.
    static QString path();
    static QString pathIn(const QString& programFolder);
    // The file that a help path names: the path without its trailing blank.
    static QString fileOf(const QString& helpPath);
};

}  // namespace kamiro
