// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "participantreplica.h"

#include "fakeendpoint.h"
#include "wiremessage.h"

namespace kamiro::test {

// Feeds recorded host messages into a real participant session and reads the panel back from its
// recording view. The session gets a fake endpoint and a yield that does nothing, so messages
// enter only through receive, in the order given.
ParticipantReplica::ParticipantReplica()
    : session_(
          view, [](int index, EndpointEvents&) { return std::make_unique<FakeEndpoint>(index); },
          [] {}) {}

void ParticipantReplica::receive(const QByteArray& message) {
    // Bytes 0x05 0x01 give code 0x0105. The message must hold at least these two bytes.
    const auto code = static_cast<MessageCode>(static_cast<quint8>(message.at(0)) |
                                               (static_cast<quint8>(message.at(1)) << 8));
    session_.messageArrived(ParticipantSession::kEndpointIndex, {code, message.sliced(2)});
    view.calls.clear();  // only what the elements show is read
}

void ParticipantReplica::receiveAll(const QList<QByteArray>& messages) {
    for (const QByteArray& message : messages) {
        receive(message);
    }
}

QStringList ParticipantReplica::panel() const {
    // Index 0 is skipped, as places count from 1.
    return withoutTrailingEmpty(QStringList(view.placeNames.begin() + 1, view.placeNames.end()));
}

QStringList withoutTrailingEmpty(QStringList names) {
    // Gaps inside stay, so positions still match places: "A", "", "B", "" becomes "A", "", "B".
    while (!names.isEmpty() && names.last().isEmpty()) {
        names.removeLast();
    }
    return names;
}

}  // namespace kamiro::test
