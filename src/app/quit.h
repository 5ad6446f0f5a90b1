// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

// True for Yes.
using AskYesNo = std::function<bool(const QString& text, const QString& title)>;

// The one quit question. Yes ends the process, never returning; after No the caller goes on.
void confirmQuit(const QString& title, const AskYesNo& ask);

// Ends the process at once, inside the running handler: no other handler runs, no window is asked
// to close, no peer is sent anything. Sockets close with the process.
[[noreturn]] void endProgram();

}  // namespace kamiro
