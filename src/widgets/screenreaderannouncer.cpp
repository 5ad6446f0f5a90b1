// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenreaderannouncer.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QStatusBar>
#include <algorithm>

#include "accessiblerole.h"

namespace kamiro {

// Stamps lines, status changes and key presses with the time of one running clock and hands them
// to announcer_, which decides when to speak. After each line or status, schedule() arms a
// single-shot timer for the next due time; its timeout wakes announcer_ and schedules again, so
// the chain runs until nothing is due. The text to speak comes to announce(), which puts it into
// the next hidden notice and raises a show event for it.
ScreenReaderAnnouncer::ScreenReaderAnnouncer(QWidget* window) : announcer_(*this) {
    auto* board = new QStatusBar(window);
    board->setSizeGripEnabled(false);
    board->hide();
    for (QWidget*& notice : notices_) {
        notice = new QWidget(board);
        accessibleRole::give(notice, QAccessible::Notification);
    }
    clock_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, [this] {
        announcer_.wake(clock_.elapsed());
        schedule();
    });
    qApp->installEventFilter(this);
}

void ScreenReaderAnnouncer::lineArrived(const QString& line) {
    announcer_.lineArrived(line, clock_.elapsed());
    schedule();
}

void ScreenReaderAnnouncer::statusShown(const QString& status) {
    announcer_.statusShown(status, clock_.elapsed());
    schedule();
}

bool ScreenReaderAnnouncer::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        announcer_.keyPressed(clock_.elapsed());
    }
    return false;
}

void ScreenReaderAnnouncer::schedule() {
    const std::optional<qint64> due = announcer_.due();
    if (!due) {
        wake_.stop();
        return;
    }
    // Due times only move later: an early timer finds nothing due and is set again.
    if (!wake_.isActive()) {
        // A due time already past is clamped: due 1200 at clock 1250 gives -50, so the timer
        // starts with 0.
        wake_.start(int(std::max<qint64>(0, *due - clock_.elapsed())));
    }
}

void ScreenReaderAnnouncer::announce(const QString& text) {
    if (QApplication::activeWindow() == nullptr) {
        return;
    }
    QWidget* notice = notices_.at(next_);
    // Runs 0 to 7 and wraps, so a name is overwritten only by the eighth announcement after it.
    next_ = (next_ + 1) % kNotices;
    notice->setAccessibleName(text);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace kamiro
