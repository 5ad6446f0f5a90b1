// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "chatview.h"

namespace kamiro {

// What the host logic shows in the host window beyond what both windows show. The host logic
// keeps every name itself and reads nothing back: the window hands over what the user typed.
class HostView : public virtual ChatView {
  public:
    virtual void setMemberCount(const QString& text) = 0;
    // Place n of the window's panel shows slot n.
    virtual void setPlaceName(int slot, const QString& text) = 0;
    virtual void setPlaceButtonEnabled(int slot, bool on) = 0;
    virtual void setStartItemEnabled(bool on) = 0;
    // What the address box tells beside the address it shows; empty for nothing.
    virtual void setAddressDetail(const QString& text) = 0;
};

}  // namespace kamiro
