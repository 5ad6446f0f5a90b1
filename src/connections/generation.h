// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace kamiro {

// Counts replacements of a connection or of the host's whole room. Waiting work or an open question
// takes a stamp when it starts; while the stamp is current, its target is still there.
class Generation {
  public:
    using Stamp = quint64;

    Stamp stamp() const { return count_; }
    bool current(Stamp stamp) const { return stamp == count_; }
    // Old stamps go stale.
    void next() { ++count_; }

  private:
    Stamp count_ = 0;
};

}  // namespace kamiro
