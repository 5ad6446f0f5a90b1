// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kamiro {

// Lets pending events run; in the program, one event loop pass.
using Yield = std::function<void()>;
// Runs a function later, from the event loop.
using Defer = std::function<void(std::function<void()>)>;

// Handles one message at a time: events arriving during a handler's yield run at once, but a
// message waits until the suspended handling ends, so handlers never nest and every peer sees one
// order.
//
// Sources take turns: a source's first waiting message is due in the round it came in, each further
// one a round later; within a round, in arrival order. Without floods this is arrival order; a
// flooding source waits behind everybody else's next message.
class MessageGate {
  public:
    // Turns by source, as the program runs; or first come, first served, bench_turns' baseline.
    enum class Order { Turns, Arrival };

    // With defer, messages waiting behind the first are taken from the event loop: the call that
    // brought the first is an endpoint's delivery, which raises its next event only once it
    // returns. Without, they are taken before run returns.
    explicit MessageGate(Defer defer = {}, Order order = Order::Turns);
    // Rounds taken in one call from the event loop.
    static constexpr int kRoundsPerPass = 32;
    ~MessageGate();

    void run(int source, std::function<void()> work);
    bool busy() const { return busy_; }
    int waiting(int source) const;

  private:
    struct Waiting {
        quint64 round;
        quint64 order;
        std::function<void()> work;
    };

    bool anyWaiting() const;
    void deferRounds();
    void takeRound();
    std::deque<Waiting>* due();
    void take(std::deque<Waiting>& queue);
    // Handles the message due first; false when none waits.
    bool takeNext();

    Defer defer_;
    Order order_;
    bool busy_ = false;
    quint64 round_ = 0;  // the round of the message handled last
    quint64 arrivals_ = 0;
    std::vector<std::deque<Waiting>> waiting_;  // by source
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kamiro
