// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordingnotifier.h"

namespace kamiro::test {

void RecordingNotifier::show(const QString& summary, const QString& body) {
    calls << QStringLiteral("show|%1|%2").arg(summary, body);
}

void RecordingNotifier::withdraw() {
    calls << QStringLiteral("withdraw");
}

// Holds one handler, a later one replacing it, and adds nothing to calls.
void RecordingNotifier::onClicked(std::function<void()> clicked) {
    clicked_ = std::move(clicked);
}

// Runs the handler in the caller's own stack; with none set it does nothing.
void RecordingNotifier::click() {
    if (clicked_) {
        clicked_();
    }
}

}  // namespace kamiro::test
