// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordingparticipantview.h"

namespace kamiro::test {

void RecordingParticipantView::setPlaceName(int n, const QString& text) {
    // Stored before it is recorded, and at() throws on an n outside the array, so calls holds no
    // entry for such a place.
    placeNames.at(n) = text;
    calls << QStringLiteral("setPlaceName(%1,%2)").arg(n).arg(text);
}

void RecordingParticipantView::setPlaceMarker(int n, bool on) {
    markers.at(n) = on;
    calls << QStringLiteral("setPlaceMarker(%1,%2)").arg(n).arg(onOff(on));
}

void RecordingParticipantView::setHostName(const QString& text) {
    hostName = text;
    calls << QStringLiteral("setHostName(%1)").arg(text);
}

void RecordingParticipantView::setConnectItemEnabled(bool on) {
    connectItem = on;
    calls << QStringLiteral("setConnectItemEnabled(%1)").arg(onOff(on));
}

void RecordingParticipantView::closeConnectDialog() {
    // A count, since the view has no dialog whose state could show the closing.
    ++dialogCloses;
    calls << QStringLiteral("closeConnectDialog()");
}

// Built from the stored names, not from calls, so it shows the latest name of each place. Unnamed
// places stay as empty fields between bars.
QString RecordingParticipantView::panel() const {
    QStringList names;
    for (int n = 1; n <= kSlotCount; ++n) {
        names << placeNames.at(n);
    }
    return names.join(u'|');
}

}  // namespace kamiro::test
