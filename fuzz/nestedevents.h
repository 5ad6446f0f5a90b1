// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <functional>

namespace kamiro::fuzz {

// The events of one input, run as the event loop runs them: top-level events one after another
// while input and the budget last, and at every yield or open question (nested()) up to two
// more, to a depth limit. The harness says what one event is; the driver counts them.
class NestedEvents {
  public:
    static constexpr int kMaxDepth = 3;
    static constexpr int kMaxEvents = 300;

    NestedEvents(FuzzedDataProvider& input, std::function<void()> event)
        : input_(input), event_(std::move(event)) {}

    // Runs the top-level events; afterEach runs after every one of them.
    void run(const std::function<void()>& afterEach = {}) {
        while (input_.remaining_bytes() > 0 && events_ < kMaxEvents) {
            next();
            if (afterEach) {
                afterEach();
            }
        }
    }

    // What the event loop runs at a yield or while a question is open.
    void nested() {
        if (depth_ >= kMaxDepth || input_.remaining_bytes() == 0) {
            return;
        }
        ++depth_;
        const int count = input_.ConsumeIntegralInRange(0, 2);
        for (int i = 0; i < count && events_ < kMaxEvents; ++i) {
            next();
        }
        --depth_;
    }

    // How deeply the event running now is nested: 0 at the top.
    int depth() const { return depth_; }

  private:
    void next() {
        ++events_;
        event_();
    }

    FuzzedDataProvider& input_;
    std::function<void()> event_;
    int depth_ = 0;
    int events_ = 0;
};

}  // namespace kamiro::fuzz
