// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpfile.h"

#include <QCoreApplication>
#include <QDir>

namespace kamiro {

QString HelpFile::path() {
    // The executable's real folder, whatever link started it.
    return pathIn(QCoreApplication::applicationDirPath());
}

QString HelpFile::pathIn(const QString& programFolder) {
    return QDir(programFolder).filePath(kName);
}

QString HelpFile::fileOf(const QString& helpPath) {
    return helpPath.endsWith(u' ') ? helpPath.chopped(1) : helpPath;
}

}  // namespace kamiro
