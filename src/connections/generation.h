// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace kamiro {

// Counts the times that something was replaced (a connection, or the host's whole room of
// connections), so that work that waited for its turn, or a question that was open, can tell
// whether what it was for is still there: it takes a stamp when it starts, and the stamp is
// current only until the next replacement.
class Generation {
  public:
    using Stamp = quint64;

    Stamp stamp() const { return count_; }
    bool current(Stamp stamp) const { return stamp == count_; }
    // What was there is gone; stamps taken until now are no longer current.
    void next() { ++count_; }

  private:
    Stamp count_ = 0;
};

}  // namespace kamiro
