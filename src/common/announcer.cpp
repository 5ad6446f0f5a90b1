// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include <algorithm>

#include "announcementoutput.h"
#include "texts.h"

namespace kamiro {

// Gathers lines and status changes into one announcement and decides when to hand it on. An
// arrival sets the due time if none is set, a key press can only move it later, and wake() speaks
// and then reserves speaking time. No timer runs here: the caller must call wake() once due() has
// come.
Announcer::Announcer(AnnouncementOutput& output) : output_(output) {}

void Announcer::lineArrived(const QString& line, qint64 nowMs) {
    if (line.isEmpty()) {
        return;  // nothing to say
    }
    ++lineCount_;
    lastLine_ = line;
    statusCameLast_ = false;
    arrived(nowMs);
}

void Announcer::statusShown(const QString& status, qint64 nowMs) {
    if (status == shownStatus_) {
        return;
    }
    shownStatus_ = status;
    if (status.isEmpty()) {
        status_.reset();  // the waiting status no longer shows
        return;
    }
    status_ = status;
    statusCameLast_ = true;
    arrived(nowMs);
}

void Announcer::keyPressed(qint64 nowMs) {
    quietAt_ = std::max(quietAt_, nowMs + kAfterKeyMs);
    if (due_) {
        due_ = std::max(*due_, quietAt_);
    }
}

void Announcer::arrived(qint64 nowMs) {
    if (!due_) {
        // Later arrivals leave the time alone, so a steady stream cannot postpone it: with no
        // quiet time pending, lines at 0 and 200 ms are both said at 250.
        due_ = std::max(nowMs + kGatherMs, quietAt_);
    }
}

void Announcer::wake(qint64 nowMs) {
    if (!due_ || nowMs < *due_) {
        return;
    }
    const QString text = gathered();
    lineCount_ = 0;
    lastLine_.clear();
    status_.reset();
    due_.reset();
    // A status cleared while waiting can leave nothing to say; quietAt_ then stays as it was.
    if (text.isEmpty()) {
        return;
    }
    // Ten characters reserve 800 ms; two would give 160, so the minimum of 250 applies.
    quietAt_ = nowMs + std::max(kGatherMs, text.size() * kMsPerCharacter);
    output_.announce(text);
}

std::optional<qint64> Announcer::due() const {
    return due_;
}

// The lines' count and last line, and the latest status, ordered by which came last.
QString Announcer::gathered() const {
    QString lines;
    if (lineCount_ == 1) {
        lines = texts::spokenLine(lastLine_);
    } else if (lineCount_ > 1) {
        lines = texts::newLines(lineCount_, lastLine_);
    }
    if (!status_) {
        return lines;
    }
    if (lines.isEmpty()) {
        return *status_;
    }
    return statusCameLast_ ? texts::spokenTogether(lines, *status_)
                           : texts::spokenTogether(*status_, lines);
}

}  // namespace kamiro
