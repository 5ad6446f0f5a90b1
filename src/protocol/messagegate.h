#pragma once

#include <deque>
#include <functional>

namespace kamiro {

// Lets pending events run: in the program one pass of the event loop.
using Yield = std::function<void()>;

// Handles one message at a time. A handler may yield, and events that arrive then run at once,
// but a message that arrives while another one's handling is suspended waits, in order, until
// that handling has ended. Handlers therefore never nest, and every peer sees one order.
class MessageGate {
  public:
    void run(std::function<void()> work);
    bool busy() const { return busy_; }

  private:
    bool busy_ = false;
    std::deque<std::function<void()>> waiting_;
};

}  // namespace kamiro
