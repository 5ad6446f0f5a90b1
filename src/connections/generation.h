// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace kamiro {

// Counts replacements of something (a connection, or the host's whole room).
// Waiting work or an open question takes a stamp when it starts; the stamp
// is current until the next replacement, so it tells whether its target is
// still there.
class Generation {
  public:
    using Stamp = quint64;

    Stamp stamp() const { return count_; }
    bool current(Stamp stamp) const { return stamp == count_; }
    // What was there is gone; earlier stamps stop being current.
    void next() { ++count_; }

  private:
    Stamp count_ = 0;
};

}  // namespace kamiro
