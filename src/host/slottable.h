// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <array>
#include <optional>

#include "generation.h"
#include "panelrecord.h"
#include "slotcount.h"

namespace kamiro {

// The host's 50 participant slots. Slot numbers run from 1 to kSlotCount; only slots 1 to
// highSlot() are ever consulted.
class SlotTable {
  public:
    struct Slot {
        enum class State {
            NotHandedOut,    // above highSlot, or everybody was disconnected since
            AcceptedNew,     // a connection taken into a slot above the old highSlot
            AcceptedReused,  // a connection taken into a slot whose last one ended
            Joined,          // the connection has joined and is sent everything
            Ended,           // the connection has ended; the slot waits to be reused
        };
        State state = State::NotHandedOut;

        // Nothing is sent on the slot: its connection has ended, or it was reused and its
        // join has not yet reached it in the pass that tells everybody of the newcomer.
        bool closed() const { return state == State::AcceptedReused || state == State::Ended; }
        // A connection has been accepted and has not ended.
        bool occupied() const {
            return state == State::AcceptedNew || state == State::AcceptedReused ||
                   state == State::Joined;
        }

        // Goes on at every connection accepted into the slot, so that a waiting message can tell
        // whether its sender still holds the slot.
        Generation connection;
        // The participant's handle name, shown in the slot's label and sent to newcomers;
        // empty while nobody has joined in the slot.
        QString name;
        // The handle the current (or, once it ended, the last) connection joined with, as the
        // bytes that came. The name is emptied at the end, but a line that the participant sent
        // before leaving is still checked against these.
        std::optional<QByteArray> joinedHandle;
        // What the connection's participant shows in its panel, as far as the host has told it.
        PanelRecord panel;
    };

    int highSlot() const { return highSlot_; }
    qint16 memberCount() const { return memberCount_; }
    Slot& slot(int n) { return slots_.at(n - 1); }
    const Slot& slot(int n) const { return slots_.at(n - 1); }

    // The first slot up to highSlot without a connection, or 0.
    int firstFreeSlot() const;
    // Takes the connection into slot n, or into a new slot above highSlot when n is 0; returns
    // the slot.
    int occupy(int n);
    // Slot n's connection joined with the handle given. A new slot is joined at once; a reused
    // one only when open() is called for it.
    void join(int n, const QByteArray& handle);
    // A reused slot whose join has reached it: from now on it is sent everything.
    void open(int n);
    // The connection of slot n has ended; a newcomer whose roster is under way and holds its
    // name hears of it at the roster's end.
    void end(int n);
    // Every slot back to not handed out.
    void reset();
    // Goes on at every reset: a loop that was sending when everybody was disconnected can tell
    // that the room it was sending to is gone, even once new connections hold its slots.
    const Generation& room() const { return room_; }
    bool full() const { return highSlot_ == kSlotCount; }
    // The places a newcomer can still take: none once the last slot has been handed out (until
    // everybody is disconnected), otherwise every slot without a connection.
    int freePlaces() const { return full() ? 0 : kSlotCount - memberCount_; }

  private:
    std::array<Slot, kSlotCount> slots_{};
    int highSlot_ = 0;
    qint16 memberCount_ = 0;
    Generation room_;
};

}  // namespace kamiro
