// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <chrono>

#include "pacer.h"

namespace kamiro {

class Notifier;

// The desktop notification of the chat lines that came while the user was in another program:
// one notification, naming the last line's writer and showing that line, replaced as more come
// and then saying how many came. It goes when the user is back at the chat window, and the
// count starts again.
class LineNotification {
  public:
    // The body shows this many characters of the line at most, then "…".
    static constexpr qsizetype kLongestBody = 200;
    // A flood of lines updates the notification at most once in this time, with the count and
    // the last line; each update makes the desktop draw the notification anew.
    static constexpr std::chrono::milliseconds kUpdateInterval{1000};

    struct Texts {
        QString summary;
        QString body;
        friend bool operator==(const Texts&, const Texts&) = default;
    };

    explicit LineNotification(Notifier& notifier);

    // A chat line, as the log shows it, came while the user was away.
    void lineArrived(const QString& line);
    // The user is at the chat window.
    void seen();

    // What the notification says of `count` lines, the last of them `line`.
    static Texts textsOf(const QString& line, int count);

  private:
    void update();

    Notifier& notifier_;
    int count_ = 0;  // the lines since the user was last at the window
    QString lastLine_;
    bool shown_ = false;
    Pacer pacer_;
};

}  // namespace kamiro
