// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messagegate.h"

#include <algorithm>

namespace kamiro {

MessageGate::MessageGate(Defer defer, Order order) : defer_(std::move(defer)), order_(order) {}

MessageGate::~MessageGate() = default;

int MessageGate::waiting(int source) const {
    const auto at = static_cast<size_t>(source);
    return at < waiting_.size() ? static_cast<int>(waiting_[at].size()) : 0;
}

void MessageGate::run(int source, std::function<void()> work) {
    const auto at = static_cast<size_t>(source);
    if (at >= waiting_.size()) {
        waiting_.resize(at + 1);
    }
    std::deque<Waiting>& queue = waiting_[at];
    // Arrival: every message is a round of its own.
    const quint64 round = order_ == Order::Arrival ? arrivals_
                          : queue.empty()          ? round_
                                                   : queue.back().round + 1;
    queue.push_back({round, arrivals_++, std::move(work)});
    if (busy_) {
        return;
    }
    busy_ = true;
    takeNext();
    if (!anyWaiting()) {
        busy_ = false;
    } else if (defer_) {
        deferRounds();
    } else {
        while (takeNext()) {
        }
        busy_ = false;
    }
}

bool MessageGate::anyWaiting() const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [](const auto& queue) { return !queue.empty(); });
}

// kRoundsPerPass rounds per call from the event loop, so a flood does not hold off what the loop
// does only at its own level (deferred deletes); a relay measured a third slower with a pass every
// round.
void MessageGate::deferRounds() {
    defer_([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) {
            return;
        }
        for (int rounds = 0; rounds < kRoundsPerPass && anyWaiting(); ++rounds) {
            takeRound();
        }
        if (anyWaiting()) {
            deferRounds();
        } else {
            busy_ = false;
        }
    });
}

void MessageGate::takeRound() {
    std::deque<Waiting>* next = due();
    const quint64 round = next->front().round;
    for (; next != nullptr && next->front().round <= round; next = due()) {
        take(*next);
    }
}

// The queue whose first message is due first, or null.
std::deque<MessageGate::Waiting>* MessageGate::due() {
    std::deque<Waiting>* next = nullptr;
    for (auto& queue : waiting_) {
        if (!queue.empty() && (next == nullptr || queue.front().round < next->front().round ||
                               (queue.front().round == next->front().round &&
                                queue.front().order < next->front().order))) {
            next = &queue;
        }
    }
    return next;
}

void MessageGate::take(std::deque<Waiting>& queue) {
    Waiting taken = std::move(queue.front());
    queue.pop_front();
    round_ = taken.round;
    taken.work();
}

bool MessageGate::takeNext() {
    std::deque<Waiting>* next = due();
    if (next != nullptr) {
        take(*next);
    }
    return next != nullptr;
}

}  // namespace kamiro
