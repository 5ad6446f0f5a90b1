// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripteddialogs.h"

namespace kamiro::test {

// Returns at once, with no window and no event loop; the owner is not kept.
void ScriptedDialogs::inform(QWidget*, const QString& text, const QString& title) {
    informs << title + u'|' + text;
}

bool ScriptedDialogs::ask(QWidget*, const QString& text, const QString& title) {
    questions << title + u'|' + text;
    // The same answer for every question until the test changes it.
    return answer;
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& title, const QString& filter,
                                      const QString& defaultSuffix) {
    // An empty suffix still leaves its bar at the end.
    saveChoosers << title + u'|' + filter + u'|' + defaultSuffix;
    return savePath;
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont& initial) {
    // Keeps the font offered, whether or not one is then picked.
    fontChoosersOpenedWith << initial;
    return fontPick;
}

}  // namespace kamiro::test
