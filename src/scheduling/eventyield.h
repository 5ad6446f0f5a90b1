// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace kamiro {

class PendingOutput;

// The program's yield: lets pending events run, as one look at the event loop. A handler yields
// after every message it sends, so most yields come microseconds after the one before; such a
// yield skips the look. No event can tell whether it came just before the last look or just
// after it, so a skipped look changes no order; while the handler goes on yielding, what is
// pending waits at most kSkipTime longer.
class EventYield {
  public:
    static constexpr std::chrono::microseconds kSkipTime{2000};

    // A yield that writes no endpoint's output; what is queued leaves at the event loop's pass.
    EventYield();
    // A yield whose looks first have the endpoints listed in pending write what they queued.
    explicit EventYield(PendingOutput& pending);
    void operator()();

    // Runs the function from the event loop, at its next pass or at the next yield that looks.
    static void later(std::function<void()> function);

  private:
    // Shared by the copies that std::function makes: one clock for one caller.
    std::shared_ptr<QElapsedTimer> sinceLook_;
    PendingOutput* pending_ = nullptr;
};

}  // namespace kamiro
