// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <array>
#include <functional>

#include "fakeendpoint.h"
#include "fakelistener.h"
#include "hostsession.h"
#include "recordinghostview.h"
#include "recordingpublisher.h"

namespace kamiro::test {

// A host session over a fake listener, 50 fake endpoints and a recording view, with a yield that
// the test can script: onYield runs at every yield with the yield's number. With a defer, the
// messages that wait for the one being handled are taken through it, as the program takes them
// from its event loop. Its announcement goes to a recording publisher.
class HostFixture {
  public:
    explicit HostFixture(Defer defer = {});

    // Starts listening under the given handle.
    void start(const QString& handle = QStringLiteral("host"));
    // A peer connects; returns the slot that took it, 0 when none did.
    int connect();
    // A peer connects and joins with the given name; returns its slot.
    int joinNew(const QString& name);
    void join(int slot, const QString& name);
    void chat(int slot, const QString& line);
    void leave(int slot) { session.peerClosed(slot); }
    // Enter in the input box with the given text.
    void typeLine(const QString& text);

    // The messages sent on the slot's endpoint as "code:text", taken (the record is emptied).
    QStringList take(int slot);
    // Empties every endpoint's record and starts counting yields afresh.
    void forget();

    // The names of slots 1 to 50 as the wire carries them, without the empty ones at the end.
    QStringList slotNames() const;
    // What a participant shows in its panel, by its own rules, from the messages that its slot
    // was sent since the record was last emptied; without the free places at the end.
    QStringList panel(int slot) const;

    RecordingHostView view;
    FakeListener* listener = nullptr;
    std::array<FakeEndpoint*, kSlotCount + 1> endpoints{};  // by slot; 0 is unused
    int yields = 0;
    int depth = 0;     // yields running now
    int maxDepth = 0;  // the deepest nesting of handlers seen through yields
    std::function<void(int)> onYield;
    // What the session told its publisher; it outlives the session.
    std::shared_ptr<Publications> published = std::make_shared<Publications>();
    HostSession session;

  private:
    qintptr nextRequest_ = 100;
};

}  // namespace kamiro::test
