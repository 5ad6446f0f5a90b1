// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exacttimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace kamiro {

namespace {

// Runs an action once after an interval given in nanoseconds. start arms a timerfd, the notifier
// wakes the event loop when it becomes readable, and onReadable takes the expiry and calls the
// action. Without a descriptor, a QTimer does the waiting. The interval is split into whole
// seconds and the rest, 1.5 s giving 1 and 500000000, and the repeat interval stays zero so the
// timer fires once.
itimerspec once(std::chrono::nanoseconds interval) {
    using namespace std::chrono;
    // Zero would disarm the timer: wait at least 1 ns.
    const nanoseconds wait = std::max(interval, nanoseconds(1));
    itimerspec setting{};
    setting.it_value.tv_sec = static_cast<time_t>(duration_cast<seconds>(wait).count());
    setting.it_value.tv_nsec = static_cast<long>((wait % seconds(1)).count());
    return setting;
}

}  // namespace

ExactTimer::ExactTimer(std::function<void()> timeout)
    : timeout_(std::move(timeout)),
      descriptor_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fallback_, &QTimer::timeout, [this] { timeout_(); });
    // A null notifier_ marks the fallback from here on; the other methods test it rather than the
    // descriptor.
    if (descriptor_ < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    // Watched only while running: idle timers cost nothing.
    notifier_->setEnabled(false);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
}

ExactTimer::~ExactTimer() {
    if (notifier_ != nullptr) {
        // The notifier goes first, so the event loop no longer watches the descriptor when it is
        // closed.
        notifier_.reset();
        ::close(descriptor_);
    }
}

void ExactTimer::start(std::chrono::nanoseconds interval) {
    if (notifier_ == nullptr) {
        // Rounded up, so the wait is not cut short: 1.2 ms becomes 2 ms.
        fallback_.start(std::chrono::ceil<std::chrono::milliseconds>(interval));
        return;
    }
    const itimerspec setting = once(interval);
    ::timerfd_settime(descriptor_, 0, &setting, nullptr);
    notifier_->setEnabled(true);
}

// Setting the timer discards an unread expiry, so a stopped timer raises nothing.
void ExactTimer::stop() {
    fallback_.stop();
    if (notifier_ != nullptr) {
        const itimerspec disarmed{};
        ::timerfd_settime(descriptor_, 0, &disarmed, nullptr);
        notifier_->setEnabled(false);
    }
}

void ExactTimer::onReadable() {
    std::uint64_t expiries = 0;
    // The descriptor does not block, so if the timer was set again after the wake-up was noted,
    // the read fails and the action waits for the new expiry.
    if (::read(descriptor_, &expiries, sizeof expiries) == sizeof expiries && expiries > 0) {
        // Disabled before the action runs, since the action may call start, which enables it
        // again; the other order would undo that.
        notifier_->setEnabled(false);
        timeout_();
    }
}

}  // namespace kamiro
