// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "inputprobe.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// A Shift press, which the chat windows ignore, carrying the probe event's index.
class ProbeKey final : public QKeyEvent {
  public:
    ProbeKey(std::uint32_t generation, size_t index, const QInputDevice* keyboard)
        : QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 0, 0, 0, QString(), false,
                    1, keyboard),
          generation(generation),
          index(index) {}
    // A copy made through the base class must stay a ProbeKey, or the dynamic_cast in
    // eventFilter() would miss it.
    ProbeKey* clone() const override { return new ProbeKey(*this); }

    const std::uint32_t generation;
    const size_t index;
};

// Needs at least one value, as size() - 1 would wrap on none, and reorders the vector. The index
// rounds down: for 100 values and p = 0.99, 98.01 gives index 98.
double percentileMs(std::vector<std::int64_t>& values, double p) {
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return static_cast<double>(values[at]) / 1e6;
}

}  // namespace

std::string InputProbe::Figures::text() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%d key events every %lld ms: p50 %.1f ms, p99 %.1f ms, worst %.1f ms", events,
                  static_cast<long long>(kPeriod.count()), p50Ms, p99Ms, worstMs);
    std::string text = line;
    if (waiting > 0) {
        std::snprintf(line, sizeof line, " (%d still waiting, counted with their wait so far)",
                      waiting);
        text += line;
    }
    return text;
}

std::string InputProbe::Figures::record() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "input_events=%d input_p50_ms=%.2f input_p99_ms=%.2f input_worst_ms=%.2f "
                  "input_waiting=%d",
                  events, p50Ms, p99Ms, worstMs, waiting);
    return line;
}

// Without a platform keyboard the first key event creates one as a child of the application, so it
// must happen on the application's thread.
InputProbe::InputProbe(QWidget* target)
    : target_(target), keyboard_(QInputDevice::primaryKeyboard()) {
    target_->installEventFilter(this);
}

InputProbe::~InputProbe() {
    // The thread uses the members and must be joined before they go; destroying a joinable
    // std::thread ends the program.
    stop();
}

void InputProbe::start() {
    // restart() locks mutex_ itself, so it comes before the lock here. On a running probe, start()
    // thus only clears the figures and adds no second thread.
    restart();
    std::lock_guard lock(mutex_);
    if (running_) {
        return;
    }
    running_ = true;
    thread_ = std::thread([this] { post(); });
}

void InputProbe::stop() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    // The lock is already released here, since post() must take it again to leave its wait before
    // join() can return.
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void InputProbe::post() {
    auto next = Clock::now();
    std::unique_lock lock(mutex_);
    while (running_) {
        // Both vectors grow together under the lock before the key is posted, so the filter finds
        // a slot for its index.
        postedNs_.push_back(nowNs());
        waitedNs_.push_back(-1);
        auto* key = new ProbeKey(generation_, postedNs_.size() - 1, keyboard_);
        // Qt locks to post; ours is released first so the locks never nest.
        lock.unlock();
        QCoreApplication::postEvent(target_, key);
        lock.lock();
        // Counted from the last due time and not from now, so delays in this loop do not add up to
        // a slower rate.
        next += kPeriod;
        wake_.wait_until(lock, next, [this] { return !running_; });
    }
}

bool InputProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (const auto* key = dynamic_cast<const ProbeKey*>(event)) {
            // Read before locking, so that waiting for the mutex is not counted as input wait.
            const std::int64_t now = nowNs();
            std::lock_guard lock(mutex_);
            // A key posted before a restart may carry an index that is in use again; the
            // generation keeps it from filling another event's slot.
            if (key->generation == generation_ && key->index < waitedNs_.size()) {
                waitedNs_[key->index] = now - postedNs_[key->index];
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

InputProbe::Figures InputProbe::figures() const {
    const std::int64_t now = nowNs();
    std::vector<std::int64_t> waits;
    Figures figures;
    {
        std::lock_guard lock(mutex_);
        // The work is done on a copy: the -1 marks in waitedNs_ must stay for the filter, and
        // percentileMs() shuffles what it is given.
        waits = waitedNs_;
        for (size_t i = 0; i < waits.size(); ++i) {
            if (waits[i] < 0) {
                waits[i] = now - postedNs_[i];
                ++figures.waiting;
            }
        }
    }
    figures.events = static_cast<int>(waits.size());
    if (!waits.empty()) {
        figures.worstMs = static_cast<double>(*std::max_element(waits.begin(), waits.end())) / 1e6;
        figures.p99Ms = percentileMs(waits, 0.99);
        figures.p50Ms = percentileMs(waits, 0.50);
    }
    return figures;
}

InputProbe::Figures InputProbe::restart() {
    const Figures result = figures();
    std::lock_guard lock(mutex_);
    postedNs_.clear();
    waitedNs_.clear();
    // Keys still in Qt's queue carry the old number and are ignored when they arrive.
    ++generation_;
    return result;
}
