// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <array>
#include <optional>

#include "generation.h"
#include "slotcount.h"

namespace kamiro {

// One participant's panel as the host made it: per place, the slot and connection whose name went
// there. Like the participant, it puts each name in the first free place (an empty text nowhere)
// and empties the place a leave names, so names sent in slot order land in their slots.
//
// While a newcomer is sent the room (its roster), the leave of a name it holds waits for the
// roster's end: told at once, it would free that place for the next name instead of its own.
class PanelRecord {
  public:
    using Stamp = Generation::Stamp;

    void toldName(int n, Stamp connection);
    // Slot n's leave was sent and stops waiting.
    void toldLeft(int n);
    void toldAllClosed() { places_.fill(std::nullopt); }
    bool holdsNames() const;
    // Slot n's place holds another connection of slot n: an earlier one whose leave has not
    // arrived, or a later one.
    bool holdsAnotherOf(int n, Stamp connection) const;

    // Its own join starts sending it the room.
    void beginRoster() { waiting_.emplace(); }
    // Slot n's connection ended; its leave waits if a roster is under way and the slot's place
    // holds that connection's name.
    void holdLeave(int n, Stamp connection);
    bool waits(int n) const { return waiting_ && waiting_->contains(n); }
    // The leaves that waited, in order.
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
