// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kamiro {

// Lets pending events run: in the program one pass of the event loop.
using Yield = std::function<void()>;
// Runs a function later, from the event loop.
using Defer = std::function<void(std::function<void()>)>;

// Handles one message at a time. A handler may yield, and events that arrive then run at once,
// but a message that arrives while another one's handling is suspended waits until that
// handling has ended. Handlers therefore never nest, and every peer sees one order.
//
// What waits is taken from its sources in turn: a source's first waiting message is due in the
// round in which it came, each further one a round later, and within a round messages go in the
// order they came. When nobody sends faster than the room is served this is the order of
// arrival; a source that floods waits behind everybody else's next message.
class MessageGate {
  public:
    // The order in which what waits is taken: in turns by source, as the program takes it, or
    // first come, first served, the baseline against which bench_turns measures what turns buy.
    enum class Order { Turns, Arrival };

    // With defer, the messages that waited for the first one are taken from the event loop, not
    // inside the call that brought the first: that call is the delivery of an endpoint, which
    // raises its next event only after it returns. Without, they are taken before run returns.
    explicit MessageGate(Defer defer = {}, Order order = Order::Turns);
    // Rounds taken in one call from the event loop.
    static constexpr int kRoundsPerPass = 32;
    ~MessageGate();

    void run(int source, std::function<void()> work);
    bool busy() const { return busy_; }
    // The messages of the source that wait their turn.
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
