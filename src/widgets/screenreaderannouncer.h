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

// Tells a screen reader of a window's arriving lines and status changes while the focus stays
// where it is, paced and gathered by an Announcer. Each announcement is the name of a hidden
// notification that is shown on the accessibility bus (to Orca, the one way that is spoken
// without moving the focus); the notifications sit in a hidden status bar, so that the text is
// said without the word "notification" before it. Nothing is said while no window of the
// program is active: the bus carries it to a screen reader whatever program the user is in.
class ScreenReaderAnnouncer final : public QObject, public AnnouncementOutput {
  public:
    // Puts its hidden widgets into the window.
    explicit ScreenReaderAnnouncer(QWidget* window);

    void lineArrived(const QString& line);
    void statusShown(const QString& status);

    void announce(const QString& text) override;

  protected:
    // Sees the keys pressed in any of the program's windows, and lets them go on.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A screen reader reads a notification's name when it comes to the event, which may be
    // after the next announcement: each of the last few has a widget of its own.
    static constexpr int kNotices = 8;

    void schedule();

    QElapsedTimer clock_;
    QTimer wake_;
    Announcer announcer_;
    std::array<QWidget*, kNotices> notices_{};
    int next_ = 0;
};

}  // namespace kamiro
