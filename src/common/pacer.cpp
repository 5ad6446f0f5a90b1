// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pacer.h"

namespace kamiro {

Pacer::Pacer(std::chrono::milliseconds interval, std::function<void()> action)
    : action_(std::move(action)) {
    interval_.setSingleShot(true);
    // A coarse timer may fire early, and the interval is a promise.
    interval_.setTimerType(Qt::PreciseTimer);
    interval_.setInterval(interval);
    QObject::connect(&interval_, &QTimer::timeout, [this] { onIntervalEnd(); });
}

void Pacer::request() {
    if (interval_.isActive()) {
        pending_ = true;
        return;
    }
    interval_.start();
    action_();
}

void Pacer::onIntervalEnd() {
    if (std::exchange(pending_, false)) {
        interval_.start();
        action_();
    }
}

}  // namespace kamiro
