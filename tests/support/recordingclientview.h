// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "clientview.h"
#include "recordingchatview.h"
#include "slotcount.h"

namespace kamiro::test {

// A ClientView that keeps what each element shows and records every call in order.
class RecordingClientView final : public ClientView, public RecordingChatView {
  public:
    void setPositionName(int n, const QString& text) override;
    void setPositionMarker(int n, bool on) override;
    void setHostName(const QString& text) override;
    void setConnectItemEnabled(bool on) override;
    void closeConnectDialog() override;

    // Positions 1 to 50 as they are shown, joined by '|'.
    QString panel() const;

    // What the participant's own elements show; index 0 of the position arrays is unused.
    std::array<QString, kSlotCount + 1> positionNames{};
    std::array<bool, kSlotCount + 1> markers{};
    QString hostName;
    bool connectItem = true;
    int dialogCloses = 0;
};

}  // namespace kamiro::test
