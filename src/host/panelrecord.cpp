// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panelrecord.h"

#include <algorithm>
#include <utility>

namespace kamiro {

// With all 50 places named, the name is dropped.
void PanelRecord::toldName(int n, Stamp connection) {
    // Place 0 is skipped, and n does not choose the place: with 1 and 2 taken and 3 free, slot 7's
    // name lands in place 3.
    const auto free = std::find(places_.begin() + 1, places_.end(), std::nullopt);
    if (free != places_.end()) {
        *free = Holder{n, connection};
    }
}

void PanelRecord::toldLeft(int n) {
    places_.at(n).reset();
    if (waiting_) {
        waiting_->removeAll(n);
    }
}

bool PanelRecord::holdsNames() const {
    return std::any_of(places_.begin(), places_.end(),
                       [](const auto& holder) { return holder.has_value(); });
}

bool PanelRecord::holdsAnotherOf(int n, Stamp connection) const {
    const std::optional<Holder>& holder = places_.at(n);
    return holder && holder->slot == n && holder->connection != connection;
}

void PanelRecord::holdLeave(int n, Stamp connection) {
    // Slot and connection must both match: place n may hold another slot's name, or another
    // connection of n.
    if (waiting_ && places_.at(n) == Holder{n, connection}) {
        waiting_->append(n);
    }
}

QList<int> PanelRecord::endRoster() {
    // Emptying waiting_ ends the roster, so later leaves are no longer held; without a roster the
    // list is empty.
    return std::exchange(waiting_, std::nullopt).value_or(QList<int>());
}

}  // namespace kamiro
