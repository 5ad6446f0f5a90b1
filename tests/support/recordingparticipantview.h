// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

#include "participantview.h"
#include "recordingchatview.h"
#include "slotcount.h"

namespace kamiro::test {

// A ParticipantView that keeps what each element shows and records every call in order.
class RecordingParticipantView final : public ParticipantView, public RecordingChatView {
  public:
    void setPlaceName(int n, const QString& text) override;
    void setPlaceMarker(int n, bool on) override;
    void setHostName(const QString& text) override;
    void setConnectItemEnabled(bool on) override;
    void closeConnectDialog() override;

    // Places 1 to 50 as they are shown, joined by '|'.
    QString panel() const;

    // The participant's own elements; place arrays leave index 0 unused.
    std::array<QString, kSlotCount + 1> placeNames{};
    std::array<bool, kSlotCount + 1> markers{};
    QString hostName;
    bool connectItem = true;
    int dialogCloses = 0;
};

}  // namespace kamiro::test
