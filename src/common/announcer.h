// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <limits>
#include <optional>

namespace kamiro {

class AnnouncementOutput;

// What a chat window tells a screen reader of itself while the focus stays where it is: each
// line that arrives and each change of the status. A screen reader cuts off what it is saying
// for what it is handed, so nothing is handed on while it may still be speaking: not before
// the announcement before could have been said, and not while the user types or moves about
// (what the screen reader says of that goes first). In a flood nothing piles up either: what
// comes meanwhile is said as one. Time is passed in, so the rules are a plain function of what
// came and clock readings.
class Announcer {
  public:
    // How long the first thing that comes waits for what comes with it.
    static constexpr qint64 kGatherMs = 250;
    // The time one character takes to be said, at a brisk pace: an announcement keeps the next
    // one waiting this long for each of its characters, and at least kGatherMs.
    static constexpr qint64 kMsPerCharacter = 80;
    // How long after the user's last key nothing is handed on: the echo of a key, or the field
    // that Tab reached, is said first.
    static constexpr qint64 kAfterKeyMs = 1000;

    explicit Announcer(AnnouncementOutput& output);

    void lineArrived(const QString& line, qint64 nowMs);
    // The status as it shows now; one that shows already is not said again.
    void statusShown(const QString& status, qint64 nowMs);
    // The user pressed a key in one of the program's windows.
    void keyPressed(qint64 nowMs);
    // Hands on what has gathered, once its time has come.
    void wake(qint64 nowMs);
    // When wake() has something to hand on; nothing while nothing waits.
    std::optional<qint64> due() const;

  private:
    void arrived(qint64 nowMs);
    QString gathered() const;

    AnnouncementOutput& output_;
    QString shownStatus_;
    // What waits, since the first of it came.
    qsizetype lineCount_ = 0;
    QString lastLine_;
    std::optional<QString> status_;
    bool statusCameLast_ = false;
    std::optional<qint64> due_;
    // Until then the screen reader may still be saying something.
    qint64 quietAt_ = std::numeric_limits<qint64>::min();
};

}  // namespace kamiro
