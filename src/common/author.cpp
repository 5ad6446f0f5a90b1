// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "author.h"

namespace kamiro {

// Turns build-time macros into strings, decoding them as UTF-8 so that characters outside ASCII
// survive; a build that leaves one undefined does not compile.
QString Author::name() {
    return QString::fromUtf8(KAMIRO_AUTHOR);
}

QString Author::email() {
    return QString::fromUtf8(KAMIRO_AUTHOR_EMAIL);
}

QString Author::homePage() {
    return QString::fromUtf8(KAMIRO_AUTHOR_HOMEPAGE);
}

QString Author::version() {
    return QString::fromUtf8(KAMIRO_VERSION);
}

QString Author::desktopId() {
    return QString::fromUtf8(KAMIRO_APP_ID);
}

}  // namespace kamiro
