// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostfixture.h"

#include "cp932.h"
#include "participantreplica.h"
#include "wiremessage.h"

namespace kamiro::test {

// Wires a session to fakes. The factories hand the listener and endpoints over but keep raw
// pointers, so a test can look into them. Input goes in through connect(), join() and chat() as if
// from the network; take() reads a slot's sent messages and empties the record, while panel()
// replays them and leaves it.
HostFixture::HostFixture(Defer defer)
    : session(
          view,
          [this](ListenerEvents&) {
              auto made = std::make_unique<FakeListener>();
              listener = made.get();
              return made;
          },
          [this](int index, EndpointEvents&) {
              auto endpoint = std::make_unique<FakeEndpoint>(index);
              endpoints.at(index) = endpoint.get();
              return endpoint;
          },
          [this] {
              ++yields;
              // Counts nesting: if onYield leads to another yield before returning, maxDepth
              // becomes 2.
              ++depth;
              maxDepth = std::max(maxDepth, depth);
              if (onYield) {
                  onYield(yields);
              }
              --depth;
          },
          std::move(defer), MessageGate::Order::Turns, RecordingPublisher::into(published)) {}

void HostFixture::start(const QString& handle) {
    session.startServer(handle, QStringLiteral("8080"));
}

int HostFixture::connect() {
    // Each request has a new number, so a match below cannot stem from a slot's earlier
    // connection.
    const qintptr request = nextRequest_++;
    session.connectionRequest(request);
    for (int n = 1; n <= kSlotCount; ++n) {
        if (endpoints[n]->acceptedRequest == request) {
            return n;
        }
    }
    // No endpoint accepted; slots count from 1.
    return 0;
}

int HostFixture::joinNew(const QString& name) {
    const int slot = connect();
    join(slot, name);
    return slot;
}

void HostFixture::join(int slot, const QString& name) {
    session.messageArrived(slot, {MSG_JOIN, Cp932::encode(name)});
}

void HostFixture::chat(int slot, const QString& line) {
    session.messageArrived(slot, {MSG_CHAT, Cp932::encode(line)});
}

void HostFixture::typeLine(const QString& text) {
    view.input = text;
    session.sendLine(text);
}

QStringList HostFixture::take(int slot) {
    QStringList out;
    for (const QByteArray& bytes : std::as_const(endpoints.at(slot)->messages)) {
        const auto code = static_cast<qint16>(static_cast<quint8>(bytes[0]) |
                                              (static_cast<quint8>(bytes[1]) << 8));
        // Bytes C4 09 and then "A>>hi" read as "2500:A>>hi".
        out << QStringLiteral("%1:%2").arg(code).arg(Cp932::decode(bytes.mid(2)));
    }
    endpoints.at(slot)->messages.clear();
    return out;
}

void HostFixture::forget() {
    for (int n = 1; n <= kSlotCount; ++n) {
        endpoints.at(n)->messages.clear();
    }
    yields = 0;
}

QStringList HostFixture::slotNames() const {
    QStringList names;
    for (int n = 1; n <= kSlotCount; ++n) {
        // Passes the name through the wire form and back, so it reads as a participant would get
        // it; sliced(2) drops the code.
        names << Cp932::decode(
            WireMessage::encode(MSG_JOIN, session.table().slot(n).name).sliced(2));
    }
    return withoutTrailingEmpty(names);
}

QStringList HostFixture::panel(int slot) const {
    ParticipantReplica participant;
    // A new replica sees just the messages still recorded, so after take() or forget() the panel
    // lacks whatever was sent before.
    participant.receiveAll(endpoints.at(slot)->messages);
    return participant.panel();
}

}  // namespace kamiro::test
