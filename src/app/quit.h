// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

// Asks a Yes/No question (text, title) and returns true for Yes.
using AskYesNo = std::function<bool(const QString& text, const QString& title)>;

// The one quit question of the program. Yes ends the process and does not return; No returns
// and the caller goes on as if nothing had happened.
void confirmQuit(const QString& title, const AskYesNo& ask);

// Ends the process at once, from inside the running handler: no other handler runs, no window
// is asked to close and nothing is sent to any peer. The sockets close with the process.
[[noreturn]] void endProgram();

}  // namespace kamiro
