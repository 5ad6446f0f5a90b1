// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordingclientview.h"

namespace kamiro::test {

void RecordingClientView::setPositionName(int n, const QString& text) {
    // at() throws for an n outside 0 to kSlotCount, before anything is added to calls.
    positionNames.at(n) = text;
    // The number goes in first, so a "%1" inside the name is not taken for a marker.
    calls << QStringLiteral("setPositionName(%1,%2)").arg(n).arg(text);
}

void RecordingClientView::setPositionMarker(int n, bool on) {
    markers.at(n) = on;
    calls << QStringLiteral("setPositionMarker(%1,%2)").arg(n).arg(onOff(on));
}

void RecordingClientView::setHostName(const QString& text) {
    hostName = text;
    calls << QStringLiteral("setHostName(%1)").arg(text);
}

void RecordingClientView::setConnectItemEnabled(bool on) {
    connectItem = on;
    calls << QStringLiteral("setConnectItemEnabled(%1)").arg(onOff(on));
}

void RecordingClientView::closeConnectDialog() {
    ++dialogCloses;
    calls << QStringLiteral("closeConnectDialog()");
}

QString RecordingClientView::panel() const {
    QStringList names;
    // Starts at 1 because index 0 is unused. Empty names keep their bars: with only position 2
    // named "A", the result begins "|A|".
    for (int n = 1; n <= kSlotCount; ++n) {
        names << positionNames.at(n);
    }
    return names.join(u'|');
}

}  // namespace kamiro::test
