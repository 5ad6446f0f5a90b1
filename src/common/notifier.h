// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

// Where the program's one desktop notification goes: the desktop's notification server, or a
// test's record of the calls. Every call returns at once; where there is no server, nothing
// shows and nothing is reported.
class Notifier {
  public:
    virtual ~Notifier() = default;

    // Shows the notification with these texts, taken as plain text, in place of the one shown
    // before if that is still there.
    virtual void show(const QString& summary, const QString& body) = 0;
    // Takes the notification away if it is still there.
    virtual void withdraw() = 0;
    // What a click on the notification runs.
    virtual void onClicked(std::function<void()> clicked) = 0;
};

}  // namespace kamiro
