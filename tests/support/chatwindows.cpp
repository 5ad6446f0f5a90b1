// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chatwindows.h"

#include <QTest>

#include "hostrole.h"
#include "participantrole.h"

namespace kamiro::test {

// Makes chat windows through their roles. hostWindow() and participantWindow() return a pointer
// that gives the window but shares ownership of the role, so the window is never deleted by
// itself. showChatWindow() builds on them and keeps that ownership when it converts to ChatWindow.
std::shared_ptr<HostWindow> hostWindow(Dialogs& dialogs) {
    auto role = std::make_shared<HostRole>(dialogs);
    return std::shared_ptr<HostWindow>(role, &role->window());
}

std::shared_ptr<ParticipantWindow> participantWindow(Dialogs& dialogs) {
    auto role = std::make_shared<ParticipantRole>(dialogs);
    return std::shared_ptr<ParticipantWindow>(role, &role->window());
}

std::shared_ptr<ChatWindow> showChatWindow(Kind kind, Dialogs& dialogs) {
    std::shared_ptr<ChatWindow> window;
    if (kind == Kind::Host) {
        window = hostWindow(dialogs);
    } else {
        window = participantWindow(dialogs);
    }
    window->show();
    // Exposure is reported through the event loop, which this wait keeps running; a window that
    // stays hidden aborts the test program.
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("window not shown");
    }
    return window;
}

void bothWindows() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("host") << Kind::Host;
    QTest::newRow("participant") << Kind::Participant;
}

}  // namespace kamiro::test
