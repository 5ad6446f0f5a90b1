/*
 * Runs work first in, first out: a nested run() only queues, and the outermost call drains the
 * queue.
 */
#include "messagegate.h"

namespace kamiro {

void MessageGate::run(std::function<void()> work) {
    waiting_.push_back(std::move(work));
    if (busy_) {
        return;
    }
    busy_ = true;
    while (!waiting_.empty()) {
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
    busy_ = false;
}

}  // namespace kamiro
