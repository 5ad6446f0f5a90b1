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

// The host's participant slots, 1 to kSlotCount; only 1 to highSlot() are consulted.
class SlotTable {
  public:
    struct Slot {
        enum class State {
            NotHandedOut,    // above highSlot, or everybody was disconnected since
            AcceptedNew,     // a connection in a new slot above highSlot
            AcceptedReused,  // taken into a slot whose last connection ended
            Joined,          // joined, and sent everything
            Ended,           // ended; the slot waits to be reused
        };
        State state = State::NotHandedOut;

        // Nothing is sent on it: ended, or reused and not yet reached by the pass announcing the
        // newcomer.
        bool closed() const { return state == State::AcceptedReused || state == State::Ended; }
        bool occupied() const {
            return state == State::AcceptedNew || state == State::AcceptedReused ||
                   state == State::Joined;
        }

        // next() at every accept: a waiting message can tell whether its sender still holds the
        // slot.
        Generation connection;
        // Shown in the slot's place and sent to newcomers; empty until someone joins.
        QString name;
        // The bytes the current (or last) connection joined with. The name is emptied at the end,
        // but a line sent before leaving is still checked against these.
        std::optional<QByteArray> joinedHandle;
        PanelRecord panel;
    };

    int highSlot() const { return highSlot_; }
    qint16 memberCount() const { return memberCount_; }
    Slot& slot(int n) { return slots_.at(n - 1); }
    const Slot& slot(int n) const { return slots_.at(n - 1); }

    // The first slot up to highSlot without a connection, or 0.
    int firstFreeSlot() const;
    // Takes the connection into slot n, or a new slot above highSlot when n is 0.
    int occupy(int n);
    // A new slot is Joined at once; a reused one only at open().
    void join(int n, const QByteArray& handle);
    // A reused slot its join reached: from here on sent everything.
    void open(int n);
    // A newcomer mid-roster holding slot n's name hears of its end at the roster's end.
    void end(int n);
    void reset();
    // next() at every reset: a send loop can tell its room is gone, even once new connections hold
    // its slots.
    const Generation& room() const { return room_; }
    bool full() const { return highSlot_ == kSlotCount; }
    // Places a newcomer can take: none once the last slot was handed out (until everybody is
    // disconnected), else every slot without a connection.
    int freePlaces() const { return full() ? 0 : kSlotCount - memberCount_; }

  private:
    std::array<Slot, kSlotCount> slots_{};
    int highSlot_ = 0;
    qint16 memberCount_ = 0;
    Generation room_;
};

}  // namespace kamiro
