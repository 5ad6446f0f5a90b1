// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "slottable.h"

namespace kamiro {

int SlotTable::firstFreeSlot() const {
    for (int n = 1; n <= highSlot_; ++n) {
        if (!slot(n).occupied()) {
            return n;
        }
    }
    return 0;
}

int SlotTable::occupy(int n) {
    const bool reused = n != 0;
    if (!reused) {
        // Needs full() to be false: slot() throws beyond kSlotCount.
        n = ++highSlot_;
    }
    Slot& s = slot(n);
    s.state = reused ? Slot::State::AcceptedReused : Slot::State::AcceptedNew;
    s.connection.next();
    s.joinedHandle.reset();
    s.panel = {};
    ++memberCount_;
    return n;
}

void SlotTable::join(int n, const QByteArray& handle) {
    Slot& s = slot(n);
    s.joinedHandle = handle;
    // A reused slot stays AcceptedReused, and so closed(), until open().
    if (s.state == Slot::State::AcceptedNew) {
        s.state = Slot::State::Joined;
    }
}

void SlotTable::open(int n) {
    Slot& s = slot(n);
    if (s.state == Slot::State::AcceptedReused) {
        s.state = Slot::State::Joined;
    }
}

void SlotTable::end(int n) {
    Slot& ended = slot(n);
    ended.state = Slot::State::Ended;
    // Cleared before the loop below, which also visits this slot: without a roster its holdLeave()
    // does nothing.
    ended.panel = {};
    --memberCount_;
    for (Slot& s : slots_) {
        // The stamp is still the ended connection's, as only occupy() advances it.
        s.panel.holdLeave(n, ended.connection.stamp());
    }
}

void SlotTable::reset() {
    // Connection generations are not restarted, so a stamp from before the reset differs from the
    // next occupant's.
    for (Slot& s : slots_) {
        s.state = Slot::State::NotHandedOut;
        s.name.clear();
        s.joinedHandle.reset();
        s.panel = {};
    }
    highSlot_ = 0;
    memberCount_ = 0;
    room_.next();
}

}  // namespace kamiro
