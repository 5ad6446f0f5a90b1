// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>

#include "announcementoutput.h"
#include "announcer.h"

class QWidget;

namespace kamiro {

// Speaks a window's arriving lines and status changes without moving the focus, paced by an
// Announcer. Each is the name of a hidden notification on the bus (Orca's one way to speak without
// a focus move), in a hidden status bar so Orca does not say "notification" first. Silent while no
// window of ours is active: the bus reaches the screen reader regardless.
class ScreenReaderAnnouncer final : public QObject, public AnnouncementOutput {
  public:
    // Puts its hidden widgets into window.
    explicit ScreenReaderAnnouncer(QWidget* window);

    void lineArrived(const QString& line);
    void statusShown(const QString& status);

    void announce(const QString& text) override;

  protected:
    // Sees key presses in all our windows; lets them through.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A screen reader reads the name when it gets to the event, maybe after the next announcement,
    // so each of the last few has its own widget.
    static constexpr int kNotices = 8;

    void schedule();

    QElapsedTimer clock_;
    QTimer wake_;
    Announcer announcer_;
    std::array<QWidget*, kNotices> notices_{};
    int next_ = 0;
};

}  // namespace kamiro
