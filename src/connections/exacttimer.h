// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace kamiro {

// A single-shot timer that comes due on time. Qt's timers on the GLib event loop can come due up
// to a millisecond late, since GLib waits in whole milliseconds; this one is a kernel timer
// whose descriptor wakes the loop at the moment itself. Where the kernel gives no timer (out of
// descriptors, say), a Qt timer does the work, a little late but never early.
class ExactTimer {
  public:
    explicit ExactTimer(std::function<void()> timeout);
    ~ExactTimer();
    ExactTimer(const ExactTimer&) = delete;
    ExactTimer& operator=(const ExactTimer&) = delete;

    // Starts or restarts the timer; it comes due once, the given time from now.
    void start(std::chrono::nanoseconds interval);
    void stop();

  private:
    void onReadable();

    std::function<void()> timeout_;
    int descriptor_;
    std::unique_ptr<QSocketNotifier> notifier_;  // null when there is no kernel timer
    QTimer fallback_;
};

}  // namespace kamiro
