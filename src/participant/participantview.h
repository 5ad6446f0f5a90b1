// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "chatview.h"

namespace kamiro {

// What the participant window shows beyond both windows'.
class ParticipantView : public virtual ChatView {
  public:
    // Place n runs from 1 to 50.
    virtual void setPlaceName(int n, const QString& text) = 0;
    virtual void setPlaceMarker(int n, bool on) = 0;
    virtual void setHostName(const QString& text) = 0;
    virtual void setConnectItemEnabled(bool on) = 0;
    virtual void closeConnectDialog() = 0;
};

}  // namespace kamiro
