// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMetaType>
#include <memory>

#include "chatwindow.h"

namespace kamiro {
class Dialogs;
class HostWindow;
class ParticipantWindow;
}  // namespace kamiro

namespace kamiro::test {

// Which of the two chat windows a test row is about.
enum class Kind { Host, Participant };

// The window as the program shows it: made by its role, shown, exposed. The pointer holds the whole
// role, so the logic lives as long.
std::shared_ptr<ChatWindow> showChatWindow(Kind kind, Dialogs& dialogs);

// A new role's window, not yet shown; the pointer holds the role.
std::shared_ptr<HostWindow> hostWindow(Dialogs& dialogs);
std::shared_ptr<ParticipantWindow> participantWindow(Dialogs& dialogs);

// Rows "host" and "participant" for a test whose one column is the window.
void bothWindows();

}  // namespace kamiro::test

Q_DECLARE_METATYPE(kamiro::test::Kind)
