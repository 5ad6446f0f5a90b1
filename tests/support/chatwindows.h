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

// The host or the participant window as the program shows it: made with its role, shown and
// exposed. The pointer holds the whole role, so the window's logic lives as long as it does.
std::shared_ptr<ChatWindow> showChatWindow(Kind kind, Dialogs& dialogs);

// The window of a new role, not yet shown; the pointer holds the whole role.
std::shared_ptr<HostWindow> hostWindow(Dialogs& dialogs);
std::shared_ptr<ParticipantWindow> participantWindow(Dialogs& dialogs);

// The two rows, "host" and "participant", of a test that takes the window as its only column.
void bothWindows();

}  // namespace kamiro::test

Q_DECLARE_METATYPE(kamiro::test::Kind)
