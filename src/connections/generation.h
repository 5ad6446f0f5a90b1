// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace kamiro {

// Counts replacements: of a connection, or the host's whole room. Waiting work or an open question
// takes a stamp when it starts. The stamp stays current until the next replacement, so it tells
// whether its target is still there.
class Generation {
  public:
    using Stamp = quint64;

    Stamp stamp() const { return count_; }
    bool current(Stamp stamp) const { return stamp == count_; }
    // What was there is gone: old stamps go stale.
    void next() { ++count_; }

  private:
    Stamp count_ = 0;
};

}  // namespace kamiro
