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

// A host session over a fake listener, 50 fake endpoints, a recording view and publisher. onYield
// runs at each yield with its number. With a defer, messages waiting behind the one being handled
// go through it, as the event loop takes them.
class HostFixture {
  public:
    explicit HostFixture(Defer defer = {});

    void start(const QString& handle = QStringLiteral("host"));
    // Returns the slot, 0 when none took it.
    int connect();
    // Returns the slot.
    int joinNew(const QString& name);
    void join(int slot, const QString& name);
    void chat(int slot, const QString& line);
    void leave(int slot) { session.peerClosed(slot); }
    // Enter in the input box holding text.
    void typeLine(const QString& text);

    // Messages sent on the slot's endpoint as "code:text"; empties the record.
    QStringList take(int slot);
    // Empties every endpoint's record and restarts the yield count.
    void forget();

    // Names of slots 1 to 50 as on the wire, trailing empties dropped.
    QStringList slotNames() const;
    // The participant's panel, by its own rules, from what the slot was sent since the record
    // emptied; trailing free places dropped.
    QStringList panel(int slot) const;

    RecordingHostView view;
    FakeListener* listener = nullptr;
    std::array<FakeEndpoint*, kSlotCount + 1> endpoints{};  // by slot; 0 is unused
    int yields = 0;
    int depth = 0;     // yields running now
    int maxDepth = 0;  // the deepest nesting of handlers seen through yields
    std::function<void(int)> onYield;
    // What the session told its publisher; outlives the session.
    std::shared_ptr<Publications> published = std::make_shared<Publications>();
    HostSession session;

  private:
    qintptr nextRequest_ = 100;
};

}  // namespace kamiro::test
