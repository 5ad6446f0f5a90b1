// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QInputDevice>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How long user input waits for the GUI thread. Its own thread posts a time-stamped key event to
// the target every period, which waits in the event loop as window-system input does; an event
// filter notes when the GUI thread reaches it.
class InputProbe final : public QObject {
  public:
    struct Figures {
        int events = 0;   // handled, plus those still waiting (counted with their wait so far)
        int waiting = 0;  // posted and not handled yet
        double p50Ms = 0;
        double p99Ms = 0;
        double worstMs = 0;

        // "N key events every 20 ms: p50 …, p99 …, worst … ms"
        std::string text() const;
        // "input_events=N input_p50_ms=… input_p99_ms=… input_worst_ms=… input_waiting=N"
        std::string record() const;
    };

    static constexpr std::chrono::milliseconds kPeriod{20};

    // The target must outlive the probe.
    explicit InputProbe(QWidget* target);
    ~InputProbe() override;

    // Starts posting, with fresh figures.
    void start();
    // Stops posting; the figures keep what was posted.
    void stop();
    // Events since start() or the last restart(); restart() starts afresh.
    Figures figures() const;
    Figures restart();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void post();

    QWidget* const target_;
    const QInputDevice* const keyboard_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    // Per event since the last restart: post time and wait (-1 while waiting).
    std::vector<std::int64_t> postedNs_;
    std::vector<std::int64_t> waitedNs_;
    std::uint32_t generation_ = 0;  // events of an earlier interval are not counted
    std::thread thread_;
};
