// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// Where what a screen reader is to say without the focus moving goes: the accessibility bus, or
// a test's record of the calls.
class AnnouncementOutput {
  public:
    virtual ~AnnouncementOutput() = default;

    // Hands the text on to be said after whatever is being said; returns at once.
    virtual void announce(const QString& text) = 0;
};

}  // namespace kamiro
