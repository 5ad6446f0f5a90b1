// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordingchatview.h"

namespace kamiro::test {

// The word for a switch in calls, here and in the views built on this one.
QString RecordingChatView::onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

void RecordingChatView::setOwnName(const QString& text) {
    ownName = text;
    calls << QStringLiteral("setOwnName(%1)").arg(text);
}

void RecordingChatView::setStatus(const QString& text) {
    status = text;
    calls << QStringLiteral("setStatus(%1)").arg(text);
}

void RecordingChatView::setDisconnectItemEnabled(bool on) {
    disconnectItem = on;
    calls << QStringLiteral("setDisconnectItemEnabled(%1)").arg(onOff(on));
}

void RecordingChatView::setLogEnabled(bool on) {
    logEnabled = on;
    calls << QStringLiteral("setLogEnabled(%1)").arg(onOff(on));
}

void RecordingChatView::appendLogLine(const QString& text) {
    log << text;
    calls << QStringLiteral("appendLogLine(%1)").arg(text);
}

void RecordingChatView::clearLog() {
    log.clear();
    calls << QStringLiteral("clearLog()");
}

void RecordingChatView::clearInput() {
    input.clear();
    // Clearing a box that is already empty changes nothing in input, so the count is what shows
    // it.
    ++inputClears;
    calls << QStringLiteral("clearInput()");
}

void RecordingChatView::playChatSound() {
    ++sounds;
    calls << QStringLiteral("playChatSound()");
}

void RecordingChatView::showMessage(const QString& text) {
    messages << text;
    calls << QStringLiteral("showMessage(%1)").arg(text);
}

bool RecordingChatView::askYesNo(const QString& text, const QString& title) {
    // Title first here, text first in the calls entry below.
    questions << title + u'|' + text;
    calls << QStringLiteral("askYesNo(%1,%2)").arg(text, title);
    if (whileAsking) {
        // The hook is emptied before it runs, so it serves one question: if run() asks again, the
        // inner question returns answer at once and does not start the hook anew.
        auto run = std::exchange(whileAsking, nullptr);
        run();
    }
    // Read after the hook, which can therefore still change the answer to the open question.
    return answer;
}

}  // namespace kamiro::test
