// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpbrowser.h"

#include <QHelpEngineCore>

#include "texts.h"

namespace kamiro {

namespace {

// Serves what a manual page asks for by a qthelp address straight from the help engine, and leaves
// other addresses to QTextBrowser.
const QString kHelpScheme = QStringLiteral("qthelp");

}  // namespace

HelpBrowser::HelpBrowser(const QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {
    setObjectName(QStringLiteral("helpBrowser"));
    setAccessibleName(texts::kHelpPageName);
    setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == kHelpScheme) {
        // The type plays no part: page, style sheet and image alike are the bytes stored under the
        // address.
        return engine_.fileData(name);
    }
    return QTextBrowser::loadResource(type, name);
}

}  // namespace kamiro
