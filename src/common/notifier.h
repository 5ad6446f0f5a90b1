// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

// Where the one desktop notification goes: the notification server, or a test's record. Calls
// return at once; without a server nothing shows and nothing is reported.
class Notifier {
  public:
    virtual ~Notifier() = default;

    // Plain texts, replacing the earlier notification if still there.
    virtual void show(const QString& summary, const QString& body) = 0;
    virtual void withdraw() = 0;
    virtual void onClicked(std::function<void()> clicked) = 0;
};

}  // namespace kamiro
