// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "chatview.h"

namespace kamiro {

// What the host window shows beyond both windows'. The logic keeps every name and reads nothing
// back; the window hands over input.
class HostView : public virtual ChatView {
  public:
    virtual void setMemberCount(const QString& text) = 0;
    // Place n of the window's panel shows slot n.
    virtual void setPlaceName(int slot, const QString& text) = 0;
    virtual void setPlaceButtonEnabled(int slot, bool on) = 0;
    virtual void setStartItemEnabled(bool on) = 0;
    // Beside the shown address; empty for none.
    virtual void setAddressDetail(const QString& text) = 0;
};

}  // namespace kamiro
