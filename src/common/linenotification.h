// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <chrono>

#include "pacer.h"

namespace kamiro {

class Notifier;

// One desktop notification for lines that came while the user was away: the last line and its
// writer, replaced as more come, then with the count. It goes, and the count restarts, when the
// user is back.
class LineNotification {
  public:
    // At most this many characters of the line, then "…".
    static constexpr qsizetype kLongestBody = 200;
    // A flood updates at most once per interval: each update makes the desktop redraw it.
    static constexpr std::chrono::milliseconds kUpdateInterval{1000};

    struct Texts {
        QString summary;
        QString body;
        friend bool operator==(const Texts&, const Texts&) = default;
    };

    explicit LineNotification(Notifier& notifier);

    // A line as the log shows it.
    void lineArrived(const QString& line);
    // The user is at the chat window.
    void seen();

    // The texts for `count` lines, the last being `line`.
    static Texts textsOf(const QString& line, int count);

  private:
    void update();

    Notifier& notifier_;
    int count_ = 0;  // lines since the user was last at the window
    QString lastLine_;
    bool shown_ = false;
    Pacer pacer_;
};

}  // namespace kamiro
