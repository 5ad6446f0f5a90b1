// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panelrecord.h"

#include <algorithm>
#include <utility>

namespace kamiro {

// With all 50 positions named the participant drops the name.
void PanelRecord::toldName(int n, Stamp connection) {
    const auto free = std::find(positions_.begin() + 1, positions_.end(), std::nullopt);
    if (free != positions_.end()) {
        *free = Holder{n, connection};
    }
}

void PanelRecord::toldLeft(int n) {
    positions_.at(n).reset();
    if (waiting_) {
        waiting_->removeAll(n);
    }
}

bool PanelRecord::holdsNames() const {
    return std::any_of(positions_.begin(), positions_.end(),
                       [](const auto& holder) { return holder.has_value(); });
}

bool PanelRecord::holdsAnotherOf(int n, Stamp connection) const {
    const std::optional<Holder>& holder = positions_.at(n);
    return holder && holder->slot == n && holder->connection != connection;
}

void PanelRecord::holdLeave(int n, Stamp connection) {
    if (waiting_ && positions_.at(n) == Holder{n, connection}) {
        waiting_->append(n);
    }
}

QList<int> PanelRecord::endRoster() {
    return std::exchange(waiting_, std::nullopt).value_or(QList<int>());
}

}  // namespace kamiro
