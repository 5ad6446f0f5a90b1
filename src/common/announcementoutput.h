// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace kamiro {

// Where speech without a focus move goes: the accessibility bus, or a test's record.
class AnnouncementOutput {
  public:
    virtual ~AnnouncementOutput() = default;

    // Said after whatever is being said; returns at once.
    virtual void announce(const QString& text) = 0;
};

}  // namespace kamiro
