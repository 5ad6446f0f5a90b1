// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordingpublisher.h"

namespace kamiro::test {

// Shares ownership of the record, so a test holding it can still read it once the publisher is
// gone.
RecordingPublisher::RecordingPublisher(std::shared_ptr<Publications> record)
    : record_(std::move(record)) {}

void RecordingPublisher::publish(const QString& handle, quint16 port, int freePlaces) {
    record_->calls << QStringLiteral("publish %1 %2 %3").arg(handle).arg(port).arg(freePlaces);
    record_->announcedFree = freePlaces;
}

// A count while nothing is announced is recorded, not announced.
void RecordingPublisher::setFreePlaces(int freePlaces) {
    record_->calls << QStringLiteral("free %1").arg(freePlaces);
    // Asks whether a count is present, not whether it is above zero: 0 free places is still
    // announced. After withdraw, a count of 3 adds "free 3" to calls and announcedFree stays
    // empty.
    if (record_->announcedFree) {
        record_->announcedFree = freePlaces;
    }
}

void RecordingPublisher::withdraw() {
    record_->calls << QStringLiteral("withdraw");
    record_->announcedFree.reset();
}

// The maker holds the record too, and can be called repeatedly.
PublisherMaker RecordingPublisher::into(std::shared_ptr<Publications> record) {
    return [record]() -> std::unique_ptr<ServicePublisher> {
        return std::make_unique<RecordingPublisher>(record);
    };
}

}  // namespace kamiro::test
