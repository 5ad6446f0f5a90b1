#include "exacttimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace kamiro {

namespace {

itimerspec once(std::chrono::nanoseconds interval) {
    using namespace std::chrono;
    // A zero value would disarm the timer: the shortest wait is a nanosecond.
    const nanoseconds wait = std::max(interval, nanoseconds(1));
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(duration_cast<seconds>(wait).count());
    spec.it_value.tv_nsec = static_cast<long>((wait % seconds(1)).count());
    return spec;
}

}  // namespace

ExactTimer::ExactTimer(std::function<void()> timeout)
    : timeout_(std::move(timeout)),
      descriptor_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      notifier_(descriptor_, QSocketNotifier::Read) {
    // The descriptor is watched only while the timer runs, so that idle timers cost the event
    // loop nothing.
    notifier_.setEnabled(false);
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { onReadable(); });
}

ExactTimer::~ExactTimer() {
    notifier_.setEnabled(false);
    ::close(descriptor_);
}

void ExactTimer::start(std::chrono::nanoseconds interval) {
    const itimerspec spec = once(interval);
    ::timerfd_settime(descriptor_, 0, &spec, nullptr);
    notifier_.setEnabled(true);
}

// Setting the timer anew discards an expiry that has not been read, so a stopped timer whose
// descriptor was already readable reads nothing and raises nothing.
void ExactTimer::stop() {
    const itimerspec disarmed{};
    ::timerfd_settime(descriptor_, 0, &disarmed, nullptr);
    notifier_.setEnabled(false);
}

void ExactTimer::onReadable() {
    std::uint64_t expiries = 0;
    if (::read(descriptor_, &expiries, sizeof expiries) == sizeof expiries && expiries > 0) {
        notifier_.setEnabled(false);
        timeout_();
    }
}

}  // namespace kamiro
