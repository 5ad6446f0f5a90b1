// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quit.h"
#include "texts.h"

#include <cstdlib>

namespace kamiro {

void confirmQuit(const QString& title, const AskYesNo& ask) {
    if (ask(texts::kQuitQuestion, title)) {
        endProgram();
    }
}

void endProgram() {
    // No destructors, exit handlers or flushes: nothing runs.
    std::_Exit(0);
}

}  // namespace kamiro
