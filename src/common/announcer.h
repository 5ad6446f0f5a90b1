// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <limits>
#include <optional>

namespace kamiro {

class AnnouncementOutput;

// What a chat window tells a screen reader without moving the focus: each line and status change. A
// screen reader cuts itself off for new text, so nothing is handed on before the last announcement
// could be said, nor while the user types or moves (its echo goes first); what comes meanwhile is
// said as one. Time is passed in: a plain function of input and clock.
class Announcer {
  public:
    // How long the first arrival waits for what comes with it.
    static constexpr qint64 kGatherMs = 250;
    // One character's speaking time at a brisk pace: the next announcement waits this per
    // character, and at least kGatherMs.
    static constexpr qint64 kMsPerCharacter = 80;
    // Nothing is handed on this long after the last key: the key's echo, or the field Tab reached,
    // goes first.
    static constexpr qint64 kAfterKeyMs = 1000;

    explicit Announcer(AnnouncementOutput& output);

    void lineArrived(const QString& line, qint64 nowMs);
    // The status now shown; an unchanged one is not said again.
    void statusShown(const QString& status, qint64 nowMs);
    // A key pressed in one of the program's windows.
    void keyPressed(qint64 nowMs);
    // Hands on what has gathered once it is due.
    void wake(qint64 nowMs);
    // When wake() has something; empty while nothing waits.
    std::optional<qint64> due() const;

  private:
    void arrived(qint64 nowMs);
    QString gathered() const;

    AnnouncementOutput& output_;
    QString shownStatus_;
    // What waits, since its first part came.
    qsizetype lineCount_ = 0;
    QString lastLine_;
    std::optional<QString> status_;
    bool statusCameLast_ = false;
    std::optional<qint64> due_;
    // Until then the screen reader may still be speaking.
    qint64 quietAt_ = std::numeric_limits<qint64>::min();
};

}  // namespace kamiro
