// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "hostview.h"
#include "recordingchatview.h"
#include "slotcount.h"

namespace kamiro::test {

// A HostView that keeps what each element shows and records every call in order.
class RecordingHostView : public HostView, public RecordingChatView {
  public:
    void setMemberCount(const QString& text) override;
    void setPlaceName(int slot, const QString& text) override;
    QString slotName(int slot) const { return slotNames.at(slot); }
    void setPlaceButtonEnabled(int slot, bool on) override;
    void setStartItemEnabled(bool on) override;
    void setAddressDetail(const QString& text) override;

    // What the host's own elements show.
    QString memberCount;
    std::array<QString, kSlotCount + 1> slotNames{};
    std::array<bool, kSlotCount + 1> placeButtons{};
    bool startItem = true;
    QString addressDetail;
};

}  // namespace kamiro::test
