// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace kamiro {

// A single-shot timer that comes due on time. On the GLib loop, which waits in whole ms, Qt's
// timers can be 1 ms late; a kernel timer's descriptor wakes the loop at the moment itself. Without
// one (out of descriptors, say) a Qt timer stands in: a little late, never early.
class ExactTimer {
  public:
    explicit ExactTimer(std::function<void()> timeout);
    ~ExactTimer();
    ExactTimer(const ExactTimer&) = delete;
    ExactTimer& operator=(const ExactTimer&) = delete;

    // Starts or restarts: due once, interval from now.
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
