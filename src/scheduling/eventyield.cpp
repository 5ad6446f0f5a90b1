// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventyield.h"

#include <QCoreApplication>

#include "pendingoutput.h"

namespace kamiro {

// The timer is not started here, and an invalid timer makes the first call look at once.
EventYield::EventYield() : sinceLook_(std::make_shared<QElapsedTimer>()) {}

// Only the pointer is kept, so pending must outlive this object and its copies.
EventYield::EventYield(PendingOutput& pending) : EventYield() {
    pending_ = &pending;
}

void EventYield::operator()() {
    if (sinceLook_->isValid() &&
        sinceLook_->nsecsElapsed() < std::chrono::nanoseconds(kSkipTime).count()) {
        return;
    }
    // Output goes out first: the look may find answers.
    if (pending_ != nullptr) {
        pending_->writeAll();
    }
    QCoreApplication::processEvents();
    // Restarted after the events have run, so their handling time does not count towards
    // kSkipTime.
    sinceLook_->start();
}

// Queued even when called from the main thread, so function never runs inside this call; it needs
// a living application object.
void EventYield::later(std::function<void()> function) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(function),
                              Qt::QueuedConnection);
}

}  // namespace kamiro
