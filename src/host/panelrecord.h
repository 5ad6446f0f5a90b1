// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <array>
#include <optional>

#include "generation.h"
#include "slotcount.h"

namespace kamiro {

// One participant's panel as the host has made it: for each place, the slot and the
// connection whose name the participant was sent and put there. A participant puts every name
// in its first free place (an empty text in none) and empties the place that a leave
// names; the record does the same. While names come in the order of their slots, each lands in
// its slot's place.
//
// While its join sends a newcomer the room (its roster), a leave of a connection whose name the
// newcomer holds waits for the roster's end: told at once, the newcomer would empty that
// place while the rest of the roster was still to come, and the next name would take it
// instead of its own slot's place.
class PanelRecord {
  public:
    using Stamp = Generation::Stamp;

    // The participant was sent the name of the connection in slot n.
    void toldName(int n, Stamp connection);
    // The participant was sent the leave of slot n; it no longer waits.
    void toldLeft(int n);
    // The participant was told that everybody has been disconnected.
    void toldAllClosed() { places_.fill(std::nullopt); }
    bool holdsNames() const;
    // Whether slot n's place holds the name of a connection of slot n other than the one
    // given: one that came before it, whose leave has not reached the participant yet, or one
    // that came after it.
    bool holdsAnotherOf(int n, Stamp connection) const;

    // The participant's own join begins to send it the room.
    void beginRoster() { waiting_.emplace(); }
    // The connection in slot n has ended. Its leave waits for the roster's end when the roster
    // is under way and the panel holds that connection's name in the slot's place.
    void holdLeave(int n, Stamp connection);
    bool waits(int n) const { return waiting_ && waiting_->contains(n); }
    // The roster is complete: the leaves that waited, in the order they came.
    QList<int> endRoster();

  private:
    struct Holder {
        int slot;
        Stamp connection;
        friend bool operator==(const Holder&, const Holder&) = default;
    };

    std::array<std::optional<Holder>, kSlotCount + 1> places_{};  // 0 is unused
    std::optional<QList<int>> waiting_;
};

}  // namespace kamiro
