// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace kamiro {

class PendingOutput;

// The program's yield: one look at the event loop. Handlers yield after every send, so most yields
// come microseconds apart and skip the look; no event can tell whether it came just before or after
// the last look, so skipping changes no order. Pending events wait at most kSkipTime longer.
class EventYield {
  public:
    static constexpr std::chrono::microseconds kSkipTime{2000};

    // Writes no output; it leaves at the loop's pass.
    EventYield();
    // Each look first writes the output listed in pending.
    explicit EventYield(PendingOutput& pending);
    void operator()();

    // Runs at the loop's next pass or next look.
    static void later(std::function<void()> function);

  private:
    // Shared by std::function's copies: one clock per caller.
    std::shared_ptr<QElapsedTimer> sinceLook_;
    PendingOutput* pending_ = nullptr;
};

}  // namespace kamiro
