// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <functional>

namespace kamiro::fuzz {

// Runs one input's events as the event loop would: top-level events while input and budget last;
// each yield or open question (nested()) runs up to two more, to a depth limit. The harness defines
// an event.
class NestedEvents {
  public:
    static constexpr int kMaxDepth = 3;
    static constexpr int kMaxEvents = 300;

    NestedEvents(FuzzedDataProvider& input, std::function<void()> event)
        : input_(input), event_(std::move(event)) {}

    void run(const std::function<void()>& afterEach = {}) {
        while (input_.remaining_bytes() > 0 && events_ < kMaxEvents) {
            next();
            if (afterEach) {
                afterEach();
            }
        }
    }

    // Called at a yield or while a question is open.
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

    // Nesting of the running event: 0 at the top.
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
