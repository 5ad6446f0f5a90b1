// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordinghostview.h"

namespace kamiro::test {

void RecordingHostView::setMemberCount(const QString& text) {
    memberCount = text;
    calls << QStringLiteral("setMemberCount(%1)").arg(text);
}

void RecordingHostView::setPlaceName(int slot, const QString& text) {
    // A slot below 0 or above kSlotCount makes at() throw, so the bad call is neither stored nor
    // recorded.
    slotNames.at(slot) = text;
    // slot fills %1, then text fills %2, the lowest marker left.
    calls << QStringLiteral("setPlaceName(%1,%2)").arg(slot).arg(text);
}

void RecordingHostView::setPlaceButtonEnabled(int slot, bool on) {
    // Kept apart from the slot's name: setting one leaves the other as it was.
    placeButtons.at(slot) = on;
    calls << QStringLiteral("setPlaceButtonEnabled(%1,%2)").arg(slot).arg(onOff(on));
}

void RecordingHostView::setStartItemEnabled(bool on) {
    startItem = on;
    calls << QStringLiteral("setStartItemEnabled(%1)").arg(onOff(on));
}

void RecordingHostView::setAddressDetail(const QString& text) {
    addressDetail = text;
    calls << QStringLiteral("setAddressDetail(%1)").arg(text);
}

}  // namespace kamiro::test
